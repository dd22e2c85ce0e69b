#pragma once

// The field table of the frame "Utalásra kész tételek" of the first-premium window.

#include "common/rules/fieldtable.h"

namespace kelvora::payments {

// fraUtalasraKesz: the waiting premium and commission rows with their recording and the list
// without proposal numbers, then a past batch's number with its query, and the processing.
const FieldTable& forwardPanelFields();

}  // namespace kelvora::payments
