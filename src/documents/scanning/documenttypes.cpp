#include "documents/scanning/documenttypes.h"

#include "db/connection.h"

namespace kelvora::documents {

db::ResultSet documentTypesOf(db::Connection& conn, int mainType) {
    return conn.query(
        QStringLiteral("SELECT TipusKod, Leiras FROM D_DokumentumTipusok WHERE Tipus = ? ORDER BY ID"),
        {mainType});
}

}  // namespace kelvora::documents
