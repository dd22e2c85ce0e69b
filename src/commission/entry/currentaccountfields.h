#pragma once

// The field table of the current account window "Folyószámla megtekintés/könyvelés számlára".

#include "common/rules/fieldtable.h"

namespace kelvora::commission {

// Folyoszamlamegtekinto: the account's owner and type above, the account's items and their sum,
// the booking frame and the export of the balances.
const FieldTable& currentAccountWindowFields();

}  // namespace kelvora::commission
