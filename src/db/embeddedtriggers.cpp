#include "db/embeddedtriggers.h"

#include "db/connection.h"
#include "db/dberror.h"

#include <sqlite3.h>
#include <QSqlDriver>

namespace kelvora::db {

PauseFileTriggers::PauseFileTriggers(Connection& conn) {
    if (conn.backend() != Backend::SQLite) return;
    const QVariant h = conn.database().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Az adatbázis kapcsolata nem érhető el."));
    sqlite3* const db = *static_cast<sqlite3* const*>(h.constData());
    // The switch makes the connection's statements prepare again, without the file's triggers
    // now and with them after the end.
    int on = 1;
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &on) != SQLITE_OK || on != 0)
        throw DbError(QStringLiteral("Az adatbázis triggerei nem kapcsolhatók ki."));
    db_ = db;
}

PauseFileTriggers::~PauseFileTriggers() {
    end();
}

void PauseFileTriggers::end() {
    if (!db_) return;
    int on = 0;
    sqlite3_db_config(static_cast<sqlite3*>(db_), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &on);
    db_ = nullptr;
}

}  // namespace kelvora::db
