#include "db/rowbatch.h"

#include "db/connection.h"
#include "db/dberror.h"

#include <algorithm>

namespace kelvora::db {

namespace {
// Values per statement: well inside what both backends take (SQLite allows 32766 by default).
constexpr int kValuesPerStatement = 1000;
}  // namespace

RowBatch::RowBatch(Connection& conn, const QString& table, const QStringList& columns, const QString& key)
    : conn_(conn), columns_(std::max(int(columns.size()), 1)) {
    head_ = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    if (!key.isEmpty()) tail_ = QStringLiteral(" RETURNING ") + key;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    marks_ = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    rowsPerStatement_ = std::max(1, kValuesPerStatement / columns_);
    full_ = statement(rowsPerStatement_);
}

QString RowBatch::statement(int rows) const {
    QString sql = head_;
    sql.reserve(head_.size() + rows * (marks_.size() + 2) + tail_.size());
    for (int r = 0; r < rows; ++r) {
        if (r > 0) sql += QStringLiteral(", ");
        sql += marks_;
    }
    return sql + tail_;
}

void RowBatch::add(const QVariantList& values) {
    if (values.size() != columns_)
        throw DbError(
            QStringLiteral("A sor %1 értéket adott %2 oszlophoz.").arg(values.size()).arg(columns_));
    values_ += values;
}

QVariantList RowBatch::flush() {
    QVariantList keys;
    const int rows = size();
    for (int at = 0; at < rows; at += rowsPerStatement_) {
        const int n = std::min(rowsPerStatement_, rows - at);
        const QString sql = n == rowsPerStatement_ ? full_ : statement(n);
        const QVariantList params = values_.mid(qsizetype(at) * columns_, qsizetype(n) * columns_);
        if (tail_.isEmpty()) {
            conn_.execute(sql, params);
            continue;
        }
        const ResultSet rs = conn_.query(sql, params);
        if (rs.recordCount() != n)
            throw DbError(QStringLiteral("Az új sorok kulcsai nem olvashatók vissza."));
        // The database numbers the rows in the order of the VALUES list; the returned rows need
        // not come in that order, so their keys are put in order.
        QVariantList returned;
        returned.reserve(n);
        for (int r = 0; r < n; ++r) returned << rs.at(r, 0);
        std::sort(returned.begin(), returned.end(),
                  [](const QVariant& a, const QVariant& b) { return a.toLongLong() < b.toLongLong(); });
        keys += returned;
    }
    values_.clear();
    return keys;
}

}  // namespace kelvora::db
