#pragma once

// The field table of the company data window "Cég adatok".

#include "common/rules/fieldtable.h"

namespace kelvora::invoicing {

// FrmCeg: the company's data and invoicing defaults on the first tab, the banks and their accounts
// on the second, "OK" and "Mégsem" below both.
const FieldTable& companyWindowFields();
// Of those, the fields a store of the company row writes (CEG) and those a store of a bank account
// writes (bankszla), each with its column (the editors' keys and claim columns,
// common/rules/recordeditor.h). The note's sentence boxes only write into the note.
FieldTable companyStoredFields();
FieldTable accountStoredFields();

}  // namespace kelvora::invoicing
