#pragma once

// Completing the first-premium payments recorded before their contract was known: the payments
// without an insurer whose identifier a contract names get the contract's data and are marked
// processed, each payer in a transaction of its own (a payer whose insurer has no name stays
// unprocessed); the tariff-service payments without a proposal number get it from the contract
// or the tariff service (or, lacking one, the service's risk start and dealer group).

#include "payments/cheques/chequesources.h"

#include <QStringList>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

struct CompletionOutcome {
    int completed = 0;        // payers completed from their contract
    int proposalNumbers = 0;  // tariff-service payers that got a proposal number
    int serviceFacts = 0;     // tariff-service payers that got a risk start and dealer group
    QStringList failed;       // the identifiers whose cheque data could not be fetched
};

QString failedFetchText();

// Both passes; `progress` after each payer.
CompletionOutcome completeFirstPremiumPayments(db::Connection& conn, const TariffChequeFetch& tariff,
                                               const std::function<void()>& progress = {});

}  // namespace kelvora::payments
