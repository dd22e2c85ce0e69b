#pragma once

// The broadcast messages of d_uzi as the login shows them: which ones a user has not read yet and
// the mark of the last one read (felhaszn.uzenetid).

#include "db/resultset.h"

#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora {

// The id of the last message the user (FKODJA) has read, 0 when none is marked. A felhaszn table
// without the column gets it through the schema's additions (ensureSchemaAtLogin), the user's mark
// 0; a login that may not add it is told that the administrator does.
QVariant lastReadMessage(db::Connection& conn, const QVariant& user);
// The id of the newest message; null when there is none.
QVariant newestMessage(db::Connection& messages);
// The messages after the given id, newest first.
db::ResultSet messagesAfter(db::Connection& messages, qlonglong after);
// Marks the message as the last one the user has read.
void markMessagesRead(db::Connection& conn, qlonglong last, const QVariant& user);

}  // namespace kelvora
