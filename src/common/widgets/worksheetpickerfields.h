#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora {

// The field of "Munkalap választ": the list Cmb of the worksheet names, filled when the window opens
// from the names handed over.
const FieldTable& munkalapValasztoMezok();

}  // namespace kelvora
