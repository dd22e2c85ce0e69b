#pragma once

#include "db/error.h"

namespace kelvora::db {

// A failed database operation: what the driver said, and the statement's native code when it gave one.
class DbError : public Error {
  public:
    using Error::Error;
};

// An action on a row of a shown list found the row gone: another workstation deleted it since the
// list was read. Its window tells the user so and reads the list again (guardRowAction).
class RowGone : public DbError {
  public:
    RowGone() : DbError(rowGoneText()) {}
    static QString rowGoneText() {
        return QStringLiteral(
            "A kiválasztott sort közben egy másik munkaállomás törölte; a lista újra betöltődik.");
    }
};

}  // namespace kelvora::db
