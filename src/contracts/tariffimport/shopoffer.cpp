// The online shop's hand-over GFB offers ("ck"): a key-value reply of the hand-over service.

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "contracts/offers/offerloading.h"
#include "contracts/tariffimport/gfbkeyvalue.h"
#include "services/shopservice.h"

namespace kelvora::contracts {

void PardovexumGFBBetolt(db::Connection& fo, OfferTarget& cel) {
    OfferLoad load(fo, cel);
    QString szam = cel.sorszam();
    // The service is asked with the bare number: "ck12345" is sent as "12345".
    szam.remove(QStringLiteral("ck"));
    const QString valasz = DokumentumAtvetelKuld(QString(), QString(), QString(), szam, QString());
    // Failure can arrive as an empty reply or as this exact text; both leave before any field of
    // the target is set.
    if (valasz.isEmpty() || valasz == QStringLiteral("Érvénytelen érték!")) {
        showMessage(QStringLiteral("A betöltés nem sikerült!"));
        return;
    }
    KeyValueLoad kv(load);
    gfbKozosKulcsok(kv, load);
    // An unknown number is reported here, so load.biztosito is not called with an empty code.
    kv.kulcs("biztosito", [&](const QString& v) {
        const QString kod = fobiztositoRovidNev(InsurerNumbering::Online, v);
        if (kod.isEmpty()) {
            showMessage(QStringLiteral("Nem ismert biztosító!"));
            return false;
        }
        return load.biztosito(kod);
    });
    // A value that is not numeric empties Ajánlatszám, while Kötvényszám takes the text as
    // received.
    kv.kulcs("ajanlatszam", [&](const QString& v) {
        cel.setMezo(QStringLiteral("Ajánlatszám"), legacy::isNumeric(v) ? v : QString());
        cel.setMezo(QStringLiteral("Kötvényszám"), v);
        return true;
    });
    kv.mezo("alvazszam", "Alvázszám");
    kv.mezo("elso_dij", "BefDíj");
    // When applying the records fails, the closing step befejez is skipped.
    if (!kv.alkalmaz(kulcsErtekRekordok(valasz, KeyValueWalk::AllButLast))) return;
    kv.befejez();
}

}  // namespace kelvora::contracts
