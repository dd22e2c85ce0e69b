#pragma once

// The field table of the arrears window "Intervenciók feldolgozása".

#include "common/rules/fieldtable.h"

namespace kelvora::insurerlists {

// FrmIntervencio: the insurer and the load above, the filters, the file profile's boxes Text1_0 to
// Text1_13 (shown while a profile is edited), the arrears grid, and the handling of the chosen row.
const FieldTable& arrearsWindowFields();
// The fields the handling of an item stores (the handler, the date, the status: columns of
// d_intervencio), and those of the insurer's file profile (the fourteen boxes: columns of
// D_intervencio_param), each with its column.
const FieldTable& arrearsHandlingFields();
const FieldTable& arrearsProfileFields();

}  // namespace kelvora::insurerlists
