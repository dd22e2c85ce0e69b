#pragma once

#include "common/rules/fieldtable.h"

#include <QStringList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The contract row's own columns as the contract register declares them ("name TYPE"), then those
// of the field table's stored fields it does not name, typed by their conversions.
QStringList szerzekOszlopok();

// The columns of a table's stored fields (a store or change position) that `declared` ("name
// TYPE", any letter case) lacks, each as its conversion keeps it: a text as VARCHAR of the field's
// length (255 without one), a date as DATE (with its time: TIMESTAMP), a number as DOUBLE
// PRECISION, a check box or a choice as INTEGER. The change's validity date is the change's own
// column (contractchangeprocedure.h) and left out.
QStringList storedFieldColumns(const FieldTable& table, const QStringList& declared);

// The contract register's tables: the contracts (szerzek), their agents, attachments, fleet lines
// and commission invoices, the cancellation reasons, and the columns of the neighbouring tables the
// contract window reads (vehicles, attachment types, declaration types, arrears items).
void registerContractSchema();

// Makes the attachment catalogue's ID the database's own numbering in a database whose entries were
// numbered by hand (run by the schema update).
void mellekletAzonositoJavitas(db::Connection& conn);

// The four cancellation reasons a new database starts with, in their order.
const char* const* torlesOkKezdoSorok(int* count);

}  // namespace kelvora::contracts
