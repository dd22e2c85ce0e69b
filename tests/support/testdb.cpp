#include "testdb.h"

#include "db/connectiontext.h"
#include "db/error.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace kelvora::test {

namespace {
QString lastText;

// The test databases and the data folders are kept in memory where the machine has room for them
// there: the embedded database writes its log through to the disk at every commit, and a test
// commits thousands of times, nothing of which outlives the test. A TMPDIR of the caller's own is
// followed as it stands.
QString scratchParent() {
    if (!qEnvironmentVariableIsEmpty("TMPDIR")) return QDir::tempPath();
    const QString shm = QStringLiteral("/dev/shm");
    const QStorageInfo memory(shm);
    constexpr qint64 kRoom = qint64(2) << 30;
    if (memory.isValid() && memory.isReady() && memory.fileSystemType() == "tmpfs" && !memory.isReadOnly() &&
        memory.bytesAvailable() >= kRoom && QFileInfo(shm).isWritable())
        return shm;
    return QDir::tempPath();
}

void removeTempRoot();

// The folder goes when the program ends, also through quickexit.h, whose ending skips the
// destructors: a folder left in memory would stay there until the machine restarts.
QTemporaryDir& tempRoot() {
    static QTemporaryDir dir(scratchParent() + QLatin1Char('/') + QCoreApplication::applicationName() +
                             QStringLiteral("-XXXXXX"));
    static const bool registered = std::at_quick_exit(removeTempRoot) == 0;
    Q_UNUSED(registered);
    return dir;
}

void removeTempRoot() {
    tempRoot().remove();
}

QString pgBaseText() {
    return qEnvironmentVariable("KELVORA_TEST_PG");
}

QString pgDatabaseName() {
    static const QString name =
        QStringLiteral("kt_%1_%2")
            .arg(QCoreApplication::applicationName().toLower().remove(QLatin1Char('-')))
            .arg(QCoreApplication::applicationPid());
    return name;
}

QString pgTextFor(const QString& database) {
    db::ConnectionText ct;
    QString error;
    if (!db::ConnectionText::parse(pgBaseText(), &ct, &error))
        qFatal("KELVORA_TEST_PG: %s", qPrintable(error));
    ct.set(QStringLiteral("Initial Catalog"), database);
    ct.set(QStringLiteral("Provider"), QStringLiteral("QPSQL"));
    return ct.toString();
}

QString pgTemplateName() {
    return pgDatabaseName() + QStringLiteral("_tpl");
}

QString pgOutsideName() {
    return pgDatabaseName() + QStringLiteral("_out");
}

// The server's copies of the prepared starting states (openPrepared), by name.
QHash<QString, QString>& pgPreparedNames() {
    static QHash<QString, QString> names;
    return names;
}

// One connection to the server's own database, for making and dropping the test databases.
db::Connection& pgAdmin() {
    static db::Connection admin;
    if (!admin.isOpen()) admin.open(pgTextFor(QStringLiteral("postgres")));
    return admin;
}

// The databases this test program made on the server go when the program ends: a run leaves
// nothing behind on the shared server. Sessions still attached to them are ended by the drop.
void dropPgDatabases() {
    try {
        db::Connection admin;
        admin.open(pgTextFor(QStringLiteral("postgres")));
        for (const QString& name :
             QStringList{pgDatabaseName(), pgTemplateName(), pgOutsideName()} + pgPreparedNames().values())
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    } catch (const Error& e) {
        qWarning("Test database %s not dropped: %s", qPrintable(pgDatabaseName()),
                 qPrintable(e.description()));
    }
}

void registerPgCleanup() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    pgPreparedNames();  // made before the handler is registered, so that it outlives the handler's run
    std::atexit(dropPgDatabases);
    std::at_quick_exit(dropPgDatabases);  // a test that ends through quickexit.h
}

void recreatePgDatabase(const QString& name, const QString& from) {
    registerPgCleanup();
    db::Connection& admin = pgAdmin();
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    admin.execute(from.isEmpty()
                      ? QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name)
                      : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, from));
}

// A fresh database with the schema is a copy of one made by createNew under the same registrations:
// copying is many times faster than creating every table again. The copy is made again when a test
// registers something new.
QByteArray& madeUnder(const QString& backend) {
    static QHash<QString, QByteArray> digests;
    return digests[backend];
}

std::unique_ptr<db::Connection> openPg(bool withSchema) {
    auto conn = std::make_unique<db::Connection>();
    if (withSchema && madeUnder(QStringLiteral("postgresql")) != db::Schema::fingerprint()) {
        recreatePgDatabase(pgTemplateName(), QString());
        db::Connection maker;
        maker.open(pgTextFor(pgTemplateName()));
        db::Schema::createNew(maker);
        maker.close();
        madeUnder(QStringLiteral("postgresql")) = db::Schema::fingerprint();
    }
    recreatePgDatabase(pgDatabaseName(), withSchema ? pgTemplateName() : QString());
    lastText = pgTextFor(pgDatabaseName());
    conn->open(lastText);
    return conn;
}

