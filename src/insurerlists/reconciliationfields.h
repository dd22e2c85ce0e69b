#pragma once

// The field table of the holdings reconciliation window "Állomány aktualizálás".

#include "common/rules/fieldtable.h"

namespace kelvora::insurerlists {

// frmAllaktualiz: the insurer, the four list commands below the differences, the ticking and the
// details' commands beside them and the processing's start. The compared field's options are made
// from the compared fields' table (comparedField).
const FieldTable& reconciliationWindowFields();

}  // namespace kelvora::insurerlists
