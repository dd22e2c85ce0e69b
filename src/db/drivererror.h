#pragma once

#include "db/dialect.h"

#include <QString>
#include <optional>

class QSqlError;
class QSqlQuery;

namespace kelvora::db {

class DbError;

// What the user is told of a failed statement: a Hungarian description by the kind of the
// failure (the server's SQLSTATE on PostgreSQL, the result code on the embedded database), never
// the driver's own English text, which may also repeat stored values. The native code is kept.
QString driverErrorDescription(Backend backend, const QSqlError& error);
// The same for a query run directly on the driver (a prepared statement of a bulk load).
QString driverErrorDescription(const QSqlQuery& query);
// The same from the native code alone (tests and the kinds table).
QString driverErrorDescription(Backend backend, const QString& nativeCode);

// What the database says when it refuses to store `text` in a text column of `length`
// characters, or nothing when it stores it: the server refuses a text with more characters than
// the column holds unless those beyond it are all spaces (it cuts them off); the embedded
// database keeps any text whole.
std::optional<QString> textRefusal(Backend backend, const QString& text, int length);

// Whether a failed statement was refused by a unique key (a primary key among them): another row
// holds the key it would store.
bool isUniqueRefusal(const DbError& failure);

// The description of a lost server session (the server restarted or the network dropped): the
// action's transaction went with the session, so it says that nothing was done and that the action
// is to be repeated.
QString lostConnectionText();

}  // namespace kelvora::db
