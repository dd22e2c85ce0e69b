#include "db/deferredindexes.h"

#include "db/connection.h"
#include "db/schema.h"

namespace kelvora::db {

namespace {
// Below this many rows an index's row-by-row inserts cost less than a statement of their own.
constexpr qint64 kFewestDeferred = 2000;
}  // namespace

bool DeferredIndexes::worthDeferring(qint64 rows, qint64 held) {
    // an index made again sorts the table's every row, the held ones among them: that beats adding
    // the new ones one by one only where they are the most of them
    return rows >= kFewestDeferred && held * 2 <= rows;
}

DeferredIndexes::DeferredIndexes(Connection& conn, const QString& table) : conn_(conn) {
    if (conn.backend() != Backend::SQLite) return;
    const ResultSet indexes = conn.query(
        QStringLiteral("SELECT m.name, m.sql FROM sqlite_master m JOIN pragma_index_list(?) l ON l.name = "
                       "m.name WHERE m.type = 'index' AND m.sql IS NOT NULL AND l.\"unique\" = 0 ORDER BY "
                       "m.name"),
        {table});
    for (int i = 0; i < indexes.recordCount(); ++i) {
        conn.execute(QStringLiteral("DROP INDEX %1").arg(Schema::quoteIdent(indexes.at(i, 0).toString())));
        statements_ << indexes.at(i, 1).toString();
    }
}

void DeferredIndexes::restore() {
    const QStringList statements = std::move(statements_);
    statements_.clear();
    for (const QString& sql : statements) conn_.execute(sql);
}

}  // namespace kelvora::db
