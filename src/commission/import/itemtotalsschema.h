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

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace kelvora::db {
class Connection;
class PauseFileTriggers;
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

// A writer of many items that adds them to the totals itself, from what it knows of them (a
// statement load): while it stands, the items its transaction inserts are left by the triggers to
// the writer. On the embedded database its connection skips the file's triggers meanwhile
// (db::PauseFileTriggers), at no cost per row; on the server the items' insert trigger passes over
// the transaction's statements while its mark is set (a setting of the transaction). The writer
// inserts items only while it stands, ends it before it writes anything else, and adds its items
// (holdNumbersOfWriter, addToKeptGroups) before its transaction commits. Other connections' writes,
// and this one's edits and deletions, go through the triggers as ever.
class ItemsLeftToWriter {
  public:
    explicit ItemsLeftToWriter(db::Connection& conn);
    ~ItemsLeftToWriter();
    ItemsLeftToWriter(const ItemsLeftToWriter&) = delete;
    ItemsLeftToWriter& operator=(const ItemsLeftToWriter&) = delete;
    void end();

  private:
    db::Connection& conn_;
    std::unique_ptr<db::PauseFileTriggers> pause_;
    bool marked_ = false;
};

// How the triggers count an item whose amount `jutosszeg` the backend stored: its amount in
// ten-thousandths as they make it of the stored value, or no value for an item they leave out (an
// amount stored as 0, or as no value). `known` is set to false for an amount whose count is not
// made here (not finite, too large for the count); the writer then makes the totals afresh.
std::optional<qint64> countedAmount(db::Backend backend, double jutosszeg, bool& known);

// The contracts (non-fleet) and the vehicle lines of fleet contracts that the items of a policy
// number are counted with; how many times the summary counts such an item, and whether its amount
// is also summed as unidentified.
struct NumberMatches {
    qint64 contracts = 0;
    qint64 vehicleLines = 0;
};
qint64 timesCounted(NumberMatches m);
bool countedUnidentified(NumberMatches m);

// Holds the kept matches of the policy numbers `numbers` (none null, a number may come more than
// once) as the triggers hold their numbers, making those not kept yet from the contracts and
// vehicle lines, in one statement; gives the numbers that have any match (a number not given has
// none).
QHash<QString, NumberMatches> holdNumbersOfWriter(db::Connection& conn, const QStringList& numbers);

// Amounts a writer adds to one kept group (load date as the items store it, main insurer, agent
// code, current mark): the amount, the unidentified amount and the count, as the triggers count
// its items.
struct GroupAddition {
    QVariant loadDate;
    QString insurer;
    QString agent;  // null: no agent code
    int current = 1;
    qint64 amount = 0;
    qint64 unidentified = 0;
    qint64 count = 0;
};
void addToKeptGroups(db::Connection& conn, const QVector<GroupAddition>& groups);

// The summary's statement over the kept totals, with the columns of the grouping over the items:
// biztosítóneve, uzletkotokod, betoltes, fobiztkod, osszeg, osszeg1, szam.
QString keptSummarySql(const db::Connection& conn, bool onlyCurrent);

}  // namespace kelvora::commission::import
