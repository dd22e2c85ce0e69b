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
// The types of a contract's documents, as the multi-page scanning window lists them: TipusKod and
// Leiras, by description in Hungarian order (then as recorded).
db::ResultSet contractDocumentTypesByName(db::Connection& conn);

}  // namespace kelvora::documents
