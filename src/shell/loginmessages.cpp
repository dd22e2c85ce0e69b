#include "shell/loginmessages.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/rowversion.h"
#include "shell/schemarights.h"

namespace kelvora {

QVariant lastReadMessage(db::Connection& conn, const QVariant& user) {
    try {
        return conn.scalar(QStringLiteral("SELECT COALESCE(uzenetid, 0) FROM felhaszn WHERE FKODJA = ?"),
                           {user});
    } catch (const db::DbError& e) {
        if (!conn.dialect().isMissingColumn(e.description())) throw;
        // the column is the schema's: an older database gets it from the schema's additions, which
        // tell the office's login role that the administrator makes them
        ensureSchemaAtLogin(conn);
        conn.execute(
            QStringLiteral("UPDATE felhaszn SET uzenetid = 0, %1 WHERE FKODJA = ?").arg(db::rowVersionBump()),
            {user});
        return 0;
    }
}

QVariant newestMessage(db::Connection& messages) {
    return messages.scalar(QStringLiteral("SELECT max(id) FROM d_uzi"));
}

db::ResultSet messagesAfter(db::Connection& messages, qlonglong after) {
    return messages.query(QStringLiteral("SELECT * FROM d_uzi WHERE id > ? ORDER BY id DESC"), {after});
}

void markMessagesRead(db::Connection& conn, qlonglong last, const QVariant& user) {
    conn.execute(
        QStringLiteral("UPDATE felhaszn SET uzenetid = ?, %1 WHERE FKODJA = ?").arg(db::rowVersionBump()),
        {last, user});
}

}  // namespace kelvora
