#pragma once

namespace kelvora {

// The shell's small windows (own password, personal settings, update-row maintenance) and the
// stored procedures the maintenance window calls; called once at start-up.
void registerSmallWindows();

}  // namespace kelvora
