#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::masterdata {

// The agent's data fields of "Üzletkötők karbantartása" (the grid left of the commission panel),
// one row each: control, kind, caption, tag with its value label Lbl(n), place. Several fields of
// one line (the address, phone and fax, entry and leaving) stand in the pairs after the first,
// without captions of their own. Each field names the column of Uzkot a change of the agent writes
// it to. The window's code copies them to and from UzletkotoMezok.
const FieldTable& uzletkotoAdatMezok();

}  // namespace kelvora::masterdata
