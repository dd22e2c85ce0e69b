#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::masterdata {

// The fields of "Márkakereskedős felüljutalékok": the entitled agent, the dealer, the rate and the
// start of its validity, one grid on the window's only page. The window's own code reads and
// stores them (the setting is recorded through feluljutalekRogzites).
const FieldTable& feluljutalekMezok();

}  // namespace kelvora::masterdata
