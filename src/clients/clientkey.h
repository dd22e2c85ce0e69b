#pragma once

namespace kelvora::db {
class Connection;
}

namespace kelvora::clients {

// The client register's write lock, taken inside the writing transaction: until it ends no other
// workstation takes a new client key (PostgreSQL's table lock; the embedded database's write lock).
void ugyfelTablaZarol(db::Connection& conn);

// A new client's key: the register's lock, then the highest UGKOD plus one (1 for an empty
// register). Call it inside the transaction that stores the client.
int ujUgyfelKod(db::Connection& conn);

}  // namespace kelvora::clients
