#pragma once

#include <QString>

namespace kelvora::payments {

// The job locks of the cheque work (db::JobTransaction): the first premiums' forwarding batches and
// completion, the cheque forms, the cheque payments' load and the postal payment file.
inline const QString kForwardBatchJob = QStringLiteral("first-premium-forwarding-batch");
inline const QString kCompletionJob = QStringLiteral("first-premium-completion");
inline const QString kChequeFormsJob = QStringLiteral("cheque-forms");
inline const QString kChequeLoadJob = QStringLiteral("cheque-payment-load");
inline const QString kPostalFileJob = QStringLiteral("postal-payment-file");

}  // namespace kelvora::payments
