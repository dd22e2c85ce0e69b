#include "db/keylist.h"

#include "db/connection.h"
#include "db/rowstream.h"

#include <QVariantList>
#include <algorithm>

namespace kelvora::db {

namespace {
constexpr int kKeysPerStatement = 10000;

// The condition that `column` holds one of keys[at..at+n-1], and the one value it binds: the
// keys as a set the planner joins to the table by its key, whatever plan it keeps for the
// statement ("= ANY" of a bound array is tested row by row against the whole array once the
// server keeps a generic plan). An array on the server, a JSON list on the embedded database (one
// value to bind instead of one per key).
QString keySet(const Connection& conn, const QString& column, const QVector<qint64>& keys, int at, int n,
               QVariant& bound) {
    const bool server = conn.backend() == Backend::PostgreSQL;
    QString list = server ? QStringLiteral("{") : QStringLiteral("[");
    list.reserve(n * 8);
    for (int i = 0; i < n; ++i) {
        if (i > 0) list += QLatin1Char(',');
        list += QString::number(keys[at + i]);
    }
    list += server ? QLatin1Char('}') : QLatin1Char(']');
    bound = list;
    const QString set = server ? QStringLiteral("%1 IN (SELECT unnest(CAST(? AS BIGINT[])))")
                               : QStringLiteral("%1 IN (SELECT value FROM json_each(?))");
    return set.arg(column);
}
}  // namespace

int executeForKeys(Connection& conn, const QString& sql, const QString& column, const QVector<qint64>& keys,
                   const QVariantList& leading) {
    int changed = 0;
    for (int at = 0; at < keys.size(); at += kKeysPerStatement) {
        const int n = std::min<int>(kKeysPerStatement, keys.size() - at);
        QVariant list;
        const QString set = keySet(conn, column, keys, at, n, list);
        changed += conn.execute(sql.arg(set), leading + QVariantList{list});
    }
    return changed;
}

void forEachRowForKeys(Connection& conn, const QString& sql, const QString& column,
                       const QVector<qint64>& keys, const std::function<void(const QSqlQuery& row)>& row,
                       const QVariantList& leading, int keysPerQuery) {
    const int chunk = std::max(1, keysPerQuery);
    for (int at = 0; at < keys.size(); at += chunk) {
        const int n = std::min<int>(chunk, keys.size() - at);
        QVariant list;
        const QString set = keySet(conn, column, keys, at, n, list);
        forEachRow(conn, sql.arg(set), leading + QVariantList{list}, row);
    }
}

QString textKeyRows(const Connection& conn, const QStringList& keys, QVariant& bound) {
    const bool server = conn.backend() == Backend::PostgreSQL;
    qsizetype length = 2;
    for (const QString& k : keys) length += k.size() + 3;
    QString list;
    list.reserve(length);
    list += server ? QLatin1Char('{') : QLatin1Char('[');
    bool first = true;
    for (const QString& k : keys) {
        if (!first) list += QLatin1Char(',');
        first = false;
        list += QLatin1Char('"');
        const bool plain = std::none_of(k.cbegin(), k.cend(), [server](QChar c) {
            return c == QLatin1Char('"') || c == QLatin1Char('\\') || (!server && c.unicode() < 0x20);
        });
        if (plain) {
            list += k;
            list += QLatin1Char('"');
            continue;
        }
        for (const QChar c : k) {
            // an array element quoted escapes its quote and backslash; a JSON text those and
            // the control characters
            if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
                list += QLatin1Char('\\');
                list += c;
            } else if (!server && c.unicode() < 0x20) {
                list += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            } else {
                list += c;
            }
        }
        list += QLatin1Char('"');
    }
    list += server ? QLatin1Char('}') : QLatin1Char(']');
    bound = list;
    return server ? QStringLiteral("SELECT unnest(CAST(? AS TEXT[])) AS k")
                  : QStringLiteral("SELECT value AS k FROM json_each(?)");
}

}  // namespace kelvora::db
