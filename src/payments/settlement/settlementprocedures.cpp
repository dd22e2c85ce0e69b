/*
 * Supplies the stored procedure D_Dijutalas_lista as a query in code: registration ties the name
 * and its one positional parameter to the function that runs the query.
 */
#include "payments/settlement/settlementprocedures.h"

#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"

namespace kelvora::payments {

namespace {

db::ResultSet transferList(db::Connection& c, QVariantList& a) {
    // The contract is joined strictly, so a payment without one drops out, while a missing
    // policyholder or insurer just leaves its column null. The payment's ID comes last in the
    // order to keep payments of the same policy in a fixed sequence.
    return c.query(
        QStringLiteral("SELECT F.\"BiztosítóNeve\" AS biztosito, S.KTVSZAM AS ktvszam, U.ugnev AS befnev, "
                       "B.BefizOsszeg AS befizetett FROM d_befizetesek B "
                       "JOIN szerzek S ON S.\"Szerződéssorszám\" = B.SzerzID "
                       "LEFT JOIN ugyfel U ON U.ugkod = S.SZERZODO "
                       "LEFT JOIN biztosit BI ON BI.BiztKod = S.BIZTOSIT "
                       "LEFT JOIN \"főbiztosító\" F ON F.\"RövidNév\" = BI.\"Főbiztosító\" "
                       "WHERE B.utalasid = ? ORDER BY ") +
            c.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")) +
            QStringLiteral(", S.KTVSZAM, B.ID"),
        {a.value(0).toInt()});
}

}  // namespace

void registerSettlementProcedures() {
    db::Procedures::define(QStringLiteral("D_Dijutalas_lista"), db::positionalParameters(1), transferList);
}

}  // namespace kelvora::payments
