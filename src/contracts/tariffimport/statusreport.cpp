/*
 * Works out which tariff offer a contract came from and reports its status to the tariff service.
 * tarifaStatuszKeres derives the offer key and prefix, first from the offer number and caption,
 * then from the cheque number. Its result, possibly empty, goes to tarifaStatuszKuldes, which
 * turns each outcome into a text for the user.
 */
#include "contracts/tariffimport/statusreport.h"

#include "services/servicesettings.h"
#include "services/tariffservice.h"

namespace kelvora::contracts {

std::optional<StatusRequest> tarifaStatuszKeres(const QString& sorszam, const QString& label46,
                                                const QString& edCsekk) {
    const QString elotag = sorszam.left(2);
    if (!tarifaModozatKod(elotag).isEmpty()) {
        QString szam = label46;
        // The caption must carry the same prefix as sorszam for this to match: "Tarifa sorszám:
        // k9123/456" becomes "123/456", whose key is "456".
        szam.remove(QStringLiteral("Tarifa sorszám: ") + elotag);
        return StatusRequest{tarifaAjanlatKulcs(szam), elotag};
    }
    if (!edCsekk.startsWith(QLatin1Char('4'))) return std::nullopt;
    const QString mod = edCsekk.mid(3, 2);
    QString csekkElotag;
    if (mod == QLatin1String("01"))
        csekkElotag = QStringLiteral("k9");
    else if (mod == QLatin1String("02"))
        csekkElotag = QStringLiteral("c9");
    else if (mod == QLatin1String("03"))
        csekkElotag = QStringLiteral("l9");
    else
        return std::nullopt;
    // For the cheque "400021234567" the characters "02" select "c9" and the key is "1234567".
    return StatusRequest{edCsekk.mid(5, 7), csekkElotag};
}

QString tarifaStatuszKuldes(db::Connection& fo, const QString& tarifaOldal,
                            const std::optional<StatusRequest>& keres, bool jutalekmentes) {
    // Checked before the company data is read, so the optional can be dereferenced below.
    if (!keres)
        return QStringLiteral(
            "Nincs elküldhető tarifa státusz: a szerződés nem tarifáló ajánlatból készült.");
    const auto felhasznalo = CegFelhasznalo(fo);
    const auto jelszo = CegJelszo(fo);
    if (!felhasznalo || !jelszo)
        return QStringLiteral("A tarifa státusz küldéséhez a cégadatokat és a cégjelszót ki kell tölteni!");
    const QString statusz = TarifaStatuszKuld(tarifaOldal, *felhasznalo, *jelszo, keres->kulcs,
                                              jutalekmentes ? QStringLiteral("2") : QStringLiteral("1"),
                                              tarifaModozatKod(keres->elotag));
    if (statusz.isEmpty()) return QStringLiteral("A tarifa státusz küldése nem sikerült.");
    return QStringLiteral("Tarifa státusz: ") + statusz;
}

}  // namespace kelvora::contracts
