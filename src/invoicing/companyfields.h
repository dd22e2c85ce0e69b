#pragma once

// The field table of the company data window "Cég adatok".

#include "common/rules/fieldtable.h"

namespace kelvora::invoicing {

// FrmCeg: the company's data and invoicing defaults on the first tab, the banks and their accounts
// on the second, "OK" and "Mégsem" below both.
const FieldTable& companyWindowFields();

}  // namespace kelvora::invoicing
