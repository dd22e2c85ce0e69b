#pragma once

namespace kelvora::commission::structures {

// The agent structures' schema, their procedures and their windows.
void registerStructures();

}  // namespace kelvora::commission::structures
