#pragma once

// The backups of the administration: the current database into a folder the user chose, its move
// into the installation's target database, and every database of the server (the settings
// window's all-database backup). The work itself is db/databasebackup.h.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::admin {

// The folder backup of the day: the current database into the folder, "kelvora_{y}{m}{d}.bak" (a
// name already taken gets a running suffix). Gives the written file's path. Throws DbError.
QString folderBackup(db::Connection& conn, const QString& folder, const QDate& day);

// The target database of the move: installation setting 38's megj2, when the row exists.
std::optional<QString> moveTarget(db::Connection& conn);
// The move button's caption.
QString moveCaption(const QString& target);
// The question asked before the move.
QString moveQuestion(const QString& target);

// The installation setting whose note lists the databases the all-database backup passes over
// (names separated by ";" or ",", compared exactly).
inline constexpr int kBackupSkipSetting = 241;
QStringList backupSkipList(db::Connection& conn);

struct AllBackupsResult {
    QStringList written;  // the files written
    QStringList failed;   // the databases whose backup failed, with the reason
};
// Backs up every database beside the connection's (db::serverDatabases) but those on the skip list
// (and "tempdb") into the data folder's "Backups", each as
// "kelvora_{database}_{yyyymmdd}_{hhmm}.bkp" with the time of its own start; goes on past a failed
// one. `progress` hears each database's name before its backup.
AllBackupsResult backupAllDatabases(db::Connection& conn, const QStringList& skip,
                                    const std::function<QDateTime()>& now,
                                    const std::function<void(const QString&)>& progress);
// The closing message of the all-database backup.
QString allBackupsMessage(const AllBackupsResult& result);

}  // namespace kelvora::admin
