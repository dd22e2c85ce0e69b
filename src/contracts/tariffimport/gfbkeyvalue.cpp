/*
 * Registers the handlers that carry GFB reply values into the offer's fields, list rows and
 * panels, or into flags on the KeyValueLoad. Nothing is loaded at registration; the caller adds
 * its own keys and then starts the walk. The handlers hold references to kv, load and the load's
 * target, so all three must live until the walk is over.
 */
#include "contracts/tariffimport/gfbkeyvalue.h"

#include "contracts/offers/offerloading.h"

namespace kelvora::contracts {

void gfbKozosKulcsok(KeyValueLoad& kv, OfferLoad& load) {
    OfferTarget& cel = load.cel;
    kv.kulcs("kelvora_kod", [&load](const QString& v) { return load.uzletkoto(v); });
    kv.kulcs("fizm", [&cel](const QString& v) {
        cel.setListaSor(QStringLiteral("cmbFizMod"), fizetesiModSor(v));
        return true;
    });
    kv.kulcs("fizu", [&cel](const QString& v) {
        cel.setListaSor(QStringLiteral("cmbFizUtem"), fizetesiUtemSor(v));
        return true;
    });
    kv.kulcs("dijr",
             [&load](const QString& v) { return load.datumMezo(QStringLiteral("DijRendezveIg"), v); });
    // Only the first ten characters are read as the date, so "2024-05-01 00:00" is taken as
    // "2024-05-01".
    kv.kulcs("ajanl_kock_kezd",
             [&load](const QString& v) { return load.datumMezo(QStringLiteral("Kezdete"), v.left(10)); });
    kv.mezo("rendszam", "Rendszám");
    kv.mezo("bonusnev", "BMbesorolas");
    kv.mezo("gyakorisagszerintidij", "AktualisFizUtemSzDij");
    kv.mezo("evesdij", "ÉvesDíj");
    kv.mezo("mabisz_dij", "MABISZdij");
    kv.kulcs("elozobiztosito_txt", [&cel](const QString& v) {
        cel.setPanelErtek(34, v);
        return true;
    });
    kv.kulcs("elozokotveny", [&cel](const QString& v) {
        cel.setPanelErtek(40, v);
        return true;
    });
    // Any value but "Y" sets the flag to false, so a later record with this key overrides an
    // earlier one.
    kv.kulcs("vanuzembentarto", [&kv](const QString& v) {
        kv.vanUzemb = v == QLatin1String("Y");
        return true;
    });
    // The text must be exactly "1" to give 1; everything else, an empty value included, gives 2.
    kv.kulcs("kiaszerzodo", [&kv](const QString& v) {
        kv.valasztas = v == QLatin1String("1") ? 1 : 2;
        return true;
    });
    kv.kulcs("halasztott", [&kv](const QString& v) {
        kv.halasztott = v == QLatin1String("Y");
        return true;
    });
}

}  // namespace kelvora::contracts
