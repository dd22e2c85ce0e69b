#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::masterdata {

// The search fields of "Jutalékkeresés kötvényre (új)", the group "kereses": which data to search
// by, the client (shown only for the search by client) and the value searched for. The window
// fills the pickers as the user types and reads the chosen contract.
const FieldTable& jutalekKeresesMezok();

}  // namespace kelvora::masterdata
