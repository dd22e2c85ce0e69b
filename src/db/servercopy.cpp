#include "db/servercopy.h"

#include "db/dberror.h"
#include "db/drivererror.h"

#include <libpq-fe.h>
#include <QDate>
#include <QSqlError>
#include <charconv>
#include <cmath>

namespace kelvora::db {

namespace {

bool isFractionType(const QString& type) {
    return type == QLatin1String("double precision") || type == QLatin1String("real") ||
           type == QLatin1String("numeric");
}

template <typename T>
bool appendNumber(QByteArray& out, T value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    if (r.ec != std::errc()) return false;
    out.append(buf, r.ptr - buf);
    return true;
}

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

// The failure of a result as the driver reports a statement's: the server's message and SQLSTATE.
[[noreturn]] void fail(PGconn* conn, const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    const QSqlError e(QString(), message, QSqlError::StatementError,
                      state ? QString::fromLatin1(state) : QString());
    throw DbError(driverErrorDescription(Backend::PostgreSQL, e), e.nativeErrorCode());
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
    if (v.isNull()) {
        out.append("\\N", 2);
        return true;
    }
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return appendNumber(out, v.toLongLong());
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
            return appendNumber(out, v.toULongLong());
        case QMetaType::Double: {
            const double d = v.toDouble();
            if (!isFractionType(type) || !std::isfinite(d)) return false;
            // any digits that give the same double read back as it; other kinds read the driver's digits
            if (type == QLatin1String("double precision")) return appendNumber(out, d);
            out.append(v.toString().toLatin1());
            return true;
        }
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            if (!d.isValid() || d.year() < 1 || d.year() > 9999) return false;
            out.append(d.toString(Qt::ISODate).toLatin1());
            return true;
        }
        case QMetaType::QString: {
            const QString* s = static_cast<const QString*>(v.constData());
            if (s->isNull()) return false;
            appendText(out, *s);
            return true;
        }
        default:
            return false;
    }
}

void runServerCopy(const QVariant& nativeHandle, const QString& sql, const QByteArray& data) {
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
    // In blocking mode the data is written out whole; the server reads it while it comes.
    constexpr qsizetype kPiece = 1 << 20;
    bool sent = true;
    for (qsizetype at = 0; at < data.size() && sent; at += kPiece)
        sent = PQputCopyData(conn, data.constData() + at, int(std::min(kPiece, data.size() - at))) == 1;
    PQputCopyEnd(conn, sent ? nullptr : "a sorok küldése megszakadt");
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

}  // namespace kelvora::db
