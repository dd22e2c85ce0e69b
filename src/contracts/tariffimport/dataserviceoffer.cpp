// The data service's GFB offers: the hand-over check, then a key-value reply. No prefix of the show
// button reaches this loader ("k9" is the tariff service's); it is called through the loader
// interface.

#include "common/rules/prompt.h"
#include "contracts/offers/offerloading.h"
#include "contracts/tariffimport/gfbkeyvalue.h"
#include "services/dataservice.h"

namespace kelvora::contracts {

// Works in two exchanges with the service: the hand-over check must succeed before the offer is
// downloaded with the same parameters. The handlers are then registered, and only alkalmaz runs
// them over the reply.
void BrokkaGFBBetolt(db::Connection& fo, OfferTarget& cel) {
    OfferLoad load(fo, cel);
    const auto szam = load.szamEllenorzes();
    if (!szam) return;
    const auto felhasznalo = load.cegFelhasznalo();
    if (!felhasznalo) return;
    const QStringList p = AdatSzolgaltatasParameterek(*felhasznalo, cel.sorszam(), true);
    const QString ellenorzes =
        FeladasEllenoriz(p.value(0), p.value(1), p.value(2), szam->tarifaAzon, szam->kulcs, p.value(5));
    // The check's answer is plain text, and its wording decides: without "sikeres" in it, the
    // answer itself is shown to the user and nothing is loaded.
    if (!ellenorzes.contains(QStringLiteral("sikeres"))) {
        showMessage(ellenorzes);
        return;
    }
    const QString valasz = GfbAdatLetolt(p.value(0), p.value(1), p.value(2), szam->tarifaAzon, szam->kulcs);
    if (valasz.isEmpty() || valasz == QStringLiteral("Érvénytelen érték!")) {
        showMessage(QStringLiteral("A betöltés nem sikerült!"));
        return;
    }
    KeyValueLoad kv(load);
    gfbKozosKulcsok(kv, load);
    kv.kulcs("biztosito", [&](const QString& v) {
        return load.biztosito(fobiztositoRovidNev(InsurerNumbering::Tarifa, v));
    });
    // The policy number is the proposal number without "AHB": "AHB123456" fills Ajánlatszám
    // unchanged and Kötvényszám with "123456".
    kv.kulcs("ajanlatszam", [&](const QString& v) {
        QString kotveny = v;
        kotveny.remove(QStringLiteral("AHB"));
        cel.setMezo(QStringLiteral("Ajánlatszám"), v);
        cel.setMezo(QStringLiteral("Kötvényszám"), kotveny);
        return true;
    });
    // The value sent is ignored on purpose of this key: its presence empties BefDíj.
    kv.kulcs("elso_dij", [&](const QString&) {
        cel.setMezo(QStringLiteral("BefDíj"), QString());
        return true;
    });
    // When the walk reports failure, befejez is not reached. Fields the handlers have already set
    // keep their new values, as nothing here undoes them.
    if (!kv.alkalmaz(kulcsErtekRekordok(valasz, KeyValueWalk::AllButLast))) return;
    kv.befejez();
}

}  // namespace kelvora::contracts
