#pragma once

// The working payer list D_BefizetokOsszevontLista: the columns the cheque payments own and the
// two procedures that write it, D_BankImport (the current postal list into payer rows of a bank
// item) and D_BefListaModosit (one typed payment, new or changed).

namespace kelvora::payments {

void registerPayerListSchema();
void registerPayerListProcedures();

}  // namespace kelvora::payments
