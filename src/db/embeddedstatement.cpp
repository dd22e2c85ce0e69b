#include "db/embeddedstatement.h"

#include "db/dberror.h"
#include "db/digits.h"
#include "db/drivererror.h"
#include "db/utf8text.h"

#include <sqlite3.h>
#include <QDate>
#include <QSqlError>
#include <memory>

namespace kelvora::db {

namespace {

// The driver's own idea of a null value: an empty value, a null text, an invalid day.
bool nullValue(const QVariant& v) {
    if (v.isNull()) return true;
    switch (v.metaType().id()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QDate:
            return !static_cast<const QDate*>(v.constData())->isValid();
        default:
            return false;
    }
}

int bindText(sqlite3_stmt* s, int at, const QString& text) {
    return sqlite3_bind_text16(s, at, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

// A text in the database's own encoding, from `room`, which outlives the statement's run: the
// database takes it as it stands. A text with a surrogate out of its pair goes as the driver sends
// it, so that the database writes it as it always has.
int bindHeldText(sqlite3_stmt* s, int at, const QString& text, std::string& room) {
    if (!utf8Into(text, room)) return bindText(s, at, text);
    return sqlite3_bind_text(s, at, room.data(), int(room.size()), SQLITE_STATIC);
}

// A day as the driver writes it, "yyyy-MM-dd" (its ISO text), straight from its digits into
// `text` (10 characters), which outlives the statement's run.
int bindDay(sqlite3_stmt* s, int at, const QDate& d, char (&text)[10]) {
    if (!isoDayText(d, text)) return bindText(s, at, d.toString(Qt::ISODate));
    return sqlite3_bind_text(s, at, text, 10, SQLITE_STATIC);
}

}  // namespace

EmbeddedStatement::EmbeddedStatement(const QVariant& nativeHandle, const QString& sql) {
    if (nativeHandle.isValid() && qstrcmp(nativeHandle.typeName(), "sqlite3*") == 0)
        db_ = *static_cast<sqlite3* const*>(nativeHandle.constData());
    if (!db_) throw DbError(QStringLiteral("A kapcsolat nincs megnyitva."));
    const int rc = sqlite3_prepare16_v2(db_, sql.utf16(), int(sql.size() * sizeof(QChar)), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(sqlite3_errcode(db_));
}

EmbeddedStatement::~EmbeddedStatement() {
    sqlite3_finalize(stmt_);
}

bool EmbeddedStatement::bindable(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::QByteArray:
        case QMetaType::QDateTime:
        case QMetaType::QTime:
            return nullValue(v);  // only their null values
        default:
            return true;
    }
}

void EmbeddedStatement::fail(int code) {
    // as the driver reports it: the result code and the database's message (read for its kind)
    const QString message = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db_)));
    const QSqlError e(QString(), message, QSqlError::StatementError, QString::number(code));
    if (stmt_) sqlite3_clear_bindings(stmt_);  // no text bound in place outlives the failed run
    throw DbError(driverErrorDescription(Backend::SQLite, e), e.nativeErrorCode());
}

void EmbeddedStatement::run(const QVariant* values, int count, QVariantList* firstColumn) {
    sqlite3_reset(stmt_);
    if (count != sqlite3_bind_parameter_count(stmt_))
        throw DbError(QStringLiteral("Az adatbázis-utasítás értékeinek száma nem egyezik."));
    // The days' texts, bound in place: the bindings are cleared before the texts go.
    struct DayText {
        char text[10];
    };
    std::unique_ptr<DayText[]> days;
    if (texts_.size() < std::size_t(count)) texts_.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const QVariant& v = values[i];
        const int at = i + 1;
        int rc = SQLITE_OK;
        if (nullValue(v)) {
            rc = sqlite3_bind_null(stmt_, at);
        } else {
            switch (v.metaType().id()) {
                case QMetaType::Int:
                case QMetaType::Bool:
                    rc = sqlite3_bind_int(stmt_, at, v.toInt());
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(stmt_, at, v.toDouble());
                    break;
                case QMetaType::UInt:
                case QMetaType::LongLong:
                    rc = sqlite3_bind_int64(stmt_, at, v.toLongLong());
                    break;
                case QMetaType::QString:
                    rc = bindHeldText(stmt_, at, *static_cast<const QString*>(v.constData()),
                                      texts_[std::size_t(i)]);
                    break;
                case QMetaType::QDate:
                    if (!days) days = std::make_unique<DayText[]>(std::size_t(count));
                    rc = bindDay(stmt_, at, *static_cast<const QDate*>(v.constData()), days[i].text);
                    break;
                default:
                    rc = bindText(stmt_, at, v.toString());
                    break;
            }
        }
        if (rc != SQLITE_OK) fail(sqlite3_errcode(db_));
    }
    for (;;) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            // the statement's own failure, as its reset reports it
            const int code = sqlite3_reset(stmt_);
            fail(code == SQLITE_OK ? rc : code);
        }
        if (!firstColumn) continue;
        switch (sqlite3_column_type(stmt_, 0)) {
            case SQLITE_INTEGER:
                firstColumn->append(qint64(sqlite3_column_int64(stmt_, 0)));
                break;
            case SQLITE_NULL:
                firstColumn->append(QVariant());
                break;
            case SQLITE_FLOAT:
                firstColumn->append(sqlite3_column_double(stmt_, 0));
                break;
            default:
                firstColumn->append(
                    QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(stmt_, 0)),
                                       sqlite3_column_bytes16(stmt_, 0) / 2));
                break;
        }
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

}  // namespace kelvora::db
