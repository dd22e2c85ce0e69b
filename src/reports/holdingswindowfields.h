#pragma once

// The field table of the holdings list window "Állománylista".

#include "common/rules/fieldtable.h"

namespace kelvora::reports {

// frmAllListaParameterek_Uj: the agent, main insurer and main mode, the eight date ranges (check
// box, from and to, in the order of holdingsRanges()), the two check boxes and the output commands.
// The choice of the single-premium contracts is the window's own three option buttons.
const FieldTable& holdingsWindowFields();

}  // namespace kelvora::reports
