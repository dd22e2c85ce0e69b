#pragma once

// The field table of the paper commission entry window "Jutalékrögzítés".

#include "common/rules/fieldtable.h"

namespace kelvora::commission {

// Jutalekrogzites: the client picker's typing box, the contract's data shown, the commission's
// base, key, amount and period, the binding flag and the two commands. The contract search above
// them is the shared search panel's.
const FieldTable& entryWindowFields();

// The key field as a rewrite of the mode's key stores it: a number, into the mode's column of the
// kind (binding MODJUTKPRI, maintenance MODFENPRI).
const FieldTable& modeKeyFields(bool binding);

// The four payment-frequency options FizUtemKod(0) to FizUtemKod(3), shown as an option group.
const FieldSpec& paymentFrequencyField();

}  // namespace kelvora::commission
