#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::masterdata {

// The fields of "Módozat és jutalékkulcs kezelés", in three groups, each field a store writes with
// its column: the mode's own fields ("Módozat", tag <1>, of Modozat) and its year row ("Év", tag
// <2>, of D_MODJUT) on the mode tab, and the MLM band ("MLM", tag <3>, of d_mlm_modjutalek) on the
// MLM tab. The window fills the list combos and reads and stores the fields through its own record
// code (moderecord, yearkey).
const FieldTable& modozatAblakMezok();
// The fields of one group ("Módozat", "Év", "MLM") that its store writes: the editor of that record.
FieldTable modozatAblakCsoport(const char* csoport);

}  // namespace kelvora::masterdata
