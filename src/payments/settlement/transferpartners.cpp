/*
 * Reads the two kinds of transfer partner from the database into one common entry type, sorted by
 * name in the dialect's text order.
 */
#include "payments/settlement/transferpartners.h"

#include "db/connection.h"

namespace kelvora::payments {

QVector<TransferPartnerEntry> insurerPartners(db::Connection& conn) {
    QVector<TransferPartnerEntry> out;
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT \"BiztosítóNeve\", \"RövidNév\" FROM \"főbiztosító\" WHERE tipus = "
                                  "0 ORDER BY ") +
                   conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
    // Insurers without a name are skipped. The short name is stored twice, once to be shown and
    // once as the partner code.
    for (const auto& r : rs.rows())
        if (!r[0].toString().isEmpty()) out.append({r[0].toString(), r[1].toString(), r[1].toString()});
    return out;
}

QVector<TransferPartnerEntry> bankPartners(db::Connection& conn) {
    QVector<TransferPartnerEntry> out;
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT B.BiztNeve, B.Ugynokkod FROM biztosit B JOIN \"főbiztosító\" F "
            "ON F.\"RövidNév\" = B.\"Főbiztosító\" WHERE B.BiztKod <> 0 AND F.tipus = 1 ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("B.BiztNeve")));
    // The agent code is only the second text here; the partner code stays empty, which is how a
    // bank entry differs from an insurer's.
    for (const auto& r : rs.rows())
        if (!r[0].toString().isEmpty()) out.append({r[0].toString(), r[1].toString(), QString()});
    return out;
}

}  // namespace kelvora::payments
