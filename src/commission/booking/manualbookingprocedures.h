#pragma once

namespace kelvora::commission::booking {

// The two procedures of the manual commission booking:
//   KéziJutKönyvelés: 18 positions, one agent commission item (Jutalek) on a contract.
//   KonyvelesSzamlara: 8 positions, the matching entry on the agent's current account.
// Their last position chooses the closing: 0 the latest closing, 1 the next one.
void registerManualBookingProcedures();

}  // namespace kelvora::commission::booking
