#pragma once

#include <QString>

namespace kelvora::invoicing {

// The job locks of the invoicing (db::JobTransaction): every write of the invoice editor (keys
// drawn as the highest plus one), the article master and the recurring invoices.
inline const QString kInvoiceEditingJob = QStringLiteral("invoice-editing");
inline const QString kArticleJob = QStringLiteral("article-master");
inline const QString kRecurringJob = QStringLiteral("recurring-invoices");

}  // namespace kelvora::invoicing
