#pragma once

// The two lists of suspicious contracts of one main insurer, whose start lies in a range: the
// contracts with a gap in their received commission periods, and those with no or negative
// commission received. Each a single set-based statement.

#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::checking {

// The range of contract starts as the boxes hold it (the first ten characters of each), or the
// message when either is not a date.
struct StartRange {
    QDate from, to;
};
std::optional<StartRange> startRange(const QString& fromText, const QString& toText);

// Each contract's columns: Szerződéssorszám, k_ktvszam, kezdet, STORNO, fobiztosito (the main
// insurer's ID). The gap list adds terhkezd and terhvege of each received row that no other row of
// the contract continues (one starting at the latest the day after it ends and ending later),
// leaving out the rows that end on the contract's last day. No duplicate rows, no order.
db::ResultSet gapRows(db::Connection& conn, const QVariant& mainInsurer, const StartRange& range);

// The no-or-negative list adds KapottJutalék, the sum received (0 with no row), for the contracts
// whose sum is 0 or less; a contract that started within ten days of its termination is left out.
db::ResultSet noOrNegativeRows(db::Connection& conn, const QVariant& mainInsurer, const StartRange& range);

// The lists' main insurers (ID, BiztosítóNeve by name) and the cancellation reasons (ID,
// Megnevezes by ID) for the block's drop-down lists.
db::ResultSet mainInsurerRows(db::Connection& conn);
// The main insurers the gap list can serve, in the same columns and order: those whose statement
// layout places both period dates (the layout's smallest ErvTol and largest ErvIg are given and
// not -1); a main insurer without a layout is left out.
db::ResultSet gapListInsurerRows(db::Connection& conn);
db::ResultSet cancellationReasonRows(db::Connection& conn);

}  // namespace kelvora::commission::checking
