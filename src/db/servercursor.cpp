#include "db/servercursor.h"

#include "db/dberror.h"
#include "db/drivererror.h"
#include "db/servercopy.h"

#include <libpq-fe.h>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <vector>

namespace kelvora::db {

namespace {

// The statement with its '?' placeholders numbered ($1, $2, ...), the quoted texts and names as
// they stand.
QByteArray numbered(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// A value's text and the type the server reads it as (0: from where it stands, as a quoted text
// the driver writes); false when it has no form here.
bool valueText(const QVariant& v, QByteArray& text, Oid& type) {
    if (v.isNull()) return false;
    switch (v.metaType().id()) {
        case QMetaType::QString:
            text = v.toString().toUtf8();
            type = 0;
            return true;
        case QMetaType::QDate:
            if (!v.toDate().isValid()) return false;
            text = v.toDate().toString(Qt::ISODate).toLatin1();
            type = 0;
            return true;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
            text = QByteArray::number(v.toLongLong());
            type = 20;  // int8
            return true;
        case QMetaType::Double:
            if (!qIsFinite(v.toDouble())) return false;
            text = QByteArray::number(v.toDouble(), 'g', 17);
            type = 701;  // float8
            return true;
        case QMetaType::Bool:
            text = v.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
            type = 16;  // bool
            return true;
        default:
            return false;
    }
}

}  // namespace

bool declareServerCursor(const QVariant& nativeHandle, const QString& name, const QString& sql,
                         const QVariantList& params) {
    if (!serverCopyHandle(nativeHandle)) return false;
    PGconn* conn = *static_cast<PGconn* const*>(nativeHandle.constData());
    std::vector<QByteArray> texts(params.size());
    std::vector<Oid> types(params.size());
    std::vector<const char*> values(params.size());
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (!valueText(params[i], texts[i], types[i])) return false;
        values[i] = texts[i].constData();
    }
    // The cursor is read for its first rows: the server's compiling of a costly statement's
    // expressions (JIT) would hold them back far longer than it saves on them, for the rest of
    // the transaction the cursor lives in.
    if (PQserverVersion(conn) >= 110000) PQclear(PQexec(conn, "SET LOCAL jit = off"));
    const QByteArray statement = QByteArrayLiteral("DECLARE ") + name.toUtf8() +
                                 QByteArrayLiteral(" NO SCROLL CURSOR FOR ") + numbered(sql);
    PGresult* result = PQexecParams(conn, statement.constData(), int(params.size()), types.data(),
                                    values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const QSqlError e(QString(), QString::fromUtf8(PQresultErrorMessage(result)),
                          QSqlError::StatementError, state ? QString::fromLatin1(state) : QString());
        PQclear(result);
        throw DbError(driverErrorDescription(Backend::PostgreSQL, e), e.nativeErrorCode());
    }
    PQclear(result);
    return true;
}

}  // namespace kelvora::db
