#pragma once

// Full backups of a database with its backend's own tool, and the move of a database into another
// one: SQLite copies the file's pages with the library's online backup, PostgreSQL dumps with
// pg_dump in its custom format and restores with pg_restore (postgresql-client). Passwords reach the
// tools through their environment, never their command lines. Used by the period closing and by the
// administration's backups.

#include "db/connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kelvora::db {

// A database name as it may stand in a backup file's name and on the tools' command lines: letters,
// digits, "_", "-" and "." only, not beginning with "-" or ".", at most 63 characters.
bool isValidDatabaseName(const QString& name);

// The folder of the backups made before a closing: the note of installation setting 37 when that
// setting is on (a Windows path is read with its backslashes as separators; a relative one lies under
// the data folder), else the data folder's "Backups" folder (created).
QString backupFolder(bool settingOn, const QString& settingNote);
// The data folder's "Backups" folder (created).
QString dataBackupFolder();

// "kelvora_<database>_<yyyymmdd>_<hhmm>.bkp" in the folder; a name already taken gets a running
// suffix. Throws DbError for a database name that is not valid.
QString backupFilePath(const QString& folder, const QString& databaseName, const QDateTime& now);
// The folder backup's file name of a day: "kelvora_", the year, the month and the day without
// leading zeros, ".bak" (5 March 2026: "kelvora_202635.bak").
QString folderBackupFileName(const QDate& day);
// That name in the folder; a name already taken gets a running suffix.
QString folderBackupFilePath(const QString& folder, const QDate& day);

// A full backup of the connection's database into the file. The folder must exist and the file
// must not. Throws DbError when the backup fails; no half-written file is left.
void backupDatabase(Connection& conn, const QString& filePath);
// The same for a database reached by a connection text (another database of the same server, an
// embedded file of the data folder).
void backupDatabaseAt(const QString& connectionText, const QString& filePath);

// The connection text of another database beside the one given (same server and login), for the
// embedded backend the file of that name in the data folder. Throws DbError for an invalid name.
QString siblingConnectionText(const QString& connectionText, const QString& databaseName);

// The databases beside the connection's: PostgreSQL every database of the server that is not a
// template and that the login may connect to, by name; SQLite the embedded databases of the data
// folder (their names without ".sqlite"), by name.
QStringList serverDatabases(Connection& conn);

// Copies the connection's database into the database named `target` (same server; an embedded
// database of the data folder), replacing what it held. The target is whole before or after:
// PostgreSQL restores a fresh dump in one transaction (the target must exist), SQLite writes the
// new file under a temporary name and renames it over the target when complete. Refuses the
// connection's own database and an invalid name. Throws DbError.
void moveDatabase(Connection& conn, const QString& target);

// The database name given at login, else the connection's own (an embedded file's base name).
QString backupDatabaseName(const Connection& conn, const QString& loginName);

}  // namespace kelvora::db
