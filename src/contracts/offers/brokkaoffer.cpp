// The offers of the Brokka export ("bc", "bk"): the row of D_brokka with the offer number as its
// casco or motor-liability offer, shown in the panel with the Brokka captions.

#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "contracts/offers/outsidedata.h"
#include "db/connection.h"

namespace kelvora::contracts {

// Both prefixes are handled alike: the lambda leaves its first argument unnamed, and the number
// alone decides the row. The indexes of feliratok and ertekek are slots of the panel, so a value
// must stay in the slot whose caption describes it.
OfferSource brokkaSource() {
    return {{QStringLiteral("bc"), QStringLiteral("bk")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k,
               OutsideDataPanel& p) -> std::optional<db::ResultSet> {
                // Set before the query, so the captions are changed even when no row is found.
                p.feliratok[2] = QStringLiteral("GL-Wimel ID:");
                p.feliratok[32] = QStringLiteral("Motorszám:");
                p.feliratok[41] = QStringLiteral("Alvázszám:");
                // The same number is bound twice, once for each offer column. If several rows
                // match, the panel shows the first, though the whole result is returned.
                db::ResultSet rs = k.fo->query(
                    QStringLiteral("SELECT * FROM D_brokka WHERE %1 OR %2")
                        .arg(k.fo->dialect().textEquals(db::IndexedColumn{QStringLiteral("kajszam")}),
                             k.fo->dialect().textEquals(db::IndexedColumn{QStringLiteral("cajszam")})),
                    {szam, szam});
                // The reads below need row 0, so an empty result goes back before any value is
                // filled.
                if (rs.recordCount() == 0) return rs;
                auto v = [&](const char* c) { return formattedText(rs.at(0, QString::fromLatin1(c))); };
                p.ertekek[3] = v("ajanlatazon");
                p.ertekek[5] =
                    v("jmarkaja") + QLatin1Char(' ') + v("jtipusa") + QLatin1Char(' ') + v("jtipusleir");
                p.ertekek[17] = v("jtaxkod");
                p.ertekek[8] = v("jevjarat");
                p.ertekek[15] = v("jforgalomba");
                p.ertekek[20] = v("jtelj") + QStringLiteral(" kW");
                p.ertekek[9] = v("jccm");
                p.ertekek[25] = v("josszt");
                const auto ossz = legacy::numericValue(v("josszt"));
                const auto sajat = legacy::numericValue(v("jsajatt"));
                // The slot is filled only when both amounts are numeric: a josszt of 50000 and a
                // jsajatt of 45000 give 5000. Otherwise it keeps what it had.
                if (ossz && sajat) p.ertekek[31] = legacy::generalText(*ossz - *sajat);
                p.ertekek[24] = v("jszallsz");
                p.ertekek[34] = v("jmotsz");
                p.ertekek[40] = v("jalvsz");
                return rs;
            }};
}

}  // namespace kelvora::contracts
