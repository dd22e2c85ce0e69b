#pragma once

#include <QString>

namespace kelvora::payments {

// The job locks of the settlement (db::JobTransaction): an invoice settled from a bank item, the
// collected premiums' forwarding and the collective invoices' items.
inline const QString kInvoiceSettlementJob = QStringLiteral("invoice-settlement");
inline const QString kCollectedForwardingJob = QStringLiteral("collected-premium-forwarding");
inline const QString kCollectiveItemsJob = QStringLiteral("collective-invoice-items");

}  // namespace kelvora::payments
