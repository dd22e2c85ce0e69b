#pragma once

// The loaded-item lists of the statement windows, without a screen: the summary per insurer,
// agent code and load date; the items of one summary row beside the base, rate and amount that
// their contract's annual premium, period and mode give; and the three lists written to files
// (the comparison of every item, the items whose policy the brokerage does not hold, the policy
// numbers that match more than one contract). The calculations run in the statements, with the
// database's arithmetic and its rounding of halves away from zero.

#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

namespace kelvora::db {
class Connection;
class RowCursor;
}  // namespace kelvora::db

namespace kelvora::commission::import {

// A grid column: heading, width in twips, the field it shows.
struct ListColumn {
    const char* heading;
    int twips;
    const char* field;
};
const std::array<ListColumn, 6>& summaryColumns();
const std::array<ListColumn, 10>& detailColumns();
// The candidates' grid; its last, hidden column is the vehicle line a fleet contract's row stands for.
const std::array<ListColumn, 9>& candidateColumns();

// One row per insurer name, agent code and load date of the items whose amount is not 0:
// biztosítóneve, uzletkotokod, betoltes, fobiztkod, osszeg, osszeg1 (the unidentified part), szam.
// onlyCurrent: only items whose posting state is null or 0.
// Read from the totals kept as items, contracts and vehicle lines are written (itemtotals.h).
db::ResultSet summaryRows(db::Connection& conn, bool onlyCurrent);
// The same rows grouped from the items themselves, which the kept totals give (read where a
// database does not keep them yet).
db::ResultSet summaryRowsFromItems(db::Connection& conn, bool onlyCurrent);

// The items of one summary row (a null load date matches none), grouped as they are listed:
// ktvszam, ugnev, jutalap, jutszazal, jutosszeg, JutAlapKalk, JutSzazalKalk, JutOsszegKalk, ervtol,
// ervig, juttipus, feluljutalek, fobiztkod, uzletkotokod, biztosítóneve, ttt (the matched policy
// number, null for an unidentified item), rendszam, DBmod. onlyUnidentified: only items without
// a contract or a fleet vehicle line.
db::ResultSet detailRows(db::Connection& conn, const QString& insurerName, const QVariant& agentCode,
                         const QVariant& loadDate, bool onlyUnidentified);
// The same rows as they are read, for the grid that shows its first screen before the rest.
std::shared_ptr<db::RowCursor> detailItemRows(db::Connection& conn, const QString& insurerName,
                                              const QVariant& agentCode, const QVariant& loadDate,
                                              bool onlyUnidentified);

// Every item with a policy number beside its calculated values and a "*" where they differ at
// all ("JutalékeltérésLista"). The amount's mark is the field after the calculated amount and
// carries the same name, JutOsszegKalk.
db::ResultSet differenceRows(db::Connection& conn);

// The items whose policy number is not in the holdings view, by client name ("jutalék_hibalista").
db::ResultSet missingPolicyRows(db::Connection& conn);

// The condition that the policy number `column` is held nowhere: it is the number of no contract
// and of no fleet line of a contract, the numbers the holdings view (D_Allomanylista_Komplex_V)
// lists. Asked of the tables by their policy-number indexes instead of the view, which the
// database would make whole first.
QString policyHeldNowhere(const QString& column);

// The insurer, policy number and client name of the items whose policy number matches more than
// one non-fleet contract and fleet vehicle line together ("DuplaTetelek").
db::ResultSet duplicateRows(db::Connection& conn);

}  // namespace kelvora::commission::import
