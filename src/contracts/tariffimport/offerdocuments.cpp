/*
 * Fetches the documents that belong to an offer from one of three sources, chosen by the first two
 * characters of its number. The back-office and tariff branches need a chosen contract, and the
 * tariff branch also needs the company's login; the remaining branch needs the login but no
 * contract, and saves uploaded files to a folder. The helpers show their own message when
 * something is missing and return an empty optional, so a caller simply stops without a second
 * message.
 */
#include "contracts/tariffimport/offerdocuments.h"

#include "clients/hourglass.h"
#include "common/rules/prompt.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/privatefiles.h"
#include "services/servicesettings.h"
#include "services/shopservice.h"
#include "services/tariffservice.h"
#include "services/uploadedfiles.h"
#include "services/xmlreply.h"

#include <QDir>
#include <QFileInfo>

namespace kelvora::contracts {

namespace {

const QString kNincsSzerzodes = QStringLiteral("Szerződés nincs kiválasztva!");

struct Login {
    QString oldal, felhasznalo, jelszo;
};

// The user name is checked before the password, so one message appears even when both are missing.
std::optional<Login> belepes(db::Connection& fo, const QString& tarifaOldal) {
    const auto f = CegFelhasznalo(fo);
    if (!f) {
        showMessage(QStringLiteral("A betöltéshez a cég adatait meg kell adni!"));
        return std::nullopt;
    }
    const auto j = CegJelszo(fo);
    if (!j) {
        showMessage(QStringLiteral("A betöltéshez a cég jelszavát meg kell adni!"));
        return std::nullopt;
    }
    return Login{tarifaOldal, *f, *j};
}

// A null key, a text that is no number, zero and negative values are all refused as "no contract
// chosen".
std::optional<qint32> szerzodes(const QVariant& kulcs) {
    bool ok = false;
    const qint32 k = kulcs.toInt(&ok);
    if (!ok || k <= 0) {
        showMessage(kNincsSzerzodes);
        return std::nullopt;
    }
    return k;
}

void feltoltottFajlok(db::Connection& fo, const QString& tarifaOldal, const QString& faxMappa,
                      const QString& valasztottMappa) {
    using namespace companydownload;
    // Kept as a local for the whole function, so the run lasts until the last file is handled and
    // ends on every early return too.
    const DownloadRun run;
    if (!run.started()) return;
    const auto login = belepes(fo, tarifaOldal);
    if (!login) return;
    const auto lista = FeltoltottFajlListaLeker(login->oldal, login->felhasznalo, login->jelszo);
    if (!lista) {
        showMessage(QStringLiteral("Nincs letölthető dokumentum."));
        return;
    }
    const QList<QDomElement> tetelek = services::elementsNamed(*lista, QStringLiteral("item"));
    if (tetelek.isEmpty()) {
        showMessage(QStringLiteral("Nincs új feltöltött fájl!"));
        return;
    }
    // Without a fax folder the target stays empty; that is reported in the loop, once there is a
    // file to save.
    const QString fax = faxFolderPath(faxMappa);
    const QString mappa =
        fax.isEmpty() ? QString() : QDir(fax).absoluteFilePath(QStringLiteral("letöltések"));
    for (const QDomElement& t : tetelek) {
        const QString nev = XmlElemSzovegOlvas(t, QStringLiteral("Name"));
        const UploadName reszek = splitUploadName(nev);
        if (nev.isEmpty() || nev == reszek.extension) return;
        // The order matters: an empty target is refused before any folder is made, and the chosen
        // folder is made before the target. An empty chosen folder is skipped, not treated as an
        // error.
        if (mappa.isEmpty() || (!valasztottMappa.isEmpty() && !makePrivateFolder(valasztottMappa)) ||
            !makePrivateFolder(mappa)) {
            showMessage(QStringLiteral(
                "A dokumentumokat nem lehet letölteni, mert nem tudtam létrehozni a faxmappát."));
            return;
        }
        const QString fajl = downloadFileName(
            XmlElemSzovegOlvas(t, QStringLiteral("Nev")), XmlElemSzovegOlvas(t, QStringLiteral("Rendszam")),
            XmlElemSzovegOlvas(t, QStringLiteral("Modozat")), clock::now(), reszek.extension);
        const QString irt = TarifaDokumentumLetolt(login->oldal, login->felhasznalo, login->jelszo, 0,
                                                   XmlElemSzovegOlvas(t, QStringLiteral("Tarifa_id")),
                                                   XmlElemSzovegOlvas(t, QStringLiteral("Id")), nev,
                                                   QString(), QDir(mappa).absoluteFilePath(fajl));
        // A file that was not written stays unmarked at the service, and the loop goes on with the
        // next one.
        if (!irt.isEmpty() && QFileInfo::exists(irt))
            LetoltottFajlJelol(login->oldal, login->felhasznalo, login->jelszo, reszek.fileId);
    }
}

}  // namespace

bool ajanlatDokumentumok(db::Connection& fo, const QString& tarifaOldal, const QString& label46,
                         const QVariant& szerzodesKulcs, const QString& faxMappa,
                         const QString& valasztottMappa) {
    clients::Homokora homokora;
    QString szam = label46;
    // "Tarifa sorszám: kw12345" becomes "kw12345", with the prefix "kw" and the number "12345". A
    // caption without that text is used as it stands.
    szam.remove(QStringLiteral("Tarifa sorszám: "));
    const QString elotag = szam.left(2);
    if (elotag == QLatin1String("kw") || elotag == QLatin1String("cw")) {
        const auto k = szerzodes(szerzodesKulcs);
        if (!k) return false;
        // The prefix is cut off and passed on as a flag instead: "1" for "kw", "0" for "cw".
        NyomtatvanyokLekerdez(QString(), QString(), szam.mid(2),
                              elotag == QLatin1String("kw") ? QStringLiteral("1") : QStringLiteral("0"),
                              QString(), *k);
        return true;
    }
    if (!tarifaModozatKod(elotag).isEmpty()) {
        const auto k = szerzodes(szerzodesKulcs);
        if (!k) return false;
        // The slash ends the tariff number: "k91234/5" has it at position 6, so the four
        // characters from position 2, "1234", are passed on. A number without a slash is refused
        // before the login is read.
        const qsizetype per = szam.indexOf(QLatin1Char('/'));
        if (per < 0) {
            showMessage(QStringLiteral("Hibás nyomtatványszám!"));
            return false;
        }
        const auto login = belepes(fo, tarifaOldal);
        if (!login) return false;
        const QString eredmeny =
            TarifaDokumentumListaLeker(fo, login->oldal, login->felhasznalo, login->jelszo, *k,
                                       szam.mid(2, per - 2), tarifaAjanlatKulcs(szam));
        if (!eredmeny.isEmpty()) {
            homokora.done();
            showMessage(QStringLiteral("A dokumetumok letöltése sikerült."));
        }
        // Returned for an empty result as well: the success message is left out, but the tab is
        // still refreshed.
        return true;
    }
    feltoltottFajlok(fo, tarifaOldal, faxMappa, valasztottMappa);
    // The uploaded files go to a folder and not to the contract's documents, so the tab has
    // nothing new to show.
    return false;
}

}  // namespace kelvora::contracts
