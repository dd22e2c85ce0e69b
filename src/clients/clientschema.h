#pragma once

namespace kelvora::clients {

// The client register's tables: the client table, the agents of a client, and the columns of
// the neighbouring tables that the client windows read and write (agents, postal codes,
// contracts' client columns).
void registerClientSchema();

}  // namespace kelvora::clients
