#pragma once

#include "db/dialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The program's clock (db/clock.h) inside the database: the server's clock stamps rows, unless a
// test stopped the program's clock, whose moment the stamps then carry on both backends.
//   embedded: COALESCE(kelvora_fixed_now(), the library's local time), the function registered on
//             every connection when it opens (null while the clock runs);
//   server:   the session setting kelvora.now (empty while the clock runs), else the transaction's
//             local time; the connection sets it before its next statement whenever it changed.
namespace kelvora::db {

// The present local date and time, to the second, in the column types the stamps always had
// (the embedded database's "yyyy-mm-dd hh:mm:ss" text, the server's timestamp).
QString sqlNow(Backend backend);
// Today's date (the embedded database's "yyyy-mm-dd" text, the server's date).
QString sqlToday(Backend backend);
// The present time less a number of days, in the form stored dates and times compare with (on the
// embedded database the ISO text Qt stores).
QString sqlNowLessDays(Backend backend, int days);

// Registers kelvora_fixed_now() on an embedded connection (the driver's native handle).
void registerSqliteClock(const QVariant& nativeHandle);

// Sets the server session's kelvora.now to `moment` ("yyyy-MM-dd HH:mm:ss", or empty for the
// server's own clock). False with the driver's error in `db` when the server refused it.
bool tellServerClock(const QSqlDatabase& db, const QString& moment, QSqlError* error);

}  // namespace kelvora::db
