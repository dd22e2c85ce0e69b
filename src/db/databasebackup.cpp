#include "db/databasebackup.h"

#include "db/connectiontext.h"
#include "db/dberror.h"
#include "db/paths.h"
#include "db/privatefiles.h"

#include <sqlite3.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace kelvora::db {

bool isValidDatabaseName(const QString& name) {
    static const QRegularExpression rx(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,62}$"));
    return rx.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

QString dataBackupFolder() {
    const QString folder = dataPath(QStringLiteral("Backups"));
    makePrivateFolder(folder);
    return folder;
}

QString backupFolder(bool settingOn, const QString& settingNote) {
    if (settingOn) {
        QString folder = settingNote.trimmed();
        if (!folder.isEmpty()) {
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // A drive path of another machine ("D:/Mentes") is kept as it is: the backup then fails
            // and the closing asks whether to go on without one.
            if (QDir::isAbsolutePath(folder) || folder.contains(QLatin1Char(':')))
                return QDir::cleanPath(folder);
            return dataPath(settingNote.trimmed());
        }
    }
    return dataBackupFolder();
}

QString backupFilePath(const QString& folder, const QString& databaseName, const QDateTime& now) {
    if (!isValidDatabaseName(databaseName))
        throw DbError(
            QStringLiteral("Az adatbázis neve nem használható a mentés fájlnevében: %1").arg(databaseName));
    const QString name = QStringLiteral("kelvora_%1_%2_%3.bkp")
                             .arg(databaseName, now.toString(QStringLiteral("yyyyMMdd")),
                                  now.toString(QStringLiteral("HHmm")));
    return uniqueFilePath(folder, name);
}

QString folderBackupFileName(const QDate& day) {
    return QStringLiteral("kelvora_%1%2%3.bak").arg(day.year()).arg(day.month()).arg(day.day());
}

QString folderBackupFilePath(const QString& folder, const QDate& day) {
    return uniqueFilePath(folder, folderBackupFileName(day));
}

QString backupDatabaseName(const Connection& conn, const QString& loginName) {
    const QString login = loginName.trimmed();
    if (!login.isEmpty()) return login;
    if (conn.backend() == Backend::SQLite) return QFileInfo(conn.databaseName()).completeBaseName();
    return conn.databaseName();
}

namespace {

// Runs one of the PostgreSQL tools to its end, the event loop turning meanwhile so that the window
// keeps repainting (user input waits). Throws DbError with the tool's own words, which may name the
// server and the user, never the password.
void runTool(const QString& program, const QStringList& args, const QString& password, const QString& what) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), password);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(30000))
        throw DbError(QStringLiteral("A %1 nem indítható el (postgresql-client).").arg(program));
    p.closeWriteChannel();
    while (!p.waitForFinished(50)) {
        if (p.state() == QProcess::NotRunning) break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        throw DbError(QStringLiteral("%1 nem sikerült: %2").arg(what, why.left(500)));
    }
}

QStringList serverArgs(const Connection::Target& t) {
    return {QStringLiteral("--no-password"), QStringLiteral("--host=") + t.host,
            QStringLiteral("--port=") + QString::number(t.port), QStringLiteral("--username=") + t.user};
}

