/*
 * Finds the loader for an offer number by its first two characters and runs it against the
 * contract window. Sources put their loaders into one shared table with registerOfferLoader;
 * ajanlatMegmutat later looks there, so a source must be registered before its numbers are shown.
 * A number that a stored contract already carries never reaches a loader.
 */
#include "contracts/offers/offerloading.h"

#include "clients/hourglass.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "contracts/core/contractstate.h"
#include "db/connection.h"

#include <QHash>

namespace kelvora::contracts {

namespace {

QHash<QString, OfferLoader>& loaders() {
    static QHash<QString, OfferLoader> table;
    return table;
}

// The end of load, on every way out of the show button.
class LoadScope {
  public:
    explicit LoadScope(EditorState& allapot) : allapot_(allapot) { allapot_.AjanlatBetoltes = 1; }
    // Clearing the mode filter here lets a loader return early or throw without leaving its filter
    // behind.
    ~LoadScope() {
        allapot_.ImportModozatTipus.clear();
        allapot_.ImportModozatKod = 0;
        allapot_.AjanlatBetoltes = 0;
    }
    // A copy would have its own destructor and end the load while the loader is still running.
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

  private:
    EditorState& allapot_;
};

}  // namespace

OfferSession OfferSession::munkamenetbol() {
    const Munkamenet& m = munkamenet();
    OfferSession s;
    // Borrowed pointers: the session keeps ownership, so they must not be deleted or outlive its
    // connections.
    s.masodik = m.MasodikKapcsolat.get();
    s.harmadik = m.HarmadikKapcsolat.get();
    s.masodlagosForras = m.MasodlagosForras;
    s.cegKulcs = m.CegKulcs;
    s.tarifaOldal = m.TarifaOldalUrl;
    s.tarifaSzorzo = m.TarifaSzorzo;
    s.setErtek12 = m.SetErtek12;
    s.setErtek31 = m.SetErtek31;
    s.felhasznaloKod = m.FelhasznaloKod;
    return s;
}

void registerOfferLoader(const QString& elotag, OfferLoader loader) {
    if (!loaders().contains(elotag)) loaders().insert(elotag, std::move(loader));
}

bool hasOfferLoader(const QString& elotag) {
    return loaders().contains(elotag);
}

std::optional<QString> marRogzitett(db::Connection& fo, const QString& sorszam) {
    const db::ResultSet rs =
        fo.query(QStringLiteral("SELECT KTVSZAM FROM szerzek WHERE %1 ORDER BY \"Szerződéssorszám\" LIMIT 1")
                     .arg(fo.dialect().textEquals(db::IndexedColumn{QStringLiteral("Tarifaazonosito")})),
                 {sorszam});
    if (rs.recordCount() == 0) return std::nullopt;
    return QStringLiteral("A kért szerződés már rögzítve van. Kötvényszám: ") + rs.at(0, 0).toString();
}

void ajanlatMegmutat(db::Connection& fo, OfferTarget& cel) {
    clients::Homokora homokora;
    const QString sorszam = cel.sorszam();
    const auto rogzitett = marRogzitett(fo, sorszam);
    LoadScope scope(cel.allapot());
    if (rogzitett) {
        homokora.done();
        showMessage(*rogzitett);
        return;
    }
    cel.sorszamTiltas();
    // "ke123" looks up "ke"; an unregistered prefix returns with the number box already disabled.
    const auto it = loaders().constFind(sorszam.left(2));
    if (it == loaders().cend()) return;
    (*it)(fo, cel);
}

}  // namespace kelvora::contracts
