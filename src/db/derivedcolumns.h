#pragma once

#include "db/dialect.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvora::db {

class Connection;

// A value of a row that an index holds in a form only the program computes: the folded text of a
// column, its Hungarian order key, its sound code, or the folded form of an expression over the
// row. The embedded file must stay readable and writable by the standard sqlite3 tool, so none of
// its indexes calls a function the program registers: there the value is a column of its own that
// the program writes beside the others, with an ordinary index. PostgreSQL holds the functions
// itself and indexes the expression; no column is added there.
//
// `expression` is the value's SQL over the row, each column written {COLUMN} (unquoted).
struct DerivedColumn {
    QString table;
    QString name;
    QString expression;
};

namespace derived {

// The suffixes of the columns derived from one column by hu_fold(), hu_order() and soundex().
inline constexpr char kFoldSuffix[] = "_fold";
inline constexpr char kOrderSuffix[] = "_order";
inline constexpr char kSoundexSuffix[] = "_soundex";

// Declares a derived column (once per table and name; the same name always means the same value).
void add(const DerivedColumn& column);
// Every derived column declared, in the order declared.
const QVector<DerivedColumn>& all();
// Whether a column of a table is one of its derived columns (a list that shows a table's own
// columns leaves these out).
bool isDerived(const QString& table, const QString& column);
// The derived column of that name, nullptr when none is declared.
const DerivedColumn* find(const QString& name);
// The name of the column derived from a column by one of the functions ("hu_fold", "hu_order",
// "soundex"): the column's name with the function's suffix.
QString nameOf(const QString& function, const QString& column);
// The derived column of one column by one of the functions ("hu_fold", "hu_order", "soundex"),
// declared on first use; its name is the column's with the function's suffix.
DerivedColumn ofColumn(const QString& table, const QString& function, const QString& column);

// The value as a statement reads it: the derived column on the embedded database, the expression
// on PostgreSQL (a folded text or order key compared by its characters' codes, as Dialect::fold).
// `alias` qualifies the columns ("" for none).
QString read(Backend backend, const QString& name, const QString& alias = {});

// The functions only the program registers on an embedded connection: no index, view, trigger,
// default or check of the embedded file may call them.
const QStringList& programFunctions();
// Whether an SQL text calls one of them.
bool callsProgramFunction(const QString& sql);

// The derived columns of a table that the embedded database creates, as its CREATE TABLE writes
// them ("NAME TEXT"): those of the table that its own `columns` do not name, in the order declared,
// the order in which ensureEmbedded() adds them to an older table, so that a new table and an
// upgraded one have the same columns. Nothing on PostgreSQL.
QStringList createdWith(Backend backend, const QString& table, const QStringList& columns);

// The embedded database's part of Schema::ensure(), run after the tables and columns exist:
// removes every index, view and trigger that calls a program function (an older database's folded
// indexes), adds the derived columns that are missing and fills them (every row when a column is
// new or the program's rule for the values changed, else the rows written since the last run,
// e.g. by the sqlite3 tool), and starts keeping them on this connection. The tables `created` in
// this run hold their derived columns from their CREATE TABLE (createdWith()); their rows (none,
// unless a row mend wrote some) are filled and their marks written without a statement per table.
void ensureEmbedded(Connection& conn, const QStringList& created = {});
// A derived column that a statement inserting rows can write itself: `function` ("hu_fold",
// "hu_order", "soundex") of the inserted column at `source`.
struct WrittenColumn {
    QString name;
    QString function;
    int source = 0;
};
// The derived columns of `table` on an embedded connection that are one function of one of the
// `columns` an INSERT writes (nothing on PostgreSQL, where the server computes them).
QVector<WrittenColumn> writtenWith(Connection& conn, const QString& table, const QStringList& columns);
// The value of `function` of an inserted value as the embedded database computes it; a null
// value where the program does not make it here (a null, a value other than a text), which the
// connection's triggers then write.
QVariant valueOf(const QString& function, const QVariant& source);

// Keeps the derived columns of the tables that exist on an embedded connection: temporary triggers
// (held by the connection, never by the file) write them whenever a row is inserted or one of the
// columns they come from changes, whichever statement does it, unless the row already holds their
// values. Called when a connection opens; a trigger the connection holds already as it should be
// is left as it is.
void keep(Connection& conn);

}  // namespace derived

}  // namespace kelvora::db
