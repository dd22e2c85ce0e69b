#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// A database name as it may stand in a backup file's name and on pg_dump's command line: letters,
// digits, "_", "-" and "." only, not beginning with "-" or ".", at most 63 characters.
bool isValidDatabaseName(const QString& name);

// The folder of the backups made before a closing: installation setting 37's note when its value
// is 1 (a Windows path is read with its backslashes as separators; a relative one lies under the
// data folder), else the data folder's "Backups" folder.
QString backupFolder(db::Connection& conn);

// "kelvora_<database>_<yyyymmdd>_<hhmm>.bkp" in the folder; a name already taken gets a running
// suffix. Throws DbError for a database name that is not valid.
QString backupFilePath(const QString& folder, const QString& databaseName, const QDateTime& now);

// A full backup of the connection's database into the file, with the backend's own tool: SQLite's
// VACUUM INTO (a consistent copy of a live database), pg_dump in its custom format for PostgreSQL
// (the password reaches it through its environment, never its command line). The folder must exist.
// Throws DbError when the backup fails; no half-written file is left.
void backupDatabase(db::Connection& conn, const QString& filePath);

// The database name given at login, else the connection's own (an embedded file's base name).
QString loginDatabaseName(const db::Connection& conn);

}  // namespace kelvora::commission::closing
