#pragma once

namespace kelvora::contracts {

// The contract register's schema, procedures and windows.
void registerContracts();

}  // namespace kelvora::contracts
