#pragma once

// The field table of the statement windows' loaded-item lists.

#include "common/rules/fieldtable.h"

namespace kelvora::commission::import {

// ItemListPanel: the two filters, the three list files' commands and the error list's box above,
// the summary grid FGData(0), the detail grid FGData(1) and the candidate grid below.
const FieldTable& itemListFields();

}  // namespace kelvora::commission::import
