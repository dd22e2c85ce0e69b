#pragma once

namespace kelvora::lists {

// The list windows, their procedures and report definitions.
void registerLists();

}  // namespace kelvora::lists
