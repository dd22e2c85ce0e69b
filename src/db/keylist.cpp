#include "db/keylist.h"

#include "db/connection.h"

#include <QStringList>
#include <QVariantList>
#include <algorithm>

namespace kelvora::db {

int executeForKeys(Connection& conn, const QString& sql, const QString& column, const QVector<qint64>& keys,
                   const QVariantList& leading) {
    int changed = 0;
    const bool server = conn.backend() == Backend::PostgreSQL;
    const int chunk = server ? 10000 : 400;
    for (int at = 0; at < keys.size(); at += chunk) {
        const int n = std::min<int>(chunk, keys.size() - at);
        if (server) {
            QString array = QStringLiteral("{");
            for (int i = 0; i < n; ++i) {
                if (i > 0) array += QLatin1Char(',');
                array += QString::number(keys[at + i]);
            }
            array += QLatin1Char('}');
            // The keys as a set the planner joins to the table by its key, whatever plan it keeps
            // for the statement: "= ANY" of a bound array is tested row by row against the whole
            // array once the server keeps a generic plan.
            changed += conn.execute(
                sql.arg(QStringLiteral("%1 IN (SELECT unnest(CAST(? AS BIGINT[])))").arg(column)),
                leading + QVariantList{array});
            continue;
        }
        QStringList marks;
        QVariantList values = leading;
        for (int i = 0; i < n; ++i) {
            marks << QStringLiteral("?");
            values << keys[at + i];
        }
        changed += conn.execute(
            sql.arg(QStringLiteral("%1 IN (%2)").arg(column, marks.join(QLatin1Char(',')))), values);
    }
    return changed;
}

}  // namespace kelvora::db
