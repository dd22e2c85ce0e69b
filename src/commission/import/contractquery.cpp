/*
 * Answers the import's contract questions with one SELECT per call on the caller's connection,
 * which must outlive the lookup; no answer is kept.
 */
#include "commission/import/contractquery.h"

#include "db/connection.h"

namespace kelvora::commission::import {

std::optional<ContractFacts> SqlContractLookup::contractByPolicy(const QString& policy) {
    // Where several contracts carry the number, the order makes the lowest Szerződéssorszám the
    // answer.
    const auto rs = conn_.query(QStringLiteral("SELECT \"Szerződéssorszám\", EDIJ, Kezdet FROM szerzek WHERE "
                                               "KTVSZAM = ? ORDER BY \"Szerződéssorszám\""),
                                {policy});
    if (rs.recordCount() == 0) return std::nullopt;
    return ContractFacts{rs.at(0, 0), rs.at(0, 1), rs.at(0, 2)};
}

QVariant SqlContractLookup::latestReceivedEndByPolicy(const QString& policy) {
    // MAX over no rows still yields one row, holding null: the answer when nothing was received.
    return conn_.scalar(QStringLiteral("SELECT MAX(TerhVege) FROM jutprinc WHERE ktvszam = ?"), {policy});
}

QVariant SqlContractLookup::latestReceivedEndByContract(const QVariant& sorszam) {
    return conn_.scalar(QStringLiteral("SELECT MAX(TerhVege) FROM jutprinc WHERE \"SzerződésSorszáma\" = ?"),
                        {sorszam});
}

}  // namespace kelvora::commission::import
