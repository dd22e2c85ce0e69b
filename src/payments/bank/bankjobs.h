#pragma once

#include <QString>

namespace kelvora::payments {

// The job locks of the bank work (db::JobTransaction): statements, items with their breakdown and
// forwarded rows, forwarding batches, the ledger export numbers, the handling-fee invoices, and the
// working payer list's own work (typed payments, links, deletions, the list load, the completion
// and the insurer names).
inline const QString kStatementJob = QStringLiteral("bank-statements");
inline const QString kItemJob = QStringLiteral("bank-items");
inline const QString kBatchJob = QStringLiteral("bank-forwarding-batches");
inline const QString kLedgerJob = QStringLiteral("bank-ledger-export");
inline const QString kFeeInvoiceJob = QStringLiteral("bank-fee-invoices");
inline const QString kPayerListJob = QStringLiteral("payer-list");

}  // namespace kelvora::payments
