#include "clients/clientkey.h"

#include "common/rules/legacy.h"
#include "db/connection.h"

namespace kelvora::clients {

void ugyfelTablaZarol(db::Connection& conn) {
    if (conn.dialect().isPostgres())
        conn.execute(QStringLiteral("LOCK TABLE Ugyfel IN SHARE ROW EXCLUSIVE MODE"));
    else
        conn.execute(QStringLiteral("UPDATE Ugyfel SET UGKOD = UGKOD WHERE 1 = 0"));
}

int ujUgyfelKod(db::Connection& conn) {
    ugyfelTablaZarol(conn);
    const QVariant max = conn.scalar(QStringLiteral("SELECT MAX(UGKOD) FROM Ugyfel"));
    return (max.isValid() && !max.isNull()) ? legacy::toInt32(max) + 1 : 1;
}

}  // namespace kelvora::clients
