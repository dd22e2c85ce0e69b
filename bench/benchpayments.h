#pragma once

// The modules under the payment benchmarks: the invoicing base, clients, the code tables and company
// data, the contract schema, the reports and the payments themselves.

#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/codetableschema.h"
#include "contracts/core/contractschema.h"
#include "payments/paymentsregistration.h"
#include "reports/reportsregistration.h"

namespace kelvora::bench {

// Registers the payment modules; `more` runs before the payments register (for a module they read).
inline void registerPaymentsBase(const std::function<void()>& more = {}) {
    registerInvoicingBase();
    clients::registerClients();
    invoicing::registerCodeTableAndCompanySchema();
    contracts::registerContractSchema();
    reports::registerReports();
    if (more) more();
    payments::registerPayments();
}

}  // namespace kelvora::bench
