/*
 * Maps a payment type to its document search and reads the picked document's amount.
 */
#include "common/procedures/documentpick.h"

#include "db/connection.h"

namespace kelvora {

std::optional<int> documentPickKind(int item) {
    // Item 2 gives 0 and item 3 gives 1.
    if (item == 2 || item == 3) return item - 2;
    return std::nullopt;
}

std::optional<double> pickedDocumentAmount(db::Connection& conn, int kind, int azon) {
    // Kind 1 reads the cheques; any other value reads the invoices.
    const db::ResultSet rs =
        conn.query(kind == 1 ? QStringLiteral("SELECT OSSZEG FROM CSEKK_FEJ WHERE AZON = ?")
                             : QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = ?"),
                   {azon});
    if (rs.recordCount() == 0) return std::nullopt;
    return rs.at(0, 0).toDouble();
}

}  // namespace kelvora