std::unique_ptr<db::Connection> openSqlite(bool withSchema) {
    static int counter = 0;
    const QString file = tempRoot().path() + QStringLiteral("/db%1.sqlite").arg(++counter);
    const QString model = tempRoot().path() + QStringLiteral("/model.sqlite");
    QFile::remove(file);
    db::ConnectionText ct;
    ct.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
    ct.set(QStringLiteral("Initial Catalog"), file);
    lastText = ct.toString();
    auto conn = std::make_unique<db::Connection>();
    if (!withSchema) {
        conn->open(lastText, true);
        return conn;
    }
    if (madeUnder(QStringLiteral("sqlite")) == db::Schema::fingerprint() && QFile::copy(model, file)) {
        conn->open(lastText);
        return conn;
    }
    conn->open(lastText, true);
    db::Schema::createNew(*conn);
    QFile::remove(model);
    conn->execute(QStringLiteral("VACUUM INTO ?"), {model});
    madeUnder(QStringLiteral("sqlite")) = db::Schema::fingerprint();
    return conn;
}
}  // namespace

void addBackendRows() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    if (!pgBaseText().isEmpty())
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    else if (!qEnvironmentVariable("CI").isEmpty())
        qFatal("CI is set but KELVORA_TEST_PG is not: the PostgreSQL tests cannot run");
}

QString currentBackend() {
    QFETCH_GLOBAL(QString, backend);
    return backend;
}

QString freshDataFolder() {
    const QString path = tempRoot().path() + QStringLiteral("/data");
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    qputenv("KELVORA_DATA", path.toUtf8());
    return path;
}

std::unique_ptr<db::Connection> openFresh(bool withSchema) {
    return currentBackend() == QLatin1String("postgresql") ? openPg(withSchema) : openSqlite(withSchema);
}

std::unique_ptr<db::Connection> openPrepared(const QString& name,
                                             const std::function<void(db::Connection&)>& prepare) {
    // the registrations each prepared state was made under, by backend and name
    static QHash<QString, QByteArray> preparedUnder;
    const QString backend = currentBackend();
    const QString key = backend + QLatin1Char('/') + name;
    const bool postgres = backend == QLatin1String("postgresql");
    static QStringList names;
    if (!names.contains(name)) names << name;
    const int index = int(names.indexOf(name)) + 1;
    const QString copyName = pgDatabaseName() + QStringLiteral("_p%1").arg(index);
    const QString model = tempRoot().path() + QStringLiteral("/prepared%1.sqlite").arg(index);
    if (preparedUnder.value(key) == db::Schema::fingerprint()) {
        if (postgres) {
            recreatePgDatabase(pgDatabaseName(), copyName);
            lastText = pgTextFor(pgDatabaseName());
            auto conn = std::make_unique<db::Connection>();
            conn->open(lastText);
            return conn;
        }
        static int counter = 0;
        const QString file = tempRoot().path() + QStringLiteral("/prepared-db%1.sqlite").arg(++counter);
        QFile::remove(file);
        if (QFile::copy(model, file)) {
            db::ConnectionText ct;
            ct.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
            ct.set(QStringLiteral("Initial Catalog"), file);
            lastText = ct.toString();
            auto conn = std::make_unique<db::Connection>();
            conn->open(lastText);
            return conn;
        }
    }
    auto conn = openFresh();
    const QString text = lastText;
    prepare(*conn);
    // the state is kept as the database's files stand once no connection holds them (the embedded
    // log written back into the file first)
    if (!postgres) conn->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    conn->close();
    if (postgres) {
        pgPreparedNames()[name] = copyName;
        recreatePgDatabase(copyName, pgDatabaseName());
    } else {
        QFile::remove(model);
        if (!QFile::copy(db::Connection::resolve(text).database, model))
            qFatal("The prepared database %s could not be kept", qPrintable(name));
    }
    preparedUnder[key] = db::Schema::fingerprint();
    lastText = text;
    conn->open(lastText);
    return conn;
}

std::unique_ptr<db::Connection> openOutside() {
    auto conn = std::make_unique<db::Connection>();
    if (currentBackend() == QLatin1String("postgresql")) {
        recreatePgDatabase(pgOutsideName(), QString());
        conn->open(pgTextFor(pgOutsideName()));
        return conn;
    }
    static int counter = 0;
    const QString file = tempRoot().path() + QStringLiteral("/outside%1.sqlite").arg(++counter);
    QFile::remove(file);
    db::ConnectionText ct;
    ct.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
    ct.set(QStringLiteral("Initial Catalog"), file);
    conn->open(ct.toString(), true);
    return conn;
}

QString lastConnectionText() {
    return lastText;
}

}  // namespace kelvora::test
