#pragma once

namespace kelvora::invoicing {

// Report codes 500 to 503: the invoice lists (with and without the settled ones), the VAT summary and
// the VAT details.
void registerInvoiceReports();

}  // namespace kelvora::invoicing
