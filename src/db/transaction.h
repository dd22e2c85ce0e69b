#pragma once

#include "db/connection.h"

namespace kelvora::db {

// One user action's statements as one transaction: rolled back unless commit() is reached.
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
