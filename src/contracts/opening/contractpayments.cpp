#include "contracts/opening/contractpayments.h"

#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/error.h"

#include <limits>

namespace kelvora::contracts {

namespace {

MoneyGrid racs(std::initializer_list<std::pair<const char*, int>> oszlopok) {
    MoneyGrid r;
    for (const auto& [fejlec, sz] : oszlopok) {
        r.fejlec << QString::fromUtf8(fejlec);
        r.szelesseg << sz;
    }
    return r;
}

MoneyGrid rovidBefizetesek() {
    return racs({{"Befizetés dátuma", 2340},
                 {"Rögzítette", 2550},
                 {"Díjelőleg", 1500},
                 {"Kivonat száma", 1800},
                 {"Értéknap", 1500}});
}
MoneyGrid teljesBefizetesek() {
    return racs({{"Befizetés dátuma", 1800},
                 {"Rögzítette", 1200},
                 {"Díjelőleg", 1000},
                 {"Jogcím", 4000},
                 {"Értéknap", 1500},
                 {"Típus", 1500},
                 {"Kivonat száma", 1550}});
}
MoneyGrid tovabbutalasRacs() {
    return racs({{"Feldolgozás dátuma", 1800},
                 {"Rögzítette", 1200},
                 {"Biztosító", 1000},
                 {"Elutalt díj", 1000},
                 {"Jogcím", 3600},
                 {"Értéknap", 1500},
                 {"Típus", 1000},
                 {"Kivonat száma", 1500}});
}

// The running total: each amount added and rounded half to even; beyond the 32-bit range fails.
void hozzaad(qint32& osszeg, const QVariant& v) {
    const double uj = legacy::roundHalfEven(double(osszeg) + (v.isNull() ? 0.0 : legacy::toDouble(v)));
    if (uj > std::numeric_limits<qint32>::max() || uj < std::numeric_limits<qint32>::min())
        throw legacy::RuntimeError(legacy::RuntimeError::Overflow, QStringLiteral("Túlcsordulás"));
    osszeg = qint32(uj);
}

QString ismeretlenHaNincs(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QStringLiteral("ismeretlen") : formattedText(v);
}

QString befizetesHiba(const QString& leiras) {
    return QStringLiteral(
               "Hiba történt a befizetések/továbbutalások megjelenítése közben!\nA hiba leírása: ") +
           leiras;
}

}  // namespace

bool befizetesekLathatok(const QString& cegKulcs) {
    return cegKulcs.compare(QLatin1String("brisel"), Qt::CaseInsensitive) == 0;
}

QString tipusSzo(const QString& tipus) {
    if (tipus == QLatin1String("D")) return QStringLiteral("Biztosítási díj");
    if (tipus == QLatin1String("M")) return QStringLiteral("MABISZ/fedezetlenségi díj");
    if (tipus == QLatin1String("J")) return QStringLiteral("Ügyintézési díj");
    if (tipus == QLatin1String("T")) return QStringLiteral("Technikai");
    return QStringLiteral("Ismeretlen");
}

PaymentsView befizetesekTolt(db::Connection& conn, const QString& edcsekk) {
    PaymentsView n;
    n.tovabbutalasok = tovabbutalasRacs();
    n.befizetesek = rovidBefizetesek();
    n.befizetesFelirat = QStringLiteral("Összes befizetés: ");
    n.utalasFelirat = QStringLiteral("Összes utalás: ");
    if (edcsekk.isEmpty()) return n;
    try {
        const db::ResultSet bef = conn.query(
            QStringLiteral(
                "SELECT b.BefizetesDatum, b.Befizetett AS DijEloleg, f.FNEVE, t.Erteknap, k.Kivonat, "
                "b.Tipus, "
                "sz.NEV AS Jogcim FROM d_befizetesek b LEFT JOIN felhaszn f ON f.UKKOD = b.Rogzitette "
                "LEFT JOIN D_BankSzamlaDijszedeshez t ON t.id = b.BankKivonatID "
                "LEFT JOIN D_Bank_Kivonat k ON t.szamlaszam = k.ID LEFT JOIN szotar sz ON sz.AZON = t.jogcim "
                "WHERE b.Befizetett IS NOT NULL AND b.CsekkAzon = ? ORDER BY CASE WHEN t.Erteknap IS NULL "
                "THEN 0 ELSE 1 END, t.Erteknap"),
            {edcsekk});
        n.befizetesek = teljesBefizetesek();
        qint32 ossz = 0;
        for (const auto& r : bef.rows()) {
            n.befizetesek.sorok.append({ismeretlenHaNincs(r.value(0)), formattedText(r.value(2)),
                                        formattedText(r.value(1)), formattedText(r.value(6)),
                                        formattedText(r.value(3)), tipusSzo(formattedText(r.value(5))),
                                        formattedText(r.value(4))});
            hozzaad(ossz, r.value(1));
        }
        n.befizetesFelirat += QString::number(ossz);
        const db::ResultSet tov = conn.query(
            QStringLiteral(
                "SELECT u.ElutaltOsszeg, f.FNEVE, t.Erteknap, k.Kivonat, k.Datum, u.Biztosito, u.Tipus, "
                "sz.NEV AS Jogcim FROM D_tovabbutalasok u LEFT JOIN felhaszn f ON f.UKKOD = u.Rogzitette "
                "LEFT JOIN D_BankSzamlaDijszedeshez t ON t.id = u.Felad "
                "LEFT JOIN D_Bank_Kivonat k ON t.szamlaszam = k.ID LEFT JOIN szotar sz ON sz.AZON = t.jogcim "
                "WHERE u.CsekkAzon = ? ORDER BY CASE WHEN t.Erteknap IS NULL THEN 0 ELSE 1 END, t.Erteknap"),
            {edcsekk});
        ossz = 0;
        for (const auto& r : tov.rows()) {
            n.tovabbutalasok.sorok.append({ismeretlenHaNincs(r.value(2)), formattedText(r.value(1)),
                                           formattedText(r.value(5)), formattedText(r.value(0)),
                                           formattedText(r.value(7)), formattedText(r.value(4)),
                                           tipusSzo(formattedText(r.value(6))), formattedText(r.value(3))});
            hozzaad(ossz, r.value(0));
        }
        n.utalasFelirat += QString::number(ossz);
    } catch (const Error& e) {
        n.hiba = befizetesHiba(e.description());
    } catch (const std::exception& e) {
        n.hiba = befizetesHiba(QString::fromUtf8(e.what()));
    }
    return n;
}

}  // namespace kelvora::contracts
