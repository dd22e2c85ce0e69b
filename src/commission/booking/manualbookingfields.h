#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::commission::booking {

// The booking fields of "Jutalékkönyvelés kötvényre", below its contract search.
const FieldTable& keziKonyvelesMezok();
// The closing choice, shown as two option buttons.
const FieldSpec& zarasValasztoMezo();

}  // namespace kelvora::commission::booking
