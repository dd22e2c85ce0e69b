/*
 * Turns rows of the proposal view into proposed notices. A query built on kViewSelect is read by
 * proposalOf, which adds the next due date and the instalment, and dueRow then measures that date
 * against the cut-off day to get the number of instalments, the new end and the amounts.
 * proposalFor stops after the first step, while selectDueInstalments runs both for each row.
 */
#include "invoicing/notices/dueinstalments.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/resultset.h"

namespace kelvora::invoicing::notices {

namespace {
// proposalOf reads these columns by position, so their order and its indexes have to change
// together.
const QString kViewSelect = QStringLiteral(
    "SELECT V.ktvszam, V.\"Szerződéssorszám\", V.kezdes, V.edij, V.fizutem, V.ugnev, V.modrovnev, V.szerzodo "
    "FROM d_dijeloleg_szamol V ");

// Accepts a date, a date with time or text; null and text that cannot be parsed give an invalid
// date, which dueRow tests for.
QDate dateOf(const QVariant& v) {
    if (v.isNull()) return QDate();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return legacy::parseDate(v.toString()).value_or(QDate());
}

DueProposal proposalOf(const db::ResultSet& rs, int r) {
    DueProposal p;
    p.ktvszam = rs.at(r, 0).toString();
    p.contract = rs.at(r, 1).toInt();
    p.kezdes = dateOf(rs.at(r, 2));
    p.edij = rs.at(r, 3);
    p.fizutem = rs.at(r, 4).toInt();
    p.ugnev = rs.at(r, 5).toString();
    p.modrovnev = rs.at(r, 6).toString();
    p.client = rs.at(r, 7).toInt();
    const int months = periodMonths(p.fizutem);
    if (p.kezdes.isValid()) p.deKovdat = p.kezdes.addMonths(months);
    p.dKovdat = p.deKovdat;
    if (!p.edij.isNull()) p.dij = p.edij.toDouble() * months / 12.0;
    return p;
}

// Half up to whole units, judged on the digits the value shows (1234.5 gives 1235).
qint64 wholeHalfUp(double v) {
    return qint64(legacy::roundHalfUp(v, 0));
}
}  // namespace

int periodMonths(int fizutem) {
    switch (fizutem) {
        case 2:
            return 6;
        case 4:
            return 3;
        case 12:
            return 1;
        default:
            return 12;
    }
}

// Cut-off 2024-06-15, due 2024-02-10, length 3: months is -4 with nothing added as 10 < 15, so
// whole is -1 and rest -1.
PeriodDistance periodDistance(const QDate& cutoff, const QDate& due, int periodLength) {
    PeriodDistance d;
    d.months = (due.year() - cutoff.year()) * 12 + (due.month() - cutoff.month());
    if (due.day() >= cutoff.day()) ++d.months;
    const int l = periodLength > 0 ? periodLength : 12;
    d.whole = d.months / l;  // C++ truncates toward zero, the remainder keeps the dividend's sign
    d.rest = d.months % l;
    return d;
}

std::optional<DueProposal> proposalFor(db::Connection& conn, const QString& ktvszam) {
    const db::ResultSet rs = conn.query(kViewSelect + QStringLiteral("WHERE V.ktvszam = ?"), {ktvszam});
    if (rs.recordCount() == 0) return std::nullopt;
    return proposalOf(rs, 0);
}

DueRow dueRow(const DueProposal& view, const QDate& cutoff) {
    DueRow row;
    row.view = view;
    row.newEnd = view.deKovdat;
    if (!view.edij.isNull()) row.evesdij = legacy::roundHalfUp(view.edij.toDouble(), 2);
    const int l = periodMonths(view.fizutem);
    if (!view.dKovdat.isValid() || !cutoff.isValid() || view.edij.isNull()) return row;
    row.distance = periodDistance(cutoff, view.dKovdat, l);
    int n = 0;
    // With whole -1 and rest -1, n becomes 1 + 1 = 2, which moves a due date of 2024-02-10 by six
    // months to 2024-08-10. At an annual premium of 1200 the instalment is 300, so amount is 600
    // and notice 900.
    if (row.distance.whole < 0) n = -row.distance.whole;
    if (row.distance.rest < 1) n += 1;
    row.periods = n;
    row.newEnd = view.deKovdat.addMonths(n * l);
    const double a = row.evesdij.toDouble() * l / 12.0;
    row.amount = wholeHalfUp(n * a);
    row.notice = row.amount;
    if (!view.dij.isNull()) row.notice += wholeHalfUp(legacy::roundHalfUp(view.dij.toDouble(), 2));
    return row;
}

db::ResultSet noticeInsurers(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT BiztKod, BiztNeve FROM Biztosit WHERE BiztKod <> 0 ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("BiztNeve")));
}

QList<DueRow> selectDueInstalments(db::Connection& conn, const DueCriteria& criteria) {
    QString sql = kViewSelect + QStringLiteral("WHERE V.kezdes <= ? ");
    QVariantList values{criteria.cutoff};
    if (criteria.insurer > 0) {
        // A mode replaces the insurer condition instead of adding to it.
        if (criteria.mode > 0) {
            sql += QStringLiteral("AND V.modozat = ? ");
            values << criteria.mode;
        } else {
            sql += QStringLiteral("AND V.biztosit = ? ");
            values << criteria.insurer;
        }
    }
    sql += QStringLiteral(
        "AND V.ktvszam IS NOT NULL AND RTRIM(V.ktvszam) <> '' AND V.fizmod = ? "
        "ORDER BY V.ktvszam");
    // Values are bound by position, so this one has to be appended after the optional filter's.
    values << criteria.payMethod;
    const db::ResultSet rs = conn.query(sql, values);
    QList<DueRow> rows;
    rows.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) rows << dueRow(proposalOf(rs, r), criteria.cutoff);
    return rows;
}

}  // namespace kelvora::invoicing::notices
