/*
 * Reads the insurers' names and codes, leaving the sort expression for the name column to the
 * connection's dialect.
 */
#include "invoicing/register/reportpartners.h"

#include "db/connection.h"

namespace kelvora::invoicing {

db::ResultSet reportPartners(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT BIZTNEVE, BiztKod FROM BIZTOSIT ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("BIZTNEVE")));
}

}  // namespace kelvora::invoicing
