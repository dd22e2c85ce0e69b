#pragma once

#include "contracts/tariffimport/keyvalueload.h"

namespace kelvora::contracts {

// The keys that the shop's and the data service's GFB offers share (the shop's and the data
// service's own rules for the insurer, the proposal number and the premium paid are their own).
void gfbKozosKulcsok(KeyValueLoad& kv, OfferLoad& load);

}  // namespace kelvora::contracts
