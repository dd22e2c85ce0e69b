#pragma once

// The field table of the anniversary commission check window "Jutalék ellenőrző".

#include "common/rules/fieldtable.h"

namespace kelvora::commission::checking {

// JutEllTavrin: the switch to the complaints, the anniversary month, the insurer, the mode and the
// closing periods cmbZarasID(1) and cmbZarasID(2), the result and itemised lists, the premium's
// recording, and the complaints' list with its print.
const FieldTable& anniversaryWindowFields();

}  // namespace kelvora::commission::checking
