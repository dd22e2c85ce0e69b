#pragma once

// The fields of a sales group in "Csoportok beállítása".

#include "common/rules/fieldtable.h"

namespace kelvora::commission::structures {

// frmCsoport: the group's name and its active mark, each with the column of d_csoport a change of
// the group writes.
const FieldTable& salesGroupFields();
// The same with the kind of commission calculation, the option pair optJutalap the window places
// itself (its value the chosen option's position: 0 stores kind 1, 1 kind 2): what a change of the
// group stores.
const FieldTable& salesGroupStoredFields();

}  // namespace kelvora::commission::structures
