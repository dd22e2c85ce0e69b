#pragma once

#include "db/resultset.h"

#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora {

// The bodies of the client search procedures (registered by registerPickerProcedures()).
db::ResultSet ugyfelTallozoCsoport(db::Connection& conn, QVariantList& args);
db::ResultSet ugyfelTallozoBank(db::Connection& conn, QVariantList& args);

// The most sound-alike candidates a client search reads before it checks their last words.
inline constexpr int kUgyfelHasonloJeloltek = 2000;

}  // namespace kelvora
