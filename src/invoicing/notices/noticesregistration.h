#pragma once

namespace kelvora::invoicing::notices {

// Schema, procedures, windows and rights codes of the premium notices and the invoice and cheque
// search.
void registerNotices();

}  // namespace kelvora::invoicing::notices
