#pragma once

namespace kelvora::invoicing {

// The code-table kinds, the code-table columns, and the company-data and bank-account columns
// that the code-table and company-data windows write.
void registerCodeTableAndCompanySchema();

}  // namespace kelvora::invoicing
