#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::masterdata {

// The fields of "Finanszírozó cégek karbantartása": the financier's name and address, each with the
// column of Finanszirozok a change writes.
const FieldTable& finanszirozoMezok();

}  // namespace kelvora::masterdata
