#pragma once

namespace kelvora::fleets {

// The vehicle master, fleets, policy transfers, the holdings transfer and the forwarding sheet's
// insurer choice: schema, procedures and windows.
void registerFleets();

}  // namespace kelvora::fleets
