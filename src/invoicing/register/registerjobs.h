#pragma once

#include <QString>

namespace kelvora::invoicing {

// The job locks of the invoice register (db::JobTransaction): the general-ledger export, the
// settlement from bank statement lines and the commission invoices' load.
inline const QString kLedgerExportJob = QStringLiteral("invoice-ledger-export");
inline const QString kBankLinesJob = QStringLiteral("invoice-bank-lines");
inline const QString kCommissionInvoiceJob = QStringLiteral("commission-invoice-load");

}  // namespace kelvora::invoicing
