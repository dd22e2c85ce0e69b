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
// fraJutalek: a kind-1 group's payment parameters, each with the column of d_csoport their store
// writes: the old and new binding and maintenance rates and the new rates' first day (its caption
// the label lblUjErv1; the rates' captions name them in messages, the window labels them by row and
// column).
const FieldTable& salesGroupParameterFields();
// The same with the table kind, the option array JTábla the window places itself (its value the
// chosen option's index): what the parameters' store writes.
const FieldTable& salesGroupParameterStoredFields();

}  // namespace kelvora::commission::structures
