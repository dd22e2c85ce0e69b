/*
 * Chooses the place and name of a backup and writes the whole database into it. backupFolder gives
 * the folder and backupFilePath a free path in it, which backupDatabase then fills by the means of
 * the connection's backend. Failures come out as exceptions, so a caller that wants to go on
 * without a backup has to catch them. On PostgreSQL the dump runs in a separate process that logs
 * in by itself with the connection's own target.
 */
#include "commission/closing/databasebackup.h"

#include "common/rules/installationsettings.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace kelvora::commission::closing {

bool isValidDatabaseName(const QString& name) {
    // One first character and up to 62 more make the limit of 63. The pattern alone would accept
    // "a..b", so two points in a row are refused separately.
    static const QRegularExpression rx(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,62}$"));
    return rx.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

QString backupFolder(db::Connection& conn) {
    const InstallationSettings settings(conn);
    if (settings.isOn(37)) {
        QString folder = settings.note(37).trimmed();
        if (!folder.isEmpty()) {
            // Done before the path is tested, so that "D:\Mentes" is handled as "D:/Mentes".
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // A drive path of another machine ("D:/Mentes") is kept as it is: the backup then fails
            // and the closing asks whether to go on without one.
            if (QDir::isAbsolutePath(folder) || folder.contains(QLatin1Char(':')))
                return QDir::cleanPath(folder);
            return dataPath(settings.note(37).trimmed());
        }
    }
    const QString folder = dataPath(QStringLiteral("Backups"));
    // Just this default folder is made here. A folder named in the setting must exist already, or
    // backupDatabase refuses it.
    QDir().mkpath(folder);
    return folder;
}

QString backupFilePath(const QString& folder, const QString& databaseName, const QDateTime& now) {
    if (!isValidDatabaseName(databaseName))
        throw db::DbError(
            QStringLiteral("Az adatbázis neve nem használható a mentés fájlnevében: %1").arg(databaseName));
    const QString name = QStringLiteral("kelvora_%1_%2_%3.bkp")
                             .arg(databaseName, now.toString(QStringLiteral("yyyyMMdd")),
                                  now.toString(QStringLiteral("HHmm")));
    // The time in the name goes down to the minute (14:07 gives 1407), so a second backup within
    // the same minute needs the suffix.
    return uniqueFilePath(folder, name);
}

QString loginDatabaseName(const db::Connection& conn) {
    const QString login = munkamenet().AktAdatbazis.trimmed();
    if (!login.isEmpty()) return login;
    // For SQLite the database name is a file path: "/adat/iroda.db" gives "iroda". The result is
    // not checked here; backupFilePath does that.
    if (conn.backend() == db::Backend::SQLite) return QFileInfo(conn.databaseName()).completeBaseName();
    return conn.databaseName();
}

namespace {
void pgDump(db::Connection& conn, const QString& filePath) {
    const db::Connection::Target t = db::Connection::resolve(conn.connectionText());
    // This name comes from the connection text, not from the file name, so it needs its own check.
    // pg_dump reads a dbname containing "=" as a whole connection string, and the check rules that
    // character out.
    if (!isValidDatabaseName(t.database))
        throw db::DbError(QStringLiteral("Az adatbázis neve nem menthető: %1").arg(t.database));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!t.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), t.password);
    p.setProcessEnvironment(env);
    // With --no-password the tool fails instead of prompting, which matters because the wait below
    // has no time limit. The arguments go over as a list without a shell, so blanks in the path
    // need no quoting.
    const QStringList args{QStringLiteral("--format=custom"),
                           QStringLiteral("--no-password"),
                           QStringLiteral("--file=") + filePath,
                           QStringLiteral("--host=") + t.host,
                           QStringLiteral("--port=") + QString::number(t.port),
                           QStringLiteral("--username=") + t.user,
                           QStringLiteral("--dbname=") + t.database};
    p.start(QStringLiteral("pg_dump"), args);
    if (!p.waitForStarted(30000))
        throw db::DbError(QStringLiteral("A pg_dump nem indítható el (postgresql-client)."));
    p.closeWriteChannel();
    p.waitForFinished(-1);
    // The exit code means something only after a normal exit, so a crash is tested for as well.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QFile::remove(filePath);
        // The tool's own words may name the server and the user, never the password.
        const QString why = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        throw db::DbError(QStringLiteral("A pg_dump mentés nem sikerült: %1").arg(why.left(500)));
    }
}
}  // namespace

void backupDatabase(db::Connection& conn, const QString& filePath) {
    if (!QFileInfo(QFileInfo(filePath).absolutePath()).isDir())
        throw db::DbError(
            QStringLiteral("A mentés mappája nem létezik: %1").arg(QFileInfo(filePath).absolutePath()));
    // Keeps an earlier backup from being overwritten, and lets the clean-up after a failure remove
    // the file without touching an older one.
    if (QFileInfo::exists(filePath))
        throw db::DbError(QStringLiteral("A mentés fájlja már létezik: %1").arg(filePath));
    if (conn.backend() == db::Backend::PostgreSQL) {
        pgDump(conn, filePath);
        return;
    }
    try {
        // SQLite refuses VACUUM inside a transaction, so the connection must not have one open
        // here.
        conn.execute(QStringLiteral("VACUUM INTO ?"), {filePath});
    } catch (...) {
        QFile::remove(filePath);
        throw;
    }
}

}  // namespace kelvora::commission::closing
