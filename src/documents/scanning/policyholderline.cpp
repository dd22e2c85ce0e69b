/*
 * Reads a contract's policyholder with one joined query and sets the name and address into a
 * single line of text.
 */
#include "documents/scanning/policyholderline.h"

#include "common/rules/session.h"
#include "db/connection.h"

namespace kelvora::documents {

QString policyholderLine(db::Connection& conn, const QVariant& contract) {
    if (isEmptyValue(contract) || contract.isNull()) return {};
    const auto rs =
        conn.query(QStringLiteral("SELECT u.UGNEV, u.UGISZAM, u.UGVAROS, u.UGUTCA FROM szerzek s "
                                  "JOIN ugyfel u ON u.UGKOD = s.SZERZODO WHERE s.\"Szerződéssorszám\" = ?"),
                   {contract});
    // The inner joins give no row when the contract's SZERZODO matches no client.
    if (rs.recordCount() == 0) return {};
    const QVariant postcode = rs.at(0, 1);
    const bool noPostcode = isEmptyValue(postcode) || postcode.isNull();
    // One arg() call fills all four places at once, so a "%1" inside a name stays as it is.
    return QStringLiteral("%1 %2 %3, %4")
        .arg(rs.at(0, 0).toString(), noPostcode ? QStringLiteral("0") : postcode.toString(),
             rs.at(0, 2).toString(), rs.at(0, 3).toString());
}

}  // namespace kelvora::documents
