#pragma once

namespace kelvora::commission::checking {

// The annual-premium and commission-rate histories of contracts, and what the check windows read
// of the contracts, their received commission and the closings.
void registerCommissionHistorySchema();

}  // namespace kelvora::commission::checking
