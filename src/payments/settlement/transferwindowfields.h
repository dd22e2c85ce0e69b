#pragma once

// The field table of the transfer window.

#include "common/rules/fieldtable.h"

namespace kelvora::payments {

// frmUtalas: the transfer's date, its payee (typed, or chosen from the list of the marked kind),
// the amount and the identifier, the payments' grid and the recording command. The payee's kind
// is chosen by the window's own three option buttons.
const FieldTable& transferWindowFields();

}  // namespace kelvora::payments
