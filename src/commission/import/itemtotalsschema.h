#pragma once

// The loaded items' summary kept as its rows are written. The summary counts an item once per
// match (each non-fleet contract with its policy number times each vehicle line of a fleet
// contract with it) and sums its unidentified part apart, so its totals follow the items, the
// contracts and the vehicle lines alike. Triggers on the three tables keep them, whichever
// statement writes a row: per group (load date, main insurer, agent code, whether the item is
// still current) the amount, the unidentified amount and the count, in ten-thousandths so that
// the embedded database adds them exactly; and per policy number the matches its items were
// counted with, which a change of a contract or vehicle line compares against to correct the
// groups of that number's items. On the server the first statement of each trigger holds the
// number's row, so two workstations writing items and contracts of one number take turns.

#include <QString>
#include <QStringList>

namespace kelvora::db {
class Connection;
enum class Backend;
}  // namespace kelvora::db

namespace kelvora::commission::import {

// The kept tables, their triggers and the fill of a database that did not keep them yet.
void registerItemTotals();

// The name of the set of triggers (db::Schema::triggerSetInPlace).
QString itemTotalsTriggerSet();

// The statements that make the triggers (and on the server their functions).
QStringList itemTotalsTriggers(db::Backend backend);

// Writes the kept totals afresh from the items, contracts and vehicle lines.
void fillItemTotals(db::Connection& conn);

// A load's batch on the embedded database, inside the load's transaction: the items it writes
// after the begin are left by the triggers and added to the totals at its end, at once. A
// transaction that ends without the end takes its batch back with its items. Nothing on the
// server, whose triggers take a statement's rows at once.
// NewItems: the items inserted after the begin; EveryItem: every item written after it, the totals
// made afresh at the end (a deletion of many items, whose cost is then that of the items left).
enum class ItemBatch { NewItems, EveryItem };
void beginItemBatch(db::Connection& conn, ItemBatch rows = ItemBatch::NewItems);
void endItemBatch(db::Connection& conn);
// Whether a batch stands that this connection sees (one left unfinished: the totals do not hold
// its items).
bool itemBatchStands(db::Connection& conn);

// The summary's statement over the kept totals, with the columns of the grouping over the items:
// biztosítóneve, uzletkotokod, betoltes, fobiztkod, osszeg, osszeg1, szam.
QString keptSummarySql(const db::Connection& conn, bool onlyCurrent);

}  // namespace kelvora::commission::import
