/*
 * Hands out client keys: the Ugyfel table is locked before MAX(UGKOD) is read, so two transactions
 * cannot both compute the same next key.
 */
#include "clients/clientkey.h"

#include "common/rules/legacy.h"
#include "db/connection.h"

namespace kelvora::clients {

void ugyfelTablaZarol(db::Connection& conn) {
    conn.lockTable(QStringLiteral("Ugyfel"));
}

int ujUgyfelKod(db::Connection& conn) {
    ugyfelTablaZarol(conn);
    const QVariant max = conn.scalar(QStringLiteral("SELECT MAX(UGKOD) FROM Ugyfel"));
    return (max.isValid() && !max.isNull()) ? legacy::toInt32(max) + 1 : 1;
}

}  // namespace kelvora::clients
