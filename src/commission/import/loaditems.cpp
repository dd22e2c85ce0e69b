#include "commission/import/loaditems.h"

#include "db/connection.h"

namespace kelvora::commission::import {

QString unpostedCondition() {
    return QStringLiteral("COALESCE(betoltve, 0) IN (0, 1)");
}

int countUnposted(db::Connection& conn, const QString& insurerCode) {
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE fobiztkod = ? AND ") +
                    unpostedCondition(),
                {insurerCode})
        .toInt();
}

int deleteUnposted(db::Connection& conn, const QString& insurerCode) {
    return conn.execute(
        QStringLiteral("DELETE FROM D_BiztJutalek WHERE fobiztkod = ? AND ") + unpostedCondition(),
        {insurerCode});
}

}  // namespace kelvora::commission::import
