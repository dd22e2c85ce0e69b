#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::masterdata {

// The fields of a new rate row in "Biztosítónkénti jutalékok rögzítése": the main insurer, the
// conclusion and maintenance rates per line of business (conclusion in the first pair, maintenance
// in the second, the window puts the two headings above them in row 1), the kind of commission
// system, the base and the start of validity. The window's code reads them into a BiztJutUjSor.
const FieldTable& biztJutMezok();

// The grid row of the two rate columns' headings.
inline constexpr int kBiztJutFejlecSor = 1;

}  // namespace kelvora::masterdata
