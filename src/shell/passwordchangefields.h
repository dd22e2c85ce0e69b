#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora {

// The fields of the password change window: the array txtPassword with its caption array
// lblLabels, top to bottom element 1 (the current password), 0 (the new one), 2 (the new one
// again). The window shows them masked.
const FieldTable& jelszoValtasMezok();

}  // namespace kelvora
