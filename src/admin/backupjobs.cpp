/*
 * Does the administration's backup work without any window: it chooses the files' paths, reads its
 * installation settings and builds the texts shown to the user, and leaves the copying to the db
 * layer. A single folder backup lets its error out to the caller, while the run over the server's
 * databases gathers each Error for the closing message.
 */
#include "admin/backupjobs.h"

#include "common/rules/installationsettings.h"
#include "db/connection.h"
#include "db/databasebackup.h"
#include "db/error.h"

#include <QDir>
#include <QRegularExpression>

namespace kelvora::admin {

QString folderBackup(db::Connection& conn, const QString& folder, const QDate& day) {
    // The path is settled before the backup, so the caller gets the very name that was written, a
    // running suffix included.
    const QString file = db::folderBackupFilePath(folder, day);
    db::backupDatabase(conn, file);
    return file;
}

std::optional<QString> moveTarget(db::Connection& conn) {
    const std::optional<InstallationSetting> row = InstallationSettings(conn).row(38);
    if (!row) return std::nullopt;
    return row->note2.trimmed();
}

QString moveCaption(const QString& target) {
    return QStringLiteral("Adatbázis áttétele a ") + target + QStringLiteral(" adatbázisba.");
}

QString moveQuestion(const QString& target) {
    return QStringLiteral(
               "Az aktuális adatbázis a(z) %1 adatbázisba kerül, annak mostani tartalma helyére.\n"
               "Indulhat az áttétel?")
        .arg(target);
}

QStringList backupSkipList(db::Connection& conn) {
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList out;
    // Blank pieces are dropped and names trimmed: "a; b,,c" gives a, b and c.
    for (const QString& name : InstallationSettings(conn).note(kBackupSkipSetting).split(separators))
        if (!name.trimmed().isEmpty()) out << name.trimmed();
    return out;
}

AllBackupsResult backupAllDatabases(db::Connection& conn, const QStringList& skip,
                                    const std::function<QDateTime()>& now,
                                    const std::function<void(const QString&)>& progress) {
    AllBackupsResult result;
    const QString folder = db::dataBackupFolder();
    for (const QString& name : db::serverDatabases(conn)) {
        // Stands before the skip test, so the name of a database passed over is heard too.
        if (progress) progress(name);
        if (name == QLatin1String("tempdb") || skip.contains(name)) continue;
        // The try is inside the loop, so an Error costs only its own database's file; an exception
        // of another kind ends the run.
        try {
            const QString file = db::backupFilePath(folder, name, now());
            db::backupDatabaseAt(db::siblingConnectionText(conn.connectionText(), name), file);
            result.written << file;
        } catch (const Error& e) {
            result.failed << QStringLiteral("%1: %2").arg(name, e.description());
        }
    }
    return result;
}

QString allBackupsMessage(const AllBackupsResult& result) {
    // The failed list alone decides the text; the written files are not counted.
    if (result.failed.isEmpty()) return QStringLiteral("Az adatbázisok mentése megtörtént.");
    return QStringLiteral("Az alábbi adatbázisok mentése nem sikerült:\n") +
           result.failed.join(QLatin1Char('\n'));
}

}  // namespace kelvora::admin
