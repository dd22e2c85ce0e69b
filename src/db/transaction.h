#pragma once

#include "db/connection.h"

namespace kelvora::db {

// One user action's statements as one transaction: rolled back unless commit() is reached.
//
// A plain transaction is right for work that writes without deciding from rows it read: a row
// inserted or changed from what the user typed, a store whose first statement claims its row (the
// editor's claimRowVersion / updateOverVersion, db/rowversion.h, or a claimOne, db/claim.h), after
// which it may read what it likes, since the claimed row stays its own. On PostgreSQL it runs READ
// COMMITTED: a row it reads before it writes can change under it (two workstations that both read a
// counter and store it one higher store the same value, and one increment is lost). Work that
// decides from what it read takes one of the forms the server keeps whole:
//   - db::repeatable (db/repeatable.h): SERIALIZABLE on PostgreSQL, run again on a conflict; for
//     a body without effects outside the database;
//   - db::JobTransaction with claimAll / claimOne (db/claim.h): every job that moves money;
//   - a claim of the row's version (db/rowversion.h) for a record an editor loaded earlier;
//   - a lock taken by the first statement: Connection::lockTable() for a table numbered by its
//     highest key, or a read ended by Dialect::lockingRead() (SELECT ... FOR UPDATE) for the
//     rows it reads;
//   - a unique key (Schema::addUniqueKey) under what must exist once, and one INSERT ... ON
//     CONFLICT where a row is stored by its key.
// The connection checks the rule (db/transactionform.h): in a plain transaction, a write (or a
// lock) after a statement that read rows is reported; the test programs run strict, where it fails
// as an internal fault naming both statements. Reads of the catalogue and values without a table
// are no reads of rows; reads after the first write are allowed.
class Transaction {
  public:
    explicit Transaction(Connection& conn) : conn_(conn) { conn_.begin(); }
    ~Transaction() {
        if (!done_) conn_.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        done_ = true;
        conn_.commit();
    }
    void rollback() {
        done_ = true;
        conn_.rollback();
    }

  private:
    Connection& conn_;
    bool done_ = false;
};

}  // namespace kelvora::db
