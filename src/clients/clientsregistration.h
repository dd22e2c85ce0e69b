#pragma once

namespace kelvora::clients {

// Declares this module's tables, stored procedures and windows; called once at start-up.
void registerClients();

}  // namespace kelvora::clients
