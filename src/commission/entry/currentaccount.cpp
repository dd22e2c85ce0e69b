/*
 * Reads the agents' current accounts, checks bookings and passes them to a stored procedure. The
 * text of an amount is turned into a number in one place, konyvelesOsszeg, which both the checks
 * and the booking use, so the number checked is the number booked. The checks return a message, or
 * an empty text when nothing stands in the way; folyoszlaKonyveles does not repeat them, so the
 * caller runs konyvelesHiba first.
 */
#include "commission/entry/currentaccount.h"

#include "commission/entry/keyvalues.h"
#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::commission {

db::ResultSet szamlaTipusok(db::Connection& conn, const QVariant& uk) {
    return conn.query(QStringLiteral("SELECT Tipus FROM \"ÜKFolyószla\" WHERE \"ÜkKódja\" = ? GROUP BY Tipus "
                                     "ORDER BY Tipus"),
                      {kulcs(uk)});
}

// A null, empty or blank flag counts as "N"; an absent result is kept for an agent that does not
// exist, so the caller can tell the two apart.
std::optional<QString> afaJelzo(db::Connection& conn, const QVariant& uk) {
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT COALESCE(afa, 'N') AS \"ÁFA\", afaszoveg FROM Uzkot WHERE UKKOD = ?"),
        {kulcs(uk)});
    if (rs.recordCount() == 0) return std::nullopt;
    const QString a = rs.at(0, 0).toString().trimmed();
    return a.isEmpty() ? QStringLiteral("N") : a;
}

db::ResultSet folyoszlaTetelek(db::Connection& conn, const QVariant& uk, const QString& tipus) {
    return conn.query(QStringLiteral("SELECT F.*, B.BiztNeve AS biztneve FROM \"ÜKFolyószla\" F "
                                     "JOIN Biztosit B ON B.BiztKod = F.\"Biztosító\" "
                                     "WHERE F.\"ÜkKódja\" = ? AND F.Tipus = ? ORDER BY F.\"Sorszám\" DESC"),
                      {kulcs(uk), tipus});
}

// Sums without the insurer join of folyoszlaTetelek, so entries whose insurer is missing count
// here although the list leaves them out.
QString folyoszlaOsszeg(db::Connection& conn, const QVariant& uk, const QString& tipus) {
    const QVariant s = conn.scalar(
        QStringLiteral("SELECT SUM(\"Összeg\") FROM \"ÜKFolyószla\" WHERE \"ÜkKódja\" = ? AND Tipus = ?"),
        {kulcs(uk), tipus});
    // SUM over no rows is null, which becomes an empty text and not a zero.
    if (!s.isValid() || s.isNull()) return {};
    return legacy::generalText(s.toDouble());
}

QString osszegFelirat(const QString& afa) {
    return afa == QLatin1String("N") ? QStringLiteral("A táblázatban szereplő jutalékok összege:")
                                     : QStringLiteral("A táblázatban szereplő bruttó jutalékok összege:");
}

double konyvelesOsszeg(const QString& szoveg) {
    try {
        return legacy::val(szoveg);
    } catch (const legacy::RuntimeError&) {
        // Text that val refuses counts as 0, which konyvelesHiba then reports as a missing amount.
        return 0;
    }
}

// Zero passes here, so an amount field still empty raises no message on leaving it; konyvelesHiba
// rejects the zero. With a payout "5" is refused and "-5" accepted.
QString kifizetesNegativHiba(bool kifizetes, const QString& osszeg) {
    if (kifizetes && konyvelesOsszeg(osszeg) > 0)
        return QStringLiteral("Jutalékkifizetéskor csak negatív összeget lehet könyvelni!");
    return {};
}

QString konyvelesHiba(const QVariant& uk, bool kifizetes, const QString& osszeg, const QString& tipus) {
    if (kulcs(uk).isNull()) return QStringLiteral("Válassza ki a folyószámla tulajdonosát!");
    if (tipus.trimmed().isEmpty()) return QStringLiteral("Adja meg a számla típusát!");
    if (konyvelesOsszeg(osszeg) == 0) return QStringLiteral("Adja meg a könyvelendő összeget!");
    return kifizetesNegativHiba(kifizetes, osszeg);
}

void folyoszlaKonyveles(db::Connection& conn, const QVariant& uk, bool kifizetes, const QString& osszeg,
                        const QString& megjegyzes, const QVariant& felhasznalo, const QString& tipus) {
    db::Procedures::call(conn, QStringLiteral("FolyószalKönyvelés"),
                         {kulcs(uk), kifizetes ? QStringLiteral("2") : QStringLiteral("3"),
                          konyvelesOsszeg(osszeg), megjegyzes, felhasznalo, tipus});
}

// Grouping is by the visible code and not the key, so agents sharing a code are added up in one
// row.
db::ResultSet folyoszlaEgyenlegek(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT U.\"ÜkKódRégi\" AS \"üzletkötőkód\", SUM(F.\"Összeg\") AS \"összeg\" "
                       "FROM \"ÜKFolyószla\" F JOIN Uzkot U ON U.UKKOD = F.\"ÜkKódja\" "
                       "WHERE F.Tipus = ? GROUP BY U.\"ÜkKódRégi\""),
        {QString::fromUtf8(kKifizethetoJutalek)});
}

}  // namespace kelvora::commission
