#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::masterdata {

// The fields of "Módozat és jutalékkulcs kezelés", in three groups: the mode's own fields
// ("Módozat", tag <1>; those a change stores with their column of Modozat) and its year row ("Év", tag <2>)
// on the mode tab, and the MLM band
// ("MLM", tag <3>) on the MLM tab. The window fills the list combos and reads and stores the
// fields through its own record code (moderecord).
const FieldTable& modozatAblakMezok();

}  // namespace kelvora::masterdata
