#pragma once

// The field table of the invoice settlement window.

#include "common/rules/fieldtable.h"

namespace kelvora::payments {

// frmSzamlaKiegy: the invoice's lines, what is still to pay with its copy command, the payment's
// date, document and amount, and the two settling commands.
const FieldTable& settlementWindowFields();

}  // namespace kelvora::payments
