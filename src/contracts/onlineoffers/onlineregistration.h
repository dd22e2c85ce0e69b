#pragma once

namespace kelvora::contracts {

// The online offers' loaders by their prefixes and the online databases' procedures.
void registerOnlineOffers();

}  // namespace kelvora::contracts
