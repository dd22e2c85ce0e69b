#pragma once

#include "db/resultset.h"

#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora {

// The body of the policy-number search procedure D_Kotvenyszamok (registered by
// registerPickerProcedures()). Result columns: 0 Talalat (the found value), 1 KtvSzam, 2
// Szerződéssorszám (the contract key), Kezdet, Storno, D_GEPJ (the vehicle of a fleet line, null
// for a contract row), modneve, RovidNev, UgNev (the policyholder's name).
db::ResultSet kotvenyszamok(db::Connection& conn, QVariantList& args);

// A client's contracts, as policyholder or as insured, in no particular order: columns 0 KTVSZAM,
// 1 Szerződéssorszám.
db::ResultSet ugyfelSzerzodesei(db::Connection& conn, qlonglong ugyfelKod);

}  // namespace kelvora
