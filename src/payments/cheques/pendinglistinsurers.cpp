/*
 * Reads the insurers for a selection box in one query, with the key settling the order of equal
 * names.
 */
#include "payments/cheques/pendinglistinsurers.h"

#include "db/connection.h"

namespace kelvora::payments {

db::ResultSet pendingListInsurers(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT BiztNeve, BiztKod FROM Biztosit WHERE BiztKod <> 0 ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("BiztNeve")) + QStringLiteral(", BiztKod"));
}

}  // namespace kelvora::payments
