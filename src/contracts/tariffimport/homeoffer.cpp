// The data service's home offers ("l9"): a key-value reply, each step started by the record that
// carries its input.

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "contracts/offers/offerloading.h"
#include "contracts/tariffimport/keyvalueload.h"
#include "db/error.h"
#include "services/dataservice.h"
#include "services/servicesettings.h"

namespace kelvora::contracts {

// Each check leaves before the next step starts, so the target's fields stay untouched until a
// usable reply has arrived. The handlers then fill the fields as their records come up, and
// befejez closes the load.
void LakasBetoltes(db::Connection& fo, OfferTarget& cel) {
    OfferLoad load(fo, cel);
    // At least two characters must stand before the first slash: "l9/123" passes with the slash at
    // 2, "9/123" stops with it at 1, and a number without a slash gives -1 and stops too. The
    // number is split only after this test.
    if (cel.sorszam().indexOf(QLatin1Char('/')) < 2) {
        showMessage(QStringLiteral("Hibás nyomtatványszám!"));
        cel.sorszamKijelol();
        return;
    }
    const TariffOfferNumber szam = tarifaSzamBontas(cel.sorszam());
    const auto felhasznalo = load.cegFelhasznalo();
    if (!felhasznalo) return;
    const QStringList p = AdatSzolgaltatasParameterek(*felhasznalo, cel.sorszam(), false);
    const QString valasz = LakasAdatLetolt(p.value(0), p.value(1), p.value(2), szam.tarifaAzon, szam.kulcs);
    // An empty reply and one that contains the error wording both end here, before a handler could
    // take the error text for data.
    if (valasz.isEmpty() || valasz.contains(QStringLiteral("Érvénytelen "))) {
        showMessage(QStringLiteral("A betöltés nem sikerült!"));
        return;
    }
    KeyValueLoad kv(load);
    kv.kulcs("kelvora_kod", [&](const QString& v) { return load.uzletkoto(v); });
    kv.kulcs("bitosito", [&](const QString& v) {
        return load.biztosito(fobiztositoRovidNev(InsurerNumbering::Lakas, v));
    });
    kv.kulcs("fizm", [&](const QString& v) {
        cel.setListaSor(QStringLiteral("cmbFizMod"), fizetesiModSor(v));
        return true;
    });
    kv.kulcs("fiz_utem", [&](const QString& v) {
        cel.setListaSor(QStringLiteral("cmbFizUtem"), fizetesiUtemSor(v));
        return true;
    });
    // An empty date is accepted and leaves DijRendezveIg as it is; only a filled one goes to
    // datumMezo, whose result decides whether the handler succeeds.
    kv.kulcs("dijr", [&](const QString& v) {
        return v.isEmpty() || load.datumMezo(QStringLiteral("DijRendezveIg"), v);
    });
    kv.kulcs("kockviseles",
             [&](const QString& v) { return load.datumMezo(QStringLiteral("Kezdete"), v.left(10)); });
    // Home offers use one number for both fields, with nothing cut from it.
    kv.kulcs("ajanlatszam", [&](const QString& v) {
        cel.setMezo(QStringLiteral("Ajánlatszám"), v);
        cel.setMezo(QStringLiteral("Kötvényszám"), v);
        return true;
    });
    kv.mezo("rendszam", "Rendszám");
    kv.mezo("bonusnev", "BMbesorolas");
    kv.mezo("kockhely", "txtKockVisHelye");
    kv.mezo("evesdij", "ÉvesDíj");
    kv.mezo("elso_dij", "BefDíj");
    kv.mezo("mabisz_dij", "MABISZdij");
    kv.mezo("gyakorisagszerintidij", "AktualisFizUtemSzDij");
    // Only "Y" changes the flag. Other values leave it as it stands, so a later record cannot take
    // back an earlier "Y"; vanuzembentarto works the same way.
    kv.kulcs("halasztott", [&](const QString& v) {
        if (v == QLatin1String("Y")) kv.halasztott = true;
        return true;
    });
    kv.kulcs("vanuzembentarto", [&](const QString& v) {
        if (v == QLatin1String("Y")) kv.vanUzemb = true;
        return true;
    });
    // The value is compared as a number: 1 gives 1, and another number such as 2 or 0 gives 2.
    // Text that is not a number is shown to the user and fails the handler.
    kv.kulcs("kiaszerzodo", [&](const QString& v) {
        const auto n = legacy::numericValue(v);
        if (!n) {
            showMessage(QStringLiteral("Az ajánlat szerződő adata nem szám: ") + v);
            return false;
        }
        kv.valasztas = *n == 1 ? 1 : 2;
        return true;
    });
    // A failed walk returns before befejez, so the closing step never runs on a partly read offer.
    if (!kv.alkalmaz(kulcsErtekRekordok(valasz, KeyValueWalk::EveryPiece))) return;
    kv.befejez();
}

}  // namespace kelvora::contracts
