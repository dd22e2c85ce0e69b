#pragma once

// PostgreSQL's COPY ... FROM STDIN on the driver's own handle of the connection (the libpq
// connection QPSQL keeps): rows go to the server as lines of COPY's text form, one round trip for
// a whole batch, read by the server while they arrive. A refusal comes as the driver's failure
// would: the Hungarian text of the server's SQLSTATE, with the code.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace kelvora::db {

// Whether the handle (QSqlDriver::handle()) is a libpq connection.
bool serverCopyHandle(const QVariant& nativeHandle);

// Appends one value in COPY's text form for a column of the server's type `type` (as
// format_type names it), read by the same input function as the text the driver sends for it;
// false when there is no such form here (a fraction for a whole-number or text column, a null
// text that is not a null value, a time, any other kind): the caller then inserts those rows.
bool appendCopyValue(QByteArray& out, const QVariant& value, const QString& type);

// Runs the COPY statement `sql` with `data` (the rows' lines, each ended by a line break).
void runServerCopy(const QVariant& nativeHandle, const QString& sql, const QByteArray& data);

}  // namespace kelvora::db
