#pragma once

// The upkeep of the loaded in-force rows: the rows per main insurer, an insurer's first rows, the
// whole table, the three deletions and the statement console.

#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <memory>

namespace kelvora::db {
class Connection;
class RowCursor;
}  // namespace kelvora::db

namespace kelvora::insurerlists {

// Each main insurer's name (fobiztkod) and its number of rows (menny), by name.
db::ResultSet insurerRowCounts(db::Connection& conn);
// The first 1000 rows of the main insurer of that name, by policy number.
db::ResultSet insurerRows(db::Connection& conn, const QString& insurerName);
db::ResultSet wholeInForceTable(db::Connection& conn);
// The same rows as they are read, for the grid that shows its first screen before the rest.
std::shared_ptr<db::RowCursor> wholeInForceTableRows(db::Connection& conn);

int deleteAllInForceRows(db::Connection& conn);
int deleteInsurerInForceRows(db::Connection& conn, int insurer);
// The rows cancelled before the day (rows without a cancellation date stay).
int deleteCancelledBefore(db::Connection& conn, const QDate& day);

// The console: a statement typed by a holder of the console's right. Only statements on the
// in-force table are run: one statement, beginning with SELECT, UPDATE, DELETE or INSERT, naming no
// other table of the program and no system object. A query gives its rows; anything else its
// count of rows changed (in the result's field "sorok"). Throws with the reason when refused.
db::ResultSet runConsoleStatement(db::Connection& conn, const QString& statement);
// The reason a typed statement is refused; empty when it may run.
QString consoleRefusal(const QString& statement);

}  // namespace kelvora::insurerlists
