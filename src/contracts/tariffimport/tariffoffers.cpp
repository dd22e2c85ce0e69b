// The tariff service's GFB ("k9") and casco ("c9") offers: XML replies read element by element.
// The casco loader is the GFB loader's twin but for its operation, the insurer number "37", the
// owner's postal address (only with a postal code) and the company register numbers (not read).

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "contracts/offers/offerloading.h"
#include "contracts/tariffimport/offersteps.h"
#include "services/tariffservice.h"
#include "services/xmlreply.h"

#include <QDomDocument>

namespace kelvora::contracts {

namespace {

// Runs the load as a chain of steps, each of which can end it. The number and the company's login
// are checked before the request is sent. Fields already set are not restored when a later step
// fails, so the target can be left partly filled.
void tarifaAjanlatBetolt(db::Connection& fo, OfferTarget& cel, bool casco) {
    OfferLoad load(fo, cel);
    const auto szam = load.szamEllenorzes();
    if (!szam) return;
    const auto felhasznalo = load.cegFelhasznalo();
    if (!felhasznalo) return;
    const auto jelszo = load.cegJelszo();
    if (!jelszo) return;
    const QString oldal = cel.munkamenetErtekek().tarifaOldal;
    const std::optional<QDomDocument> valasz =
        casco ? TarifaCascoAdatLeker(oldal, *felhasznalo, *jelszo, szam->kulcs)
              : TarifaGfbAdatLeker(oldal, *felhasznalo, *jelszo, szam->kulcs);
    if (!valasz) {
        showMessage(QStringLiteral("Az ajánlat adatainak letöltése nem sikerült!"));
        return;
    }
    const QDomDocument& doc = *valasz;
    const auto e = [&doc](const QString& nev) { return XmlElemSzovegOlvas(doc, nev); };
    const QString tarifaId = e(QStringLiteral("tarifa_id"));
    // The tariff id in the reply wins over the typed one: "k912/345" with tarifa_id "13" is
    // rewritten to "k913/345".
    if (tarifaId != szam->tarifaAzon)
        cel.setSorszam(szam->elotag + tarifaId + QLatin1Char('/') + szam->kulcs);

    if (!load.uzletkoto(e(QStringLiteral("felhasznalo")))) return;
    const InsurerNumbering szamozas = casco ? InsurerNumbering::TarifaCasco : InsurerNumbering::Tarifa;
    if (!load.biztosito(fobiztositoRovidNev(szamozas, e(QStringLiteral("biztosito"))))) return;

    load.fizetes(e(QStringLiteral("fizm")), e(QStringLiteral("fizu")));
    const QString dijr = e(QStringLiteral("dijr"));
    // For brisel the empty text clears the field and the load goes on; only a value that is no
    // date stops it.
    if (!load.datumMezo(QStringLiteral("DijRendezveIg"), load.brisel() ? QString() : dijr)) return;

    // Ten characters are the length of "yyyy.mm.dd", so anything after the date part is cut off
    // before the check.
    if (!load.datumMezo(QStringLiteral("Kezdete"), e(QStringLiteral("ajanl_kock_kezd")).left(10))) return;
    const QString ajanlatszam = e(QStringLiteral("ajanlatszam"));
    cel.setMezo(QStringLiteral("Ajánlatszám"), legacy::isNumeric(ajanlatszam) ? ajanlatszam : QString());
    cel.setMezo(QStringLiteral("Kötvényszám"), ajanlatszam);

    PartyReading olvasas;
    olvasas.cegjegyzek = !casco;
    olvasas.cimIrszamSzerint = casco;
    // Both parties are only read into their records here; felek uses them at the end.
    felParameterekOlvas(load.tulaj, true, e, olvasas);
    felParameterekOlvas(load.uzemb, false, e, olvasas);
    // Any value other than "1", an empty one included, makes the operator the policyholder in the
    // felek call.
    const bool tulajSzerzo = e(QStringLiteral("kiaszerzodo")) == QLatin1String("1");
    const bool vanUzemb = e(QStringLiteral("vanuzembentarto")) == QLatin1String("Y");

    cel.setMezo(QStringLiteral("Alvázszám"), e(QStringLiteral("alvazszam")));
    cel.setMezo(QStringLiteral("Rendszám"), e(QStringLiteral("rendszam")));
    // Other installations leave EDCsekk as it was, rather than emptying it.
    if (load.brisel()) cel.setMezo(QStringLiteral("EDCsekk"), e(QStringLiteral("csekkazon")));
    cel.setMezo(QStringLiteral("AktualisFizUtemSzDij"), e(QStringLiteral("gyakorisagszerintidij")));
    cel.setMezo(QStringLiteral("ÉvesDíj"), e(QStringLiteral("evesdij")));
    cel.setMezo(QStringLiteral("BefDíj"), e(QStringLiteral("elso_dij")));
    cel.setMezo(QStringLiteral("MABISZdij"), e(QStringLiteral("mabisz_dij")));
    cel.setMezo(QStringLiteral("BMbesorolas"), e(QStringLiteral("bonusnev")));
    const bool halasztott = e(QStringLiteral("halasztott")) == QLatin1String("Y");
    cel.setPanelErtek(34, e(QStringLiteral("elozobiztosito_txt")));
    cel.setPanelErtek(40, e(QStringLiteral("elozokotveny")));
    // Has to follow the lines that set DijRendezveIg, Kezdete and BefDíj: it empties BefDíj and
    // copies Kezdete into DijRendezveIg, and a later assignment would undo that.
    if (halasztott) load.halasztottFizetes();

    // Comes last because it can store new clients, which an offer rejected by an earlier step must
    // not leave behind.
    load.felek(vanUzemb, tulajSzerzo ? 1 : 2);
}

}  // namespace

void GFBBetolt(db::Connection& fo, OfferTarget& cel) {
    tarifaAjanlatBetolt(fo, cel, false);
}

void CascoBetoltes(db::Connection& fo, OfferTarget& cel) {
    tarifaAjanlatBetolt(fo, cel, true);
}

}  // namespace kelvora::contracts
