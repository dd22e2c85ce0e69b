#pragma once

// The partners the register's print parameters offer.

#include "db/resultset.h"

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// Every insurer: BIZTNEVE, BiztKod, by name.
db::ResultSet reportPartners(db::Connection& conn);

}  // namespace kelvora::invoicing
