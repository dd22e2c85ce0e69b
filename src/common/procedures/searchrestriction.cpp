/*
 * Builds the SQL conditions that limit a search to the records of permitted agents, and sorts
 * finished rows in memory. olvas turns two parameters into groups of agent keys; a record must
 * satisfy every group, through at least one key in an agent column or the link table. The same
 * rule is written as key subqueries, as a test on the row itself, or as two branches for a union.
 * Each form appends its values in the order of its placeholders, so values for earlier
 * placeholders must already be in the list.
 */
#include "common/procedures/searchrestriction.h"

#include "db/connection.h"

namespace kelvora {

namespace {
QString helyek(int n) {
    QStringList q;
    for (int i = 0; i < n; ++i) q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}
}  // namespace

// Reads through text and double, so 12, " 12 " and 12.7 all give 12. Null, empty and non-numeric
// values give 0, which olvas takes as no restriction.
int ugynokKulcs(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    return ok ? int(d) : 0;
}

// With 5 and 8 as parameters, and 11 and 12 paired with 8 in the table, the groups are {5} and {8,
// 11, 12}. When both parameters are 0 there are no groups and the conditions come out empty.
SajatAdatSzures SajatAdatSzures::olvas(db::Connection& conn, const QVariant& csakSajatAdat,
                                       const QVariant& sajatUkKod) {
    SajatAdatSzures s;
    if (const int sajat = ugynokKulcs(csakSajatAdat); sajat != 0) s.csoportok_.append(QVariantList{sajat});
    if (const int fonok = ugynokKulcs(sajatUkKod); fonok != 0) {
        QVariantList kulcsok{fonok};
        const db::ResultSet rs =
            conn.query(QStringLiteral("SELECT DISTINCT UkKodAd FROM D_FelulJutSzazalekok WHERE UkKodKap = ? "
                                      "AND UkKodAd IS NOT NULL"),
                       {fonok});
        for (const auto& sor : rs.rows())
            if (!kulcsok.contains(sor.value(0).toInt())) kulcsok.append(sor.value(0).toInt());
        s.csoportok_.append(kulcsok);
    }
    return s;
}

// The text starts with AND, so it must follow an existing condition. A group of 3 keys over 2
// agent columns adds 9 values: 3 for each column and 3 for the link table.
QString SajatAdatSzures::feltetel(const QString& ownerKey, const QString& table, const QString& keyColumn,
                                  const QStringList& agentColumns, const QString& linkTable,
                                  const QString& linkKeyColumn, QVariantList& params) const {
    QString out;
    for (const QVariantList& kulcsok : csoportok_) {
        const QString lista = helyek(int(kulcsok.size()));
        QStringList reszek;
        for (const QString& oszlop : agentColumns) {
            reszek
                << QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)").arg(keyColumn, table, oszlop, lista);
            params << kulcsok;
        }
        reszek
            << QStringLiteral("SELECT %1 FROM %2 WHERE UkKod IN (%3)").arg(linkKeyColumn, linkTable, lista);
        params << kulcsok;
        out += QStringLiteral(" AND %1 IN (%2)").arg(ownerKey, reszek.join(QStringLiteral(" UNION ALL ")));
    }
    return out;
}

QString SajatAdatSzures::sorFeltetel(const QString& ownerKey, const QStringList& rowAgentColumns,
                                     const QString& linkTable, const QString& linkKeyColumn,
                                     QVariantList& params) const {
    QString out;
    for (const QVariantList& kulcsok : csoportok_) {
        const QString lista = helyek(int(kulcsok.size()));
        QStringList reszek;
        for (const QString& oszlop : rowAgentColumns) {
            reszek << QStringLiteral("%1 IN (%2)").arg(oszlop, lista);
            params << kulcsok;
        }
        // Inside this subquery l names the link table, so ownerKey must not rely on an outer alias
        // l.
        reszek << QStringLiteral("EXISTS (SELECT 1 FROM %1 l WHERE l.%2 = %3 AND l.UkKod IN (%4))")
                      .arg(linkTable, linkKeyColumn, ownerKey, lista);
        params << kulcsok;
        out += QStringLiteral(" AND (%1)").arg(reszek.join(QStringLiteral(" OR ")));
    }
    return out;
}

// Splits the first group in two: branch 0 tests the first agent column on the outer row, branch 1
// looks up the other columns and the link table. A record can satisfy both, so the caller must
// drop duplicates when joining them.
QVector<SajatAdatSzures::Ag> SajatAdatSzures::agak(const QString& ownerKey, const QString& table,
                                                   const QString& keyColumn, const QStringList& agentColumns,
                                                   const QString& linkTable,
                                                   const QString& linkKeyColumn) const {
    if (csoportok_.isEmpty() || agentColumns.isEmpty()) return {Ag{}};
    SajatAdatSzures elso;
    elso.csoportok_ = csoportok_.mid(0, 1);
    SajatAdatSzures tobbi;
    tobbi.csoportok_ = csoportok_.mid(1);
    const QVariantList& kulcsok = csoportok_.first();
    QVector<Ag> out(2);
    out[0].feltetel =
        QStringLiteral(" AND %1 IN (%2)").arg(agentColumns.first(), helyek(int(kulcsok.size())));
    out[0].ertekek = kulcsok;
    out[1].feltetel = elso.feltetel(ownerKey, table, keyColumn, agentColumns.mid(1), linkTable, linkKeyColumn,
                                    out[1].ertekek);
    // Later groups restrict both branches in full. With {5} and {8, 11, 12} over 3 agent columns,
    // branch 0 holds 1 + 12 values and branch 1 holds 3 + 12.
    for (Ag& ag : out)
        ag.feltetel +=
            tobbi.feltetel(ownerKey, table, keyColumn, agentColumns, linkTable, linkKeyColumn, ag.ertekek);
    return out;
}

}  // namespace kelvora

#include "db/dialect.h"

#include <algorithm>

namespace kelvora {

// Sorts only the rows from `from` up to, not including, `to`; bounds outside the list are clamped,
// and a reversed range sorts nothing. Equal order keys fall back to the plain text.
void magyarSorrend(QVector<QVector<QVariant>>& rows, int from, int to, int column) {
    from = std::clamp(from, 0, int(rows.size()));
    to = std::clamp(to, from, int(rows.size()));
    // each row's key once, not at every comparison
    QVector<QPair<QString, int>> keys;
    keys.reserve(to - from);
    for (int i = from; i < to; ++i) keys.append({db::orderKey(rows[i].value(column).toString()), i});
    std::stable_sort(keys.begin(), keys.end(), [&rows, column](const auto& a, const auto& b) {
        const int byKey = a.first.compare(b.first);
        if (byKey != 0) return byKey < 0;
        return rows[a.second].value(column).toString() < rows[b.second].value(column).toString();
    });
    // Rows are moved only after the sort, because its tie-break still reads them, and through a
    // second list so that no row is overwritten before it is moved.
    QVector<QVector<QVariant>> sorted;
    sorted.reserve(keys.size());
    for (const auto& k : keys) sorted.append(std::move(rows[k.second]));
    std::move(sorted.begin(), sorted.end(), rows.begin() + from);
}

db::ResultSet magyarRendezve(const db::ResultSet& rs, const QString& field) {
    QVector<QVector<QVariant>> rows = rs.rows();
    magyarSorrend(rows, 0, int(rows.size()), rs.fieldIndex(field));
    return db::ResultSet(rs.fields(), rows);
}

}  // namespace kelvora
