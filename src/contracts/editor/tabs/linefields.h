#pragma once

// The fields of the lines two tabs of the contract window store beside the contract: a fleet line
// (d_gepj_szerz) and a commission-invoice row (d_szerz_szlak). Each is the window's own row of its
// field table (contractfields.h) with the column of the line's table, in the order the line's kept
// typing puts them back: the table of a line's record editor (common/rules/recordeditor.h).

#include "common/rules/fieldtable.h"

namespace kelvora::contracts {

// The vehicle first (putting it back reads the vehicle's boxes), then the line's own boxes.
const FieldTable& fleetLineFields();
// The currencies before the rate, the commission amount last (the amount rule rewrites it).
const FieldTable& invoiceRowFields();

}  // namespace kelvora::contracts
