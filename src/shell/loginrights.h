#pragma once

// The rights list a login gives the session (Munkamenet::JogLista).

#include "db/resultset.h"

namespace kelvora::db {
class Connection;
}

namespace kelvora {

// The rights codes (JOG) of the user's rights level: the JOGALAP rows of group -level.
db::ResultSet rightsOfLevel(db::Connection& conn, int level);

}  // namespace kelvora
