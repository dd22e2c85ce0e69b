#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

namespace db {
class Connection;
}

// What a clerk is told when the database's schema needs an update that the login may not make:
// the office's login role works with the rows only, and the administrator updates the schema with
// the set-up program.
QString administratorUpdateText();

// The schema's additions after a login (db::Schema::ensure). A change the login may not make fails
// with administratorUpdateText() and the server's cause. What the update leaves for an
// administrator to settle (rows that a new unique key forbids, kept until then) is shown as one
// warning, and the login goes on.
void ensureSchemaAtLogin(db::Connection& conn);
// The text of what a schema update left for an administrator to settle, one paragraph a notice.
QString schemaNoticesText(const QStringList& notices);

// Brings an existing database's schema up to the program's: the blocks of the update script that
// it has not run yet (the script file of the installation folder), the row-based update's rows
// still due (when setting 14 names their database), then the tables, columns and indexes the
// program adds after each login. Run by the set-up program as the database's owner.
// Throws kelvora::Error. Gives what the update left for the administrator to settle
// (db::Schema::ensure's notices).
QStringList updateExistingSchema(db::Connection& conn);

}  // namespace kelvora
