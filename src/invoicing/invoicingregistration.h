#pragma once

namespace kelvora::invoicing {

// Schema, windows and rights codes of the code tables and the company data.
void registerInvoicing();

}  // namespace kelvora::invoicing
