#pragma once

// A cursor of the PostgreSQL server declared on the driver's own handle of the connection (the
// libpq connection QPSQL keeps), its statement's values bound as values: the driver runs a
// prepared statement by reading its whole result before it hands over the first row, while the
// rows of a cursor read forward ("FETCH ALL FROM name") come as the server makes them, and the
// server plans a cursor's statement for its first rows.

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kelvora::db {

// Declares the cursor `name` for `sql` in the open transaction, each '?' of the statement outside
// its quoted texts bound to the value of `params` in turn. False, with nothing sent, when a value
// has no form here (a null, a kind other than text, day, number or truth value); a refusal of the
// server throws DbError as the driver's failure would. The server compiles nothing of the
// statement ahead (no JIT) for the rest of the transaction.
bool declareServerCursor(const QVariant& nativeHandle, const QString& name, const QString& sql,
                         const QVariantList& params);

}  // namespace kelvora::db
