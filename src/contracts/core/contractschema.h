#pragma once

#include <QStringList>

namespace kelvora::contracts {

// The contract row's own columns as the contract register declares them ("name TYPE").
QStringList szerzekOszlopok();

// The contract register's tables: the contracts (szerzek), their agents, attachments, fleet lines
// and commission invoices, the cancellation reasons, and the columns of the neighbouring tables the
// contract window reads (vehicles, attachment types, declaration types, arrears items).
void registerContractSchema();

// The four cancellation reasons a new database starts with, in their order.
const char* const* torlesOkKezdoSorok(int* count);

}  // namespace kelvora::contracts
