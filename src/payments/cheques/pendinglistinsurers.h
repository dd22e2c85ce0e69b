#pragma once

// The insurers the first-premium window's insurer box offers.

#include "db/resultset.h"

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The insurers but the one of key 0: BiztNeve, BiztKod, by name and then key.
db::ResultSet pendingListInsurers(db::Connection& conn);

}  // namespace kelvora::payments
