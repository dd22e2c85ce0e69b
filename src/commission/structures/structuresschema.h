#pragma once

namespace kelvora::commission::structures {

// The multi-level structures and their levels, an agent's structure, the sales groups' payment
// parameters, the dealer rate sets, the multi-level snapshot's order and the multi-level and group
// commission the closing settles.
void registerStructuresSchema();

}  // namespace kelvora::commission::structures
