#pragma once

namespace kelvora {

// The columns that the shared drop-down fillers read: the code table (szotar), the insurance modes
// (Modozat) and the insurers (Biztosit). The tables belong to other modules, which declare the
// rest of their columns and their keys.
void registerComboSchema();

}  // namespace kelvora
