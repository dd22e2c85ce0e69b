#pragma once

namespace kelvora::contracts {

// The Brokka file loader: its table and its window.
void registerBrokka();

}  // namespace kelvora::contracts
