#include "db/servercopy.h"

#include "db/dberror.h"
#include "db/digits.h"
#include "db/drivererror.h"
#include "db/serverform.h"

#include <libpq-fe.h>
#include <QDate>
#include <QSqlError>
#include <QtEndian>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>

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

namespace {

enum class BinaryKind { None, Int2, Int4, Int8, Numeric, Float8, Date, Text };

BinaryKind binaryKindOf(const QString& type) {
    if (type == QLatin1String("integer")) return BinaryKind::Int4;
    if (type == QLatin1String("bigint")) return BinaryKind::Int8;
    if (type == QLatin1String("smallint")) return BinaryKind::Int2;
    if (type == QLatin1String("numeric")) return BinaryKind::Numeric;
    if (type == QLatin1String("double precision")) return BinaryKind::Float8;
    if (type == QLatin1String("date")) return BinaryKind::Date;
    if (type == QLatin1String("character varying") || type == QLatin1String("text")) return BinaryKind::Text;
    return BinaryKind::None;
}

template <typename T>
void appendBig(QByteArray& out, T v) {
    char bytes[sizeof(T)];
    qToBigEndian(v, bytes);
    out.append(bytes, sizeof(T));
}

void appendField(QByteArray& out, const char* bytes, qsizetype n) {
    appendBig<qint32>(out, qint32(n));
    out.append(bytes, n);
}

// A number's text as numeric_in reads it ("-12.50", "1e+20", "1.5e-05") in numeric's binary form:
// base-10000 digits with the weight of the first, the sign and the digits shown after the point
// (the text's own, which numeric_recv keeps: fewer would cut digits off). The column's scale is
// applied by the server to both forms alike. False for a text of another shape.
bool appendNumeric(QByteArray& out, const char* s, int n) {
    int i = 0;
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::string digits;
    int point = -1;
    for (; i < n && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            if (point >= 0) return false;
            point = int(digits.size());
        } else {
            digits += s[i];
        }
    }
    if (digits.empty()) return false;
    int exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && s[i] == '+') ++i;
        const auto r = std::from_chars(s + i, s + n, exponent);
        if (r.ec != std::errc() || r.ptr == s + i) return false;
        i = int(r.ptr - s);
    }
    if (i != n || exponent < -1000 || exponent > 1000) return false;
    // the value is 0.d1d2... times ten to `whole` (the digits before the point)
    int whole = (point < 0 ? int(digits.size()) : point) + exponent;
    const int scale = std::max(0, int(digits.size()) - whole);
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        appendBig<qint32>(out, 8);
        appendBig<qint16>(out, 0);  // no digits
        appendBig<qint16>(out, 0);
        appendBig<quint16>(out, 0x0000);
        appendBig<qint16>(out, qint16(scale));
        return true;
    }
    whole -= int(first);
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    // groups of four decimal digits, aligned on the point
    const int lead = ((4 - whole % 4) % 4 + 4) % 4;
    digits.insert(0, std::size_t(lead), '0');
    digits.append((4 - digits.size() % 4) % 4, '0');
    const int groups = int(digits.size() / 4);
    const int weight = (whole + lead) / 4 - 1;
    if (groups > 10000 || scale > 1000) return false;
    appendBig<qint32>(out, qint32(8 + 2 * groups));
    appendBig<qint16>(out, qint16(groups));
    appendBig<qint16>(out, qint16(weight));
    appendBig<quint16>(out, negative ? 0x4000 : 0x0000);
    appendBig<qint16>(out, qint16(scale));
    for (int g = 0; g < groups; ++g) {
        const char* d = digits.data() + 4 * g;
        appendBig<qint16>(
            out, qint16((d[0] - '0') * 1000 + (d[1] - '0') * 100 + (d[2] - '0') * 10 + (d[3] - '0')));
    }
    return true;
}

}  // namespace

bool binaryCopyType(const QString& type) {
    return binaryKindOf(type) != BinaryKind::None;
}

QByteArray binaryCopyHeader() {
    QByteArray h("PGCOPY\n\377\r\n\0", 11);
    appendBig<qint32>(h, 0);  // flags: no row ids
    appendBig<qint32>(h, 0);  // no header extension
    return h;
}

void appendBinaryCopyEnd(QByteArray& out) {
    appendBig<qint16>(out, -1);
}

bool appendBinaryCopyValue(QByteArray& out, const QVariant& v, const QString& type) {
    const BinaryKind kind = binaryKindOf(type);
    if (kind == BinaryKind::None) return false;
    const ServerForm f = serverFormOf(v, type);
    switch (f.kind) {
        case ServerForm::Null:
            appendBig<qint32>(out, -1);
            return true;
        case ServerForm::Unwritable:
            return false;
        case ServerForm::Text:
            if (kind != BinaryKind::Text) return false;  // read by the column's input function
            {
                const QByteArray utf8 = f.text->toUtf8();
                appendField(out, utf8.constData(), utf8.size());
            }
            return true;
        case ServerForm::Day: {
            char text[10];
            if (!isoDayText(f.day, text)) return false;
            if (kind == BinaryKind::Text) {
                appendField(out, text, 10);
                return true;
            }
            if (kind != BinaryKind::Date) return false;
            appendBig<qint32>(out, 4);
            appendBig<qint32>(out, qint32(f.day.toJulianDay() - QDate(2000, 1, 1).toJulianDay()));
            return true;
        }
        case ServerForm::Digits:
            break;
    }
    const char* const d = f.digits;
    switch (kind) {
        case BinaryKind::Text:
            appendField(out, d, f.length);
            return true;
        case BinaryKind::Numeric:
            return appendNumeric(out, d, f.length);
        case BinaryKind::Float8: {
            double x = 0;
            const auto r = std::from_chars(d, d + f.length, x);
            if (r.ec != std::errc() || r.ptr != d + f.length || !std::isfinite(x)) return false;
            appendBig<qint32>(out, 8);
            appendBig<quint64>(out, std::bit_cast<quint64>(x));
            return true;
        }
        case BinaryKind::Int2:
        case BinaryKind::Int4:
        case BinaryKind::Int8: {
            qint64 x = 0;
            const auto r = std::from_chars(d, d + f.length, x);
            if (r.ec != std::errc() || r.ptr != d + f.length) return false;
            if (kind == BinaryKind::Int2) {
                if (x < -32768 || x > 32767) return false;
                appendBig<qint32>(out, 2);
                appendBig<qint16>(out, qint16(x));
            } else if (kind == BinaryKind::Int4) {
                if (x < INT32_MIN || x > INT32_MAX) return false;
                appendBig<qint32>(out, 4);
                appendBig<qint32>(out, qint32(x));
            } else {
                appendBig<qint32>(out, 8);
                appendBig<qint64>(out, x);
            }
            return true;
        }
        default:
            return false;
    }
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

ServerCopyStream::ServerCopyStream(const QVariant& nativeHandle, const QString& sql, bool* busy,
                                   bool binary) {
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
    binary_ = binary;
    if (busy_) *busy_ = true;
    if (binary_) send(binaryCopyHeader());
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
    if (binary_ && !broken_) {
        QByteArray end;
        appendBinaryCopyEnd(end);
        broken_ = PQputCopyData(conn, end.constData(), int(end.size())) != 1;
    }
    PQputCopyEnd(conn, broken_ ? "a sorok küldése megszakadt" : nullptr);
    readCopyResults(conn);
}

}  // namespace kelvora::db
