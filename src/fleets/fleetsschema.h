#pragma once

// The tables of vehicles, fleets and policy transfers, the transfer list view and the transfer
// entry procedure.

namespace kelvora::fleets {

// Policy transfer states (Állapot of Örökítések).
inline constexpr int kTransferRecorded = 0;
inline constexpr int kTransferPrinted = 1;
inline constexpr int kTransferDone = 2;
inline constexpr int kTransferRefused = 3;

void registerFleetsSchema();

}  // namespace kelvora::fleets
