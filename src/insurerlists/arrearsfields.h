#pragma once

// The field table of the arrears window "Intervenciók feldolgozása".

#include "common/rules/fieldtable.h"

namespace kelvora::insurerlists {

// FrmIntervencio: the insurer and the load above, the filters, the file profile's boxes Text1_0 to
// Text1_13 (shown while a profile is edited), the arrears grid, and the handling of the chosen row.
const FieldTable& arrearsWindowFields();

}  // namespace kelvora::insurerlists
