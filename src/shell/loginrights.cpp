/*
 * Queries the JOG codes stored under the negated level: level 5 reads group -5.
 */
#include "shell/loginrights.h"

#include "db/connection.h"

namespace kelvora {

db::ResultSet rightsOfLevel(db::Connection& conn, int level) {
    return conn.query(QStringLiteral("SELECT JOG FROM JOGALAP WHERE CSOPORT = ?"), {-level});
}

}  // namespace kelvora
