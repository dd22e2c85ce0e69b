/*
 * Reads the clients' names and e-mail addresses in one query, with the LIKE patterns bound as
 * values and the dialect supplying the name order.
 */
#include "common/procedures/emailaddresses.h"

#include "db/connection.h"

namespace kelvora {

db::ResultSet ugyfelEmailCimek(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT ugnev, email FROM Ugyfel WHERE COALESCE(email, '') <> '' AND email LIKE ? "
                       "AND email LIKE ? ORDER BY %1")
            .arg(conn.dialect().orderByText(QStringLiteral("UgNev"))),
        {QStringLiteral("%@%"), QStringLiteral("%.%")});
}

}  // namespace kelvora
