#pragma once

#include "db/resultset.h"

namespace kelvora {

namespace db {
class Connection;
}

// The clients' e-mail addresses a recipient can be chosen from ("ugnev", "email"): every address
// with an "@" and a ".", by the client's name.
db::ResultSet ugyfelEmailCimek(db::Connection& conn);

}  // namespace kelvora