// A backup holds the whole database: its file is the owner's only from its creation on, also in a
// folder the user chose (the tools write into the empty file they find).
void createPrivateFile(const QString& filePath) {
    QFile file(filePath);
    if (!openPrivateFile(file, QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(QStringLiteral("A mentés fájlja nem hozható létre: %1").arg(filePath));
}

void pgDump(const Connection::Target& t, const QString& filePath) {
    if (!isValidDatabaseName(t.database))
        throw DbError(QStringLiteral("Az adatbázis neve nem menthető: %1").arg(t.database));
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--file=") + filePath};
    args << serverArgs(t) << QStringLiteral("--dbname=") + t.database;
    try {
        createPrivateFile(filePath);
        runTool(QStringLiteral("pg_dump"), args, t.password, QStringLiteral("A pg_dump mentés"));
        makeFilePrivate(filePath);
    } catch (...) {
        QFile::remove(filePath);
        throw;
    }
}

void requireNewFile(const QString& filePath) {
    if (!QFileInfo(QFileInfo(filePath).absolutePath()).isDir())
        throw DbError(
            QStringLiteral("A mentés mappája nem létezik: %1").arg(QFileInfo(filePath).absolutePath()));
    if (QFileInfo::exists(filePath))
        throw DbError(QStringLiteral("A mentés fájlja már létezik: %1").arg(filePath));
}

sqlite3* embeddedHandle(Connection& conn) {
    const QVariant handle = conn.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Copies the pages of the connection's database into the new file as they are, in one read
// transaction of the connection (its own transaction when it is inside one): the copy is the
// database of one moment, while the other workstations go on writing. The file is then a plain
// database file without a log of its own, as the standard tool expects of a single file.
void copyPages(Connection& conn, const QString& filePath) {
    sqlite3* const source = embeddedHandle(conn);
    if (!source) throw DbError(QStringLiteral("Az adatbázis nem menthető: nem beágyazott adatbázis."));
    sqlite3* target = nullptr;
    const auto failed = [&](const char* what) {
        const QString why = QString::fromUtf8(target ? sqlite3_errmsg(target) : sqlite3_errmsg(source));
        return DbError(QStringLiteral("A mentés nem sikerült (%1): %2").arg(QString::fromLatin1(what), why));
    };
    try {
        createPrivateFile(filePath);
        if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &target,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw failed("megnyitás");
        // A copy that fails is removed whole: the new file needs no journal while it is written,
        // and it is flushed once when it is complete.
        sqlite3_exec(target, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        // the library copies no database its own connection is writing
        if (sqlite3_txn_state(source, "main") == SQLITE_TXN_WRITE)
            throw DbError(
                QStringLiteral("A mentés nem készíthető el írás közben: zárja le előbb a módosítást."));
        sqlite3_backup* const copy = sqlite3_backup_init(target, "main", source, "main");
        if (!copy) throw failed("indítás");
        // One step: the pages of a single read of the source, however the others write meanwhile.
        // A read the log's owner is just setting up is tried again for a while.
        int rc = SQLITE_OK;
        for (int tries = 0;; ++tries) {
            rc = sqlite3_backup_step(copy, -1);
            if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || tries == 2000) break;
            sqlite3_sleep(5);
        }
        const int finished = sqlite3_backup_finish(copy);
        if (rc != SQLITE_DONE || finished != SQLITE_OK) throw failed("másolás");
        // the pages keep the source's log mode: the copy is a file of its own, without one
        if (sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw failed("lezárás");
        sqlite3_close_v2(target);
        target = nullptr;
        QFile written(filePath);
        if (!written.open(QIODevice::ReadWrite) || fsync(written.handle()) != 0)
            throw DbError(QStringLiteral("A mentés fájlja nem írható ki: %1").arg(filePath));
        written.close();
        makeFilePrivate(filePath);
    } catch (...) {
        if (target) sqlite3_close_v2(target);
        QFile::remove(filePath);
        for (const char* beside : {"-journal", "-wal", "-shm"})
            QFile::remove(filePath + QLatin1String(beside));
        throw;
    }
}

// The copy made by a connection of its own on another thread, the event loop turning meanwhile so
// that the window keeps repainting (user input waits). A connection inside a transaction copies
// itself, so that the copy holds what the transaction sees.
void copyPagesAside(Connection& conn, const QString& filePath) {
    if (conn.inTransaction()) {
        copyPages(conn, filePath);
        return;
    }
    const QString text = conn.connectionText();
    std::exception_ptr failure;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        try {
            Connection own;
            own.open(text);
            copyPages(own, filePath);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void backupDatabase(Connection& conn, const QString& filePath) {
    requireNewFile(filePath);
    if (conn.backend() == Backend::PostgreSQL) {
        pgDump(Connection::resolve(conn.connectionText()), filePath);
        return;
    }
    copyPagesAside(conn, filePath);
}

void backupDatabaseAt(const QString& connectionText, const QString& filePath) {
    requireNewFile(filePath);
    const Connection::Target t = Connection::resolve(connectionText);
    if (t.backend == Backend::PostgreSQL) {
        pgDump(t, filePath);
        return;
    }
    Connection conn;
    conn.open(connectionText);
    copyPagesAside(conn, filePath);
}

QString siblingConnectionText(const QString& connectionText, const QString& databaseName) {
    if (!isValidDatabaseName(databaseName))
        throw DbError(QStringLiteral("Az adatbázis neve nem használható: %1").arg(databaseName));
    ConnectionText ct;
    QString error;
    if (!ConnectionText::parse(connectionText, &ct, &error)) throw DbError(error);
    ct.set(QStringLiteral("Initial Catalog"), databaseName);
    return ct.toString();
}

QStringList serverDatabases(Connection& conn) {
    QStringList names;
    if (conn.backend() == Backend::PostgreSQL) {
        const ResultSet rs = conn.query(QStringLiteral(
            "SELECT datname FROM pg_database WHERE NOT datistemplate AND datallowconn ORDER BY datname"));
        for (int r = 0; r < rs.recordCount(); ++r) names << rs.at(r, 0).toString();
        return names;
    }
    const QFileInfoList files =
        QDir(dataFolder()).entryInfoList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) names << f.completeBaseName();
    return names;
}

void moveDatabase(Connection& conn, const QString& target) {
    if (!isValidDatabaseName(target))
        throw DbError(QStringLiteral("A céladatbázis neve nem használható: %1").arg(target));
    const Connection::Target source = Connection::resolve(conn.connectionText());
    if (conn.backend() == Backend::PostgreSQL) {
        if (target == source.database)
            throw DbError(QStringLiteral("A céladatbázis azonos az aktuális adatbázissal: %1").arg(target));
        QTemporaryDir work;
        if (!work.isValid()) throw DbError(QStringLiteral("Nem hozható létre munkamappa az áttételhez."));
        const QString dump = work.filePath(QStringLiteral("attetel.dump"));
        pgDump(source, dump);
        // One transaction: a restore that fails anywhere leaves the target as it was.
        QStringList args{QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                         QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                         QStringLiteral("--no-owner")};
        args << serverArgs(source) << QStringLiteral("--dbname=") + target << dump;
        runTool(QStringLiteral("pg_restore"), args, source.password, QStringLiteral("A visszatöltés"));
        return;
    }
    const QString targetPath = Connection::embeddedPath(target);
    if (QFileInfo(targetPath).absoluteFilePath() == QFileInfo(source.database).absoluteFilePath())
        throw DbError(QStringLiteral("A céladatbázis azonos az aktuális adatbázissal: %1").arg(target));
    // The copy is made beside the target and takes its name only when it is whole.
    const QString partial = targetPath + QStringLiteral(".partial");
    QFile::remove(partial);
    copyPagesAside(conn, partial);
    // A journal left beside the old file would be read into the new one.
    QFile::remove(targetPath + QStringLiteral("-wal"));
    QFile::remove(targetPath + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(targetPath).constData()) != 0) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("A céladatbázis fájlja nem cserélhető le: %1").arg(targetPath));
    }
}

}  // namespace kelvora::db
