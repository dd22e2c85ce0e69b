#pragma once

#include <QString>

namespace kelvora::db {

// The check of a plain transaction's form (db/transaction.h says which form a store takes). The
// connection notes, for an outermost transaction that begin() opened, the first statement that read
// rows before the transaction's first write; a write after such a read decided from rows that the
// server does not keep for the transaction (PostgreSQL's READ COMMITTED lets another workstation
// change them meanwhile), and the connection reports it here. Transactions of
// beginSerializable() (db::repeatable) and beginWrite() (db::JobTransaction) are not checked: their
// reads hold.

// What a statement does to rows, as the check sees it: a read (SELECT, WITH ... SELECT, VALUES),
// a write (INSERT, UPDATE, DELETE, MERGE, COPY ... FROM, a WITH that writes) or a lock (LOCK TABLE,
// Connection::lockTable(); a read that locks the rows it reads, SELECT ... FOR UPDATE / FOR SHARE,
// Dialect::lockingRead(); an advisory lock), which counts as the transaction's first write; anything else (a
// setting, a savepoint, a table made) is none.
enum class RowAccess { None, Read, Write };
RowAccess rowAccess(const QString& sql);

// Strict: the write after a read fails with DbError before it runs (every test program switches
// it on, so that the suite fails wherever the form occurs). Otherwise (the program) it runs, the
// process counts it and warns once per statement text.
void setStrictTransactionForms(bool strict);
bool strictTransactionForms();

// How many writes after a read the process let through (not strict) since it began.
int readThenWriteCount();

// The internal fault's text: "Belső hiba: a tranzakció olvasás után ír, ..." naming both statements.
QString readThenWriteText(const QString& firstRead, const QString& write);

// Called by the connection at a plain transaction's write after a read: throws DbError in strict
// mode, else counts and warns.
void reportReadThenWrite(const QString& firstRead, const QString& write);

}  // namespace kelvora::db
