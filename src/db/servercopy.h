#pragma once

// PostgreSQL's COPY ... FROM STDIN on the driver's own handle of the connection (the libpq
// connection QPSQL keeps): rows go to the server as lines of COPY's text form, one round trip for
// a whole batch, read by the server while they arrive. A refusal comes as the driver's failure
// would: the Hungarian text of the server's SQLSTATE, with the code.

#include "db/dberror.h"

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

// Whether a column of the server's type `type` takes its values in COPY's binary form here: the
// whole numbers, numeric, double precision, date and the texts.
bool binaryCopyType(const QString& type);

// The start of COPY's binary form (its signature, flags and header extension) and its end.
QByteArray binaryCopyHeader();
void appendBinaryCopyEnd(QByteArray& out);

// Appends one field in COPY's binary form (its length, then its bytes) for a column of the
// server's type `type` (binaryCopyType()): the value the server's input function makes of the text
// appendCopyValue() writes, so that both forms store the same. False when there is no such field
// here (a text for a number or a date, a whole number beyond the column's range, any value without
// a text form): the caller then sends the rows in COPY's text form or inserts them.
bool appendBinaryCopyValue(QByteArray& out, const QVariant& value, const QString& type);

// Runs the COPY statement `sql` with `data` (the rows' lines, each ended by a line break).
void runServerCopy(const QVariant& nativeHandle, const QString& sql, const QByteArray& data);

// The server's refusal of a COPY's rows: the driver's text of it, and the line of the rows sent
// (from 1) the server was storing when it refused, 0 when its report names none.
class CopyRefused : public DbError {
  public:
    CopyRefused(const QString& description, const QString& code, qint64 line)
        : DbError(description, code), line(line) {}
    qint64 line = 0;
};

// A COPY ... FROM STDIN kept open while its rows are made: each piece of lines goes to the server
// as it comes, and the server stores them while the next ones are made; its answer is read once,
// at the end. No other statement can run on the connection while the stream is open.
class ServerCopyStream {
  public:
    // Starts the COPY statement `sql`; throws the server's refusal. `busy`, when given, is true
    // while the stream is open. With `binary` the statement takes COPY's binary form, whose header
    // and end the stream sends itself: each send() then carries whole rows of that form.
    ServerCopyStream(const QVariant& nativeHandle, const QString& sql, bool* busy = nullptr,
                     bool binary = false);
    // A stream still open is abandoned: the server stores none of its rows.
    ~ServerCopyStream();
    ServerCopyStream(const ServerCopyStream&) = delete;
    ServerCopyStream& operator=(const ServerCopyStream&) = delete;

    // Sends lines of rows, each ended by a line break.
    void send(const QByteArray& data);
    // Ends the rows and reads the server's answer: throws CopyRefused when it refused them.
    void finish();
    bool open() const { return open_; }
    bool binary() const { return binary_; }

  private:
    void* conn_ = nullptr;
    bool open_ = false;
    bool broken_ = false;  // a piece could not be sent
    bool binary_ = false;
    bool* busy_ = nullptr;
};

}  // namespace kelvora::db
