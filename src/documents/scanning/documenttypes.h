#pragma once

// The document types of a main type (D_DokumentumTipusok), as the scanning windows offer them.

#include "db/resultset.h"

namespace kelvora::db {
class Connection;
}

namespace kelvora::documents {

// The types of one main type (1 a client's document, otherwise a contract's): TipusKod and
// Leiras, in the order they were recorded.
db::ResultSet documentTypesOf(db::Connection& conn, int mainType);

}  // namespace kelvora::documents
