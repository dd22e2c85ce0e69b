#pragma once

// The field table of the invoice register window "Számlák".

#include "common/rules/fieldtable.h"

namespace kelvora::invoicing {

// FrmSzla: the date kind and the date and list filters above the invoice grid, the tabs of the
// chosen invoice's lines, its note and the register's totals, and the commands below.
const FieldTable& registerWindowFields();

// The date the filters read, "Teljesítés " or "Kiállítás": the radio buttons Option1(0) and (1).
const FieldSpec& registerDateKindField();

}  // namespace kelvora::invoicing
