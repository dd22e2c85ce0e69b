#pragma once

// The field tables of the small list windows.

#include "common/rules/fieldtable.h"

namespace kelvora::reports {

// JutalekNelkuliSzerzodesek: the two age limits in their sentence, the grouping and the two
// commands.
const FieldTable& noCommissionWindowFields();

// frmUgyfelSzerzodesei: the client (typed, or chosen), the date range of the chosen kind, the
// deleted contracts, the main insurer and mode, the spreadsheet choice and the print command. The
// kind of the date is the window's own three option buttons.
const FieldTable& clientContractsWindowFields();

}  // namespace kelvora::reports
