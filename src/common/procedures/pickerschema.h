#pragma once

namespace kelvora {

// The columns that the pickers and the shared search procedures read: clients (Ugyfel and the
// agent links D_UgyfelUzkot), agents (Uzkot and the override pairs D_FelulJutSzazalekok),
// contracts (Szerzek, the contract agents D_SzerzUzkot, the fleet lines d_gepj_szerz and the
// vehicles d_gepj) and modes (Modozat), with the indexes the searches walk. The tables belong to
// other modules, which declare the rest of their columns and their keys.
void registerPickerSchema();

}  // namespace kelvora
