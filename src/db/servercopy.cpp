#include "db/servercopy.h"

#include "db/dberror.h"
#include "db/digits.h"
#include "db/drivererror.h"
#include "db/serverform.h"

#include <libpq-fe.h>
#include <QDate>
#include <QSqlError>
#include <charconv>
#include <cmath>

namespace kelvora::db {

namespace {

// A text in UTF-8 with COPY's escapes: the backslash and the characters that end a field or a line.
void appendText(QByteArray& out, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    for (const char c : utf8) {
        switch (c) {
            case '\\':
                out.append("\\\\", 2);
                break;
            case '\t':
                out.append("\\t", 2);
                break;
            case '\n':
                out.append("\\n", 2);
                break;
            case '\r':
                out.append("\\r", 2);
                break;
            default:
                out.append(c);
        }
    }
}

PGconn* connectionOf(const QVariant& handle) {
    if (!serverCopyHandle(handle)) return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

// The line of the rows the server names in its report's context ("COPY t, line 12, column c: ..."):
// the first number after the table's name; 0 when there is none.
qint64 copyLineOf(const PGresult* result) {
    const char* context = result ? PQresultErrorField(result, PG_DIAG_CONTEXT) : nullptr;
    if (!context) return 0;
    const QString text = QString::fromUtf8(context);
    const qsizetype at = text.indexOf(QLatin1String("COPY "));
    if (at < 0) return 0;
    const qsizetype comma = text.indexOf(QLatin1Char(','), at);
    if (comma < 0) return 0;
    qsizetype i = comma;
    while (i < text.size() && !text[i].isDigit()) ++i;
    qint64 line = 0;
    while (i < text.size() && text[i].isDigit()) line = line * 10 + text[i++].digitValue();
    return line;
}

// The failure of a result as the driver reports a statement's: the server's message and SQLSTATE,
// with the line of the rows it names.
[[noreturn]] void fail(PGconn* conn, const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    const QSqlError e(QString(), message, QSqlError::StatementError,
                      state ? QString::fromLatin1(state) : QString());
    throw CopyRefused(driverErrorDescription(Backend::PostgreSQL, e), e.nativeErrorCode(),
                      copyLineOf(result));
}

// Reads the results of an ended COPY; throws the first failure among them.
void readCopyResults(PGconn* conn) {
    PGresult* last = nullptr;
    bool failed = false;
    while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && !failed) {
            failed = true;
            if (last) PQclear(last);
            last = r;
            continue;
        }
        if (failed) {
            PQclear(r);
            continue;
        }
        if (last) PQclear(last);
        last = r;
    }
    if (failed) {
        try {
            fail(conn, last);
        } catch (...) {
            PQclear(last);
            throw;
        }
    }
    if (last) PQclear(last);
}

}  // namespace

bool serverCopyHandle(const QVariant& nativeHandle) {
    // the driver registers the handle under libpq's struct name (PGconn is its typedef)
    if (!nativeHandle.isValid()) return false;
    const char* name = nativeHandle.typeName();
    if (qstrcmp(name, "pg_conn*") != 0 && qstrcmp(name, "PGconn*") != 0) return false;
    return *static_cast<PGconn* const*>(nativeHandle.constData()) != nullptr;
}

bool appendCopyValue(QByteArray& out, const QVariant& v, const QString& type) {
    const ServerForm f = serverFormOf(v, type);
    switch (f.kind) {
        case ServerForm::Null:
            out.append("\\N", 2);
            return true;
        case ServerForm::Digits:
            out.append(f.digits, f.length);
            return true;
        case ServerForm::Day: {
            char text[10];
            if (!isoDayText(f.day, text)) return false;
            out.append(text, 10);
            return true;
        }
        case ServerForm::Text:
            appendText(out, *f.text);
            return true;
        case ServerForm::Unwritable:
            break;
    }
    return false;
}

void runServerCopy(const QVariant& nativeHandle, const QString& sql, const QByteArray& data) {
    try {
        ServerCopyStream stream(nativeHandle, sql);
        stream.send(data);
        stream.finish();
    } catch (const CopyRefused& e) {
        throw DbError(e.description(), e.nativeCode());  // a statement's failure, as the driver's
    }
}

ServerCopyStream::ServerCopyStream(const QVariant& nativeHandle, const QString& sql, bool* busy) {
    PGconn* conn = connectionOf(nativeHandle);
    if (!conn) throw DbError(QStringLiteral("A kapcsolat nem PostgreSQL-kapcsolat."));
    PGresult* started = PQexec(conn, sql.toUtf8().constData());
    if (PQresultStatus(started) != PGRES_COPY_IN) {
        // a result that is no failure here (any other) would leave the session in a state of its own
        if (PQresultStatus(started) == PGRES_FATAL_ERROR || PQresultStatus(started) == PGRES_NONFATAL_ERROR) {
            try {
                fail(conn, started);
            } catch (...) {
                PQclear(started);
                throw;
            }
        }
        PQclear(started);
        throw DbError(QStringLiteral("A szerver nem fogadta a sorokat."));
    }
    PQclear(started);
    conn_ = conn;
    open_ = true;
    busy_ = busy;
    if (busy_) *busy_ = true;
}

ServerCopyStream::~ServerCopyStream() {
    if (!open_) return;
    if (busy_) *busy_ = false;
    PGconn* conn = static_cast<PGconn*>(conn_);
    PQputCopyEnd(conn, "a sorok küldése megszakadt");
    while (PGresult* r = PQgetResult(conn)) PQclear(r);
}

void ServerCopyStream::send(const QByteArray& data) {
    if (!open_ || broken_) return;
    // In blocking mode the data is written out whole; the server reads it while it comes, and a
    // server still busy with the earlier lines holds the sender back only once its buffers are full.
    constexpr qsizetype kPiece = 1 << 20;
    PGconn* conn = static_cast<PGconn*>(conn_);
    for (qsizetype at = 0; at < data.size() && !broken_; at += kPiece)
        broken_ = PQputCopyData(conn, data.constData() + at, int(std::min(kPiece, data.size() - at))) != 1;
}

void ServerCopyStream::finish() {
    if (!open_) return;
    open_ = false;
    if (busy_) *busy_ = false;
    PGconn* conn = static_cast<PGconn*>(conn_);
    PQputCopyEnd(conn, broken_ ? "a sorok küldése megszakadt" : nullptr);
    readCopyResults(conn);
}

}  // namespace kelvora::db
