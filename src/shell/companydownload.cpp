/*
 * Fetches the files uploaded for the company and saves them in a folder below the fax folder.
 * DokumentumokLetoltese admits one run at a time and guards it; download then checks the
 * credentials, asks for the list, prepares the folder, and fetches and marks the items one by one.
 * Busy holds the hourglass and progress bar state, so early returns and exceptions alike restore
 * the display.
 */
#include "shell/companydownload.h"

#include "contracts/documents/faxinbox.h"
#include "db/clock.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/dberror.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "services/servicesettings.h"
#include "services/tariffservice.h"
#include "services/xmlreply.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvora {

namespace companydownload {

QString abandonedText() {
    return QStringLiteral("A dokumentumok letöltését megszakította.");
}

}  // namespace companydownload

namespace {

// The pointer and the progress bar return to normal on every way out.
class Busy {
  public:
    explicit Busy(ProgressSink& sink) : sink_(sink) { sink_.setHourglass(true); }
    ~Busy() { end(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    // Each flag is cleared once its part is undone, so the destructor that runs after finish() has
    // nothing left to do.
    void end() {
        if (progressShown_) sink_.hideProgress();
        progressShown_ = false;
        if (hourglass_) sink_.setHourglass(false);
        hourglass_ = false;
    }
    // A maximum of 0 shows a bar that only tells that the work goes on.
    void showProgress(int maximum) {
        sink_.setProgressRange(0, maximum);
        sink_.showProgress();
        progressShown_ = true;
    }
    void hideProgress() {
        sink_.hideProgress();
        progressShown_ = false;
    }

  private:
    ProgressSink& sink_;
    bool hourglass_ = true;
    bool progressShown_ = false;
};

// Ends with a message once the pointer and the progress bar are back to normal.
void finish(Busy& busy, const QString& message) {
    // Must come before the message, which would otherwise be shown under the hourglass and the
    // progress bar. The caller's Busy then finds its flags cleared.
    busy.end();
    showMessage(message);
}

void download(ProgressSink& progress, const CompanyDownloadContext& ctx) {
    using namespace companydownload;
    Busy busy(progress);
    // The context must carry a connection; the pointer is used without a test.
    db::Connection& conn = *ctx.conn;
    const auto user = CegFelhasznalo(conn);
    if (!user) return finish(busy, QStringLiteral("A betöltéshez a cég adatait meg kell adni!"));
    const auto password = CegJelszo(conn);
    if (!password) return finish(busy, QStringLiteral("A betöltéshez a cég jelszavát meg kell adni!"));

    // while the service prepares the list the bar shows that work goes on
    busy.showProgress(0);
    bool gaveUp = false;
    const auto list = FeltoltottFajlListaLeker(ctx.tarifaOldal, *user, *password, &gaveUp);
    // An empty list result has two meanings, and gaveUp tells them apart: the user broke off the
    // wait, or there was nothing to get. This test has to come first.
    if (!list && gaveUp) return finish(busy, abandonedText());
    if (!list) return finish(busy, QStringLiteral("Nincs letölthető dokumentum."));
    const QList<QDomElement> items = services::elementsNamed(*list, QStringLiteral("item"));
    if (items.isEmpty()) return finish(busy, QStringLiteral("Nincs új feltöltött fájl!"));

    const QString fax = faxFolderPath(ctx.faxMappa);
    // A blank setting gives an empty path, which is caught before a folder is attempted; a folder
    // that cannot be made ends with the same message.
    if (fax.isEmpty() || !makePrivateFolder(fax)) {
        busy.hideProgress();
        return finish(busy, QStringLiteral("A letöltés nem futtatható, mert nem létezik a faxok mappája."));
    }
    const QString folder = QDir(fax).absoluteFilePath(QStringLiteral("letöltések"));
    const QString serviceUser = Workstation::value(services::settingKey::serviceUserName);
    // Files fetched under the configured service user name are not marked as downloaded. The
    // comparison ignores letter case, and with no such name configured every user's downloads are
    // marked.
    const bool marks =
        serviceUser.isEmpty() || ctx.felhasznaloNev.compare(serviceUser, Qt::CaseInsensitive) != 0;

    // Five items give a maximum of 4, so the last index, 4, fills the bar. One item gives 1,
    // because a maximum of 0 would turn it into the bar without a measure.
    busy.showProgress(items.size() > 1 ? int(items.size()) - 1 : 1);
    for (int i = 0; i < items.size(); ++i) {
        progress.setProgressValue(i);
        // This lets user input through as well, so a second download can be requested from here;
        // the DownloadRun held by the caller makes that request return at once.
        QCoreApplication::processEvents();
        const QDomElement& item = items[i];
        const QString name = XmlElemSzovegOlvas(item, QStringLiteral("Name"));
        // Nothing to fetch for an item without a name or one that is only an extension.
        if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) continue;
        const UploadName parts = splitUploadName(name);
        // Made inside the loop, so the folder appears only when some item has a usable name, and
        // it is checked again before each fetch.
        if (!makePrivateFolder(folder))
            return finish(busy,
                          QStringLiteral("A letöltés megszakadt, mert nem sikerült létrehozni a letöltések "
                                         "mappáját:\n%1")
                              .arg(folder));
        const QString fileName = downloadFileName(
            XmlElemSzovegOlvas(item, QStringLiteral("Nev")),
            XmlElemSzovegOlvas(item, QStringLiteral("Rendszam")),
            XmlElemSzovegOlvas(item, QStringLiteral("Modozat")),
            XmlElemSzovegOlvas(item, QStringLiteral("InsuranceCompany")), clock::now(), parts.extension);
        const QString written = TarifaDokumentumLetolt(ctx.tarifaOldal, *user, *password, 0,
                                                       XmlElemSzovegOlvas(item, QStringLiteral("Tarifa_id")),
                                                       XmlElemSzovegOlvas(item, QStringLiteral("Id")), name,
                                                       QString(), QDir(folder).absoluteFilePath(fileName));
        // An item is marked only when a path came back and the file is really on disk, so a failed
        // fetch stays unmarked. The mark uses the id cut from the file name, while the fetch above
        // uses the item's Id element.
        if (marks && !written.isEmpty() && QFileInfo::exists(written))
            LetoltottFajlJelol(ctx.tarifaOldal, *user, *password, parts.fileId);
    }
    finish(busy, QStringLiteral("A letöltés befejeződött"));
}

}  // namespace

CompanyDownloadContext CompanyDownloadContext::munkamenetbol() {
    Munkamenet& m = munkamenet();
    // The context points to the session's connection and does not own one, so it must not be used
    // after that connection is gone.
    return {&m.fo(), m.FaxMappa, m.FelhasznaloNev, m.TarifaOldalUrl};
}

void DokumentumokLetoltese(ProgressSink& progress, const CompanyDownloadContext& ctx) {
    // The run needs a name: an unnamed temporary would release the flag at the end of this line.
    // Kept as a local, it covers the whole guarded download, including any message shown there.
    const companydownload::DownloadRun run;
    // A second request is dropped silently, before the progress display is touched.
    if (!run.started()) return;
    guardAction(QStringLiteral("A dokumentumok letöltése nem sikerült."), [&] { download(progress, ctx); });
}

}  // namespace kelvora
