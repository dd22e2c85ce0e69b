#pragma once

// The working payer list D_BefizetokOsszevontLista: the columns the cheque payments own and the
// two procedures that write it, D_BankImport (the current postal list into payer rows of a bank
// item) and D_BefListaModosit (one typed payment, new or changed).

#include <QStringList>

namespace kelvora::payments {

// The columns of a payer row that D_BefListaModosit writes, each of them whole: the base that a
// changed typed payment is stored over (db::LoadedValues), so that a job which moved the row's
// version without touching them (the completion's stamps) refuses nothing.
QStringList payerRowStoredColumns();

void registerPayerListSchema();
void registerPayerListProcedures();

}  // namespace kelvora::payments
