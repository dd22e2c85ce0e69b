#pragma once

namespace kelvora::contracts {

// The offer imports of the tariff service, the data service and the shop: their loaders by
// prefix ("k9", "c9", "l9", "ck") and the tables they own.
void registerTariffImport();

}  // namespace kelvora::contracts
