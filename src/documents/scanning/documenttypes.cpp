/*
 * Reads document types as code and description, in recorded order or by description.
 */
#include "documents/scanning/documenttypes.h"

#include "db/connection.h"

namespace kelvora::documents {

db::ResultSet documentTypesOf(db::Connection& conn, int mainType) {
    return conn.query(
        QStringLiteral("SELECT TipusKod, Leiras FROM D_DokumentumTipusok WHERE Tipus = ? ORDER BY ID"),
        {mainType});
}

db::ResultSet contractDocumentTypesByName(db::Connection& conn) {
    // ID settles equal descriptions, so the order stays fixed; the multi-page window's presets
    // pick types by position in it.
    return conn.query(
        QStringLiteral("SELECT TipusKod, Leiras FROM D_DokumentumTipusok WHERE Tipus = 2 ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("Leiras")) + QStringLiteral(", ID"));
}

}  // namespace kelvora::documents
