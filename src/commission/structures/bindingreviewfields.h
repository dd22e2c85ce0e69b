#pragma once

// The field table of the binding commission review window "Kötési jutalékok".

#include "common/rules/fieldtable.h"

namespace kelvora::commission::structures {

// fraKotesiJutalekok: the insurer and the start date the items are listed after, the items
// FGData(0) with their two commands, the chosen contract's received commission FGData(1) and the
// two labels Label1(3), Label1(4) below it.
const FieldTable& bindingReviewWindowFields();

}  // namespace kelvora::commission::structures
