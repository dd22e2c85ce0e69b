#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora {

// The fields of the update-row maintenance window: the three pieces of the row shown, the array
// txtCommand elements 1 (sql), 2 (sql2) and 3 (sql3), one below the other in rows 1 to 3 (the row's
// number stands above them in row 0).
const FieldTable& frissitoSorMezok();

}  // namespace kelvora
