#pragma once

#include "db/error.h"

namespace kelvora::db {

// A failed database operation: what the driver said, and the statement's native code when it gave one.
class DbError : public Error {
  public:
    using Error::Error;
};

}  // namespace kelvora::db
