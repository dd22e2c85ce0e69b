/*
 * Answers the closing window's questions with small read queries: amounts per name, past closings
 * and the dates that follow from them. Query results pass through two helpers that turn rows into
 * plain structs and database dates into optional ones, so callers see no QVariant.
 */
#include "commission/closing/closingdata.h"

#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::commission::closing {

namespace {
// Relies on position: name first, amount second. A NULL amount becomes 0.
QVector<NamedAmount> namedAmounts(const db::ResultSet& rs) {
    QVector<NamedAmount> out;
    for (const QVector<QVariant>& r : rs.rows()) out.append({r.value(0).toString(), r.value(1).toDouble()});
    return out;
}
// MAX over an empty table yields one NULL, which becomes nullopt here, as does a value that is no
// valid date.
std::optional<QDate> dateOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    if (!d.isValid()) return std::nullopt;
    return d;
}
}  // namespace

QVector<NamedAmount> awaitingByInsurer(db::Connection& conn) {
    // The inner join drops rows whose BIZTOSITO has no insurer record, and insurers sharing a name
    // are summed into one line.
    return namedAmounts(conn.query(QStringLiteral("SELECT B.BiztNeve, SUM(P.OSSZEG) FROM jutprinc P JOIN "
                                                  "biztosit B ON B.BiztKod = P.BIZTOSITO WHERE "
                                                  "P.KIFIZDAT IS NULL GROUP BY B.BiztNeve ORDER BY ") +
                                   conn.dialect().orderByText(QStringLiteral("B.BiztNeve"))));
}

QVector<NamedAmount> payableView(db::Connection& conn) {
    return namedAmounts(db::Procedures::call(conn, QStringLiteral("D_JutalekKiosztUtan")));
}

bool periodClosed(db::Connection& conn, const QString& name) {
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_Zaras_idoszakok WHERE IdoszakNev = ?"), {name})
               .toInt() > 0;
}

QVector<ClosingPeriod> closingPeriods(db::Connection& conn) {
    QVector<ClosingPeriod> out;
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT Zaras_ID, IdoszakNev FROM D_Zaras_idoszakok ORDER BY Zaras_ID DESC"));
    for (const QVector<QVariant>& r : rs.rows()) out.append({r.value(0).toInt(), r.value(1).toString()});
    return out;
}

std::optional<QDate> lastClosingEnd(db::Connection& conn) {
    return dateOf(conn.scalar(QStringLiteral("SELECT MAX(idoszakig) FROM D_Zaras_idoszakok")));
}

QDate listDate(db::Connection& conn, const QDate& today) {
    const std::optional<QDate> last =
        dateOf(conn.scalar(QStringLiteral("SELECT MAX(JuKifDat) FROM Jutalek")));
    // With a highest payout date of 31 January this gives 1 February.
    return last ? last->addDays(1) : today;
}

}  // namespace kelvora::commission::closing
