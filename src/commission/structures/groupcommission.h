#pragma once

// The group commission of a period closing (D_CsoportJutFelt) and the two procedures that record a
// dealer group's rate set (D_CsoportJutSzazalekok1 and 2).
//
// Group commission rules, one set-based statement:
// - Every received commission row of the closing (jutprinc.zaras_id) whose contract's first agent
//   belongs to a dealer group (d_csoport.tipus 2, by Uzkot.ukhiercim) earns the group's rate for
//   the main insurer of the row's insurer, from the rate set valid on the row's period start (the
//   latest start wins when several are).
// - The rate: casco modes (main mode 21), KGFB modes (22) or the other modes; the binding rate for
//   a binding row (JUTTIPUS 1), the maintenance rate otherwise.
// - The base: the row's commission base when the set's JutalekAlap is 0 ("Éves díj"), the
//   commission received otherwise; the amount is base × rate / 100, rounded to two decimals.
// - It becomes one agent commission item of the first agent, payable, marked with the group; a row
//   that has such an item already earns nothing again, so a repeat changes nothing.

#include "db/resultset.h"

#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::structures {

void registerGroupCommissionProcedures();

db::ResultSet D_CsoportJutFelt(db::Connection& conn, QVariantList& args);
db::ResultSet D_CsoportJutSzazalekok1(db::Connection& conn, QVariantList& args);
db::ResultSet D_CsoportJutSzazalekok2(db::Connection& conn, QVariantList& args);

}  // namespace kelvora::commission::structures
