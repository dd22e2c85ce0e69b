#include "db/keylist.h"

#include "db/connection.h"

#include <QVariantList>
#include <algorithm>

namespace kelvora::db {

int executeForKeys(Connection& conn, const QString& sql, const QString& column, const QVector<qint64>& keys,
                   const QVariantList& leading) {
    int changed = 0;
    const bool server = conn.backend() == Backend::PostgreSQL;
    constexpr int chunk = 10000;
    for (int at = 0; at < keys.size(); at += chunk) {
        const int n = std::min<int>(chunk, keys.size() - at);
        // the keys of the chunk as one bound value: an array on the server, a JSON list on the
        // embedded database (one value to bind instead of one per key)
        QString list = server ? QStringLiteral("{") : QStringLiteral("[");
        list.reserve(n * 8);
        for (int i = 0; i < n; ++i) {
            if (i > 0) list += QLatin1Char(',');
            list += QString::number(keys[at + i]);
        }
        list += server ? QLatin1Char('}') : QLatin1Char(']');
        // The keys as a set the planner joins to the table by its key, whatever plan it keeps for
        // the statement: "= ANY" of a bound array is tested row by row against the whole array
        // once the server keeps a generic plan.
        const QString set = server ? QStringLiteral("%1 IN (SELECT unnest(CAST(? AS BIGINT[])))")
                                   : QStringLiteral("%1 IN (SELECT value FROM json_each(?))");
        changed += conn.execute(sql.arg(set.arg(column)), leading + QVariantList{list});
    }
    return changed;
}

}  // namespace kelvora::db
