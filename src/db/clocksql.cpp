#include "db/clocksql.h"

#include "db/clock.h"

#include <sqlite3.h>
#include <QSqlError>
#include <QSqlQuery>

namespace kelvora::db {

namespace {
// Called for every row a statement stamps: the running clock costs one atomic read.
void fixedNowFunc(sqlite3_context* ctx, int, sqlite3_value**) {
    const clock::FixedState fixed = clock::isFixed() ? clock::fixedState() : clock::FixedState();
    if (fixed.moment.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray text = fixed.moment.toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}
}  // namespace

QString sqlNow(Backend backend) {
    // the embedded library's 'now' is the same for the whole of one statement, as the server's
    // LOCALTIMESTAMP is for the whole transaction; on the embedded database a stamp has the text
    // form of a bound date and time ("2014-08-05T10:00:00.000"), so the two compare as times
    return backend == Backend::PostgreSQL
               ? QStringLiteral(
                     "COALESCE(CAST(NULLIF(current_setting('kelvora.now', true), '') AS "
                     "TIMESTAMP(0)), LOCALTIMESTAMP(0))")
               : QStringLiteral(
                     "COALESCE(kelvora_fixed_now(), strftime('%Y-%m-%dT%H:%M:%S.000', 'now', 'localtime'))");
}

QString sqlToday(Backend backend) {
    return backend == Backend::PostgreSQL ? QStringLiteral("CAST(%1 AS DATE)").arg(sqlNow(backend))
                                          : QStringLiteral("date(%1)").arg(sqlNow(backend));
}

QString sqlNowLessDays(Backend backend, int days) {
    return backend == Backend::PostgreSQL
               ? QStringLiteral("(%1 - %2 * INTERVAL '1 day')").arg(sqlNow(backend)).arg(days)
               : QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S.000', %1, '-%2 days')")
                     .arg(sqlNow(backend))
                     .arg(days);
}

void registerSqliteClock(const QVariant& nativeHandle) {
    if (!nativeHandle.isValid() || qstrcmp(nativeHandle.typeName(), "sqlite3*") != 0) return;
    sqlite3* h = *static_cast<sqlite3* const*>(nativeHandle.constData());
    if (!h) return;
    sqlite3_create_function_v2(h, "kelvora_fixed_now", 0, SQLITE_UTF8, nullptr, fixedNowFunc, nullptr,
                               nullptr, nullptr);
}

bool tellServerClock(const QSqlDatabase& db, const QString& moment, QSqlError* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.prepare(QStringLiteral("SELECT set_config('kelvora.now', ?, false)"))) {
        q.addBindValue(moment);
        if (q.exec()) return true;
    }
    if (error) *error = q.lastError();
    return false;
}

}  // namespace kelvora::db
