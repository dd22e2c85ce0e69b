#pragma once

// The arrears items: the handling statuses, the stored procedures that add and list items, the
// window's list query, the handling's store, the deletion of a wrongly loaded list and the rule of
// the reporting deadline.

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace kelvora::db {
class Connection;
class RowCursor;
}  // namespace kelvora::db

namespace kelvora::insurerlists {

// The eight handling statuses, code equal to position.
const QStringList& handlingStatusCaptions();

// d_intervencio_insert (17 named parameters: the ten field pointers, then Betoltve, Kinyomtatva,
// ElintezesStatusz, ElintezesDatum, KiIntezte, FoBiztKod_rsz, BeszamolasiHI): adds one item.
// D_InterLista (2 by position): 0 the items in status 0; -1 and a contract key the items of that
// contract, found by its policy number. Columns: id, bktv, ktvszam, ugnev, hatralek, betoltve,
// nemfiznapok, dijhatralek, elintezesstatusz, elintezesdatum.
void registerArrearsProcedures();
QStringList arrearsInsertParameters();

// The window's list: the standard refill (100 rows, the deadline against the present moment) or
// the filter button's (300 rows, the deadline against the deadline box, and the insurer); each
// item with its version, which its handling is stored over.
struct ArrearsFilter {
    int status = -1;         // -1: every status
    bool passedToo = false;  // "Lejártak is"
    QVariant agent;          // UKKOD of the contract's first agent; null or empty: any
    bool filterButton = false;
    QDate deadlineFrom;   // filter button: the deadline box's date
    QString insurerCode;  // filter button: the chosen insurer; empty: any
};
int arrearsListLimit(bool filterButton);
db::ResultSet arrearsList(db::Connection& conn, const ArrearsFilter& filter);
// The same rows as they are read, for the grid that shows its first screen before the rest.
std::shared_ptr<db::RowCursor> arrearsListRows(db::Connection& conn, const ArrearsFilter& filter);
// The grid's fourteen fields, in column order.
const QStringList& arrearsGridFields();

// The main insurers with an arrears profile: name, short code; ordered by name.
db::ResultSet insurersWithArrearsProfiles(db::Connection& conn);
// The profile row of the insurer: its fourteen columns' texts, with the row's version; nothing when
// it has none.
std::optional<db::Versioned<QStringList>> readArrearsProfile(db::Connection& conn,
                                                             const QString& insurerCode);
// How a refusal names the insurer's profile.
QString arrearsProfileRecord(const QString& insurerCode);
// Writes the fourteen boxes into the profile row of that insurer over the version it was read at;
// the version it leaves (-1: no insurer chosen, nothing written). When another workstation stored
// the profile since, db::RowChanged and nothing is stored.
qint64 saveArrearsProfile(db::Connection& conn, const QString& insurerCode,
                          const db::Versioned<QStringList>& boxes);

// The status-0 items of the insurer: how many, and their deletion (the count deleted).
int deletableItems(db::Connection& conn, const QString& insurerCode);
int deleteLoadedItems(db::Connection& conn, const QString& insurerCode);

// The handling of one item, stored over the version the list read it at: the message that refuses
// it, or nothing when it was stored. When another workstation stored the item since,
// db::RowChanged and nothing is stored.
struct Handling {
    QVariant id;
    QVariant agent;   // UKKOD; null: none chosen
    QString date;     // "yyyy.mm.dd"
    int status = -1;  // -1: none chosen
    QString policy;   // the item's policy number as listed, for the refusal's text
};
std::optional<QString> storeHandling(db::Connection& conn, const db::Versioned<Handling>& handling);

// The agents whose name (byName) or visible code begins with the text, letter case aside, ordered
// by it; only the active ones when `activeOnly`. Columns UKKOD, ÜkKódRégi, UKNEV, UKTITULUS.
db::ResultSet agentSearch(db::Connection& conn, const QString& text, bool byName, bool activeOnly);

// The reporting deadline's rule: from today + 5 to today + 30 days; the message that refuses it.
std::optional<QString> deadlineProblem(const QDate& deadline, const QDate& today);

}  // namespace kelvora::insurerlists
