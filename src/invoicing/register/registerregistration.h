#pragma once

namespace kelvora::invoicing {

// The invoice register, its dialogs, the settlement from bank statement lines and the commission
// invoice processing: their tables, view, procedures and windows.
void registerInvoiceRegister();

}  // namespace kelvora::invoicing
