#include "testdb.h"

#include "db/connectiontext.h"
#include "db/error.h"
#include "db/schema.h"
#include "pgreset.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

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

QString pgOutsideName() {
    return pgDatabaseName() + QStringLiteral("_out");
}

// The program's empty database (openFresh(false)), a database of its own beside the copies, so that a
// test program that takes both by turns clears the one and sets back the other in place instead of
// copying each again in the other's place.
QString pgEmptyName() {
    return pgDatabaseName() + QStringLiteral("_e");
}

// The name of a prepared state's own copy on the server (openPrepared), by the state's number.
QString pgPreparedName(int index) {
    return pgDatabaseName() + QStringLiteral("_p%1").arg(index);
}

// The program's database that is a copy of `base`: the program's own name for a model, and one of
// its own for each prepared state, so that each is set back in place whatever the tests between took.
QString pgCopyName(const QString& base) {
    const QString prepared = pgDatabaseName() + QStringLiteral("_p");
    return base.startsWith(prepared) ? pgDatabaseName() + QStringLiteral("_c") + base.mid(prepared.size())
                                     : pgDatabaseName();
}

// The model databases (a fresh database's schema, made by createNew) are shared by the test programs
// of one run: the first program that needs a model under given registrations makes it, the others
// copy it. A run of CTest names itself in KELVORA_TEST_RUN, and its setup and cleanup drop the run's
// models (dropSharedModels); a program run alone is a run of its own and drops the models it made.
QString runTag() {
    static const QString tag = [] {
        QString own;
        for (const QChar c : qEnvironmentVariable("KELVORA_TEST_RUN").toLower())
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                own += c;
        return own.isEmpty() ? QStringLiteral("p%1").arg(QCoreApplication::applicationPid()) : own.left(12);
    }();
    return tag;
}

bool modelsOwnedByTheRun() {
    return !qEnvironmentVariableIsEmpty("KELVORA_TEST_RUN");
}

// The first 16 hex digits of a hash of the registrations' fingerprint, which name the model, and
// the server's advisory lock under which it is made, from the same hash.
struct ModelKey {
    QString hex;
    qint64 lock = 0;
};
ModelKey modelKey(const QByteArray& fingerprint) {
    const QByteArray hash = QCryptographicHash::hash(fingerprint, QCryptographicHash::Sha256);
    ModelKey key;
    key.hex = QString::fromLatin1(hash.toHex().left(16));
    std::memcpy(&key.lock, hash.constData(), sizeof key.lock);
    return key;
}

QString pgModelPrefix() {
    return QStringLiteral("kelvora_model_%1_").arg(runTag());
}

// The models this program made, dropped when it ends unless the run owns them.
QStringList& pgOwnModels() {
    static QStringList names;
    return names;
}

// The folder of the run's model files; a program run alone keeps them in its own folder.
QString sqliteModelFolder();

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

// This program's database on the server is a copy of `base` (a model or a prepared state) that is
// set back to the state it was copied in between tests instead of being copied again. A model and a
// prepared state keep their state when they are made (pgreset.h), and their copies hold it; a base
// without it keeps it in its second copy. A database whose schema changed is copied again.
struct PgCopy {
    QString base;             // what the database was last copied from; empty for none
    bool resettable = false;  // the state of the copy is kept, and the schema changes are watched
    bool refused = false;     // the base cannot be kept (keep() objected): always copied
};
// The program's databases that are copies, by name (pgCopyName()).
std::map<QString, PgCopy>& pgCopies() {
    static std::map<QString, PgCopy> copies;
    return copies;
}
PgCopy& pgCopy(const QString& database = pgDatabaseName()) {
    return pgCopies()[database];
}

// The models a test wrote into (modelConnectionText()): their copies are not passed on.
QSet<QString>& pgWrittenModels() {
    static QSet<QString> names;
    return names;
}

// A copy of the run's model that a program left for the next program of the run, which sets it back
// as its own resets do instead of copying the model again: named after the model, so that the run's
// cleanup drops it with the models (dropSharedModels).
QString pgPassedOnPrefix(const QString& model) {
    return model + QStringLiteral("_q");
}

bool passesOn(const QString& model) {
    return modelsOwnedByTheRun() && model.startsWith(pgModelPrefix()) && !pgWrittenModels().contains(model);
}

// The databases this test program made on the server go when the program ends: a run leaves
// nothing behind on the shared server. Sessions still attached to them are ended by the drop. A copy
// of the run's model that is set back between tests is passed on to the next program of the run
// instead, once no session is left on it.
void dropPgDatabases() {
    try {
        db::Connection admin;
        admin.open(pgTextFor(QStringLiteral("postgres")));
        QStringList names = QStringList{pgDatabaseName(), pgEmptyName(), pgOutsideName()} +
                            pgPreparedNames().values() + pgOwnModels();
        for (const auto& [name, copy] : pgCopies())
            if (!names.contains(name)) names << name;
        const PgCopy& copy = pgCopy();
        if (copy.resettable && passesOn(copy.base)) {
            try {
                // read on the driver's own query: the statement machinery's tables are gone by now
                const auto sessions = [&](const QString& select) {
                    QSqlQuery q(admin.database());
                    q.prepare(QStringLiteral("SELECT COUNT(%1) FROM pg_stat_activity WHERE datname = ?")
                                  .arg(select));
                    q.addBindValue(pgDatabaseName());
                    return q.exec() && q.next() ? q.value(0).toInt() : -1;
                };
                sessions(QStringLiteral("pg_terminate_backend(pid)"));
                for (int wait = 0; wait < 2000 && sessions(QStringLiteral("*")) > 0; ++wait)
                    QSqlQuery(admin.database()).exec(QStringLiteral("SELECT pg_sleep(0.001)"));
                admin.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2%3")
                                  .arg(pgDatabaseName(), pgPassedOnPrefix(copy.base))
                                  .arg(QCoreApplication::applicationPid()));
                names.removeOne(pgDatabaseName());
            } catch (const Error&) {
                // still in use: dropped
            }
        }
        for (const QString& name : names)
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
    // made before the handler is registered, so that they outlive the handler's run; the driver's
    // registry of connections and its plugins first, which the handler and the sessions kept here
    // need as they end (a program whose first database is on the server made them only later)
    QSqlDatabase::contains(QString());
    QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
    QSqlQuery();
    pgDatabaseName();
    runTag();
    pgPreparedNames();
    pgOwnModels();
    pgCopies();
    pgWrittenModels();
    std::atexit(dropPgDatabases);
    std::at_quick_exit(dropPgDatabases);  // a test that ends through quickexit.h
}

void closePgKeeper(const QString& database);

// The empty databases (copies of template0) that are cleared in place instead of being copied again.
QSet<QString>& pgEmpties() {
    static QSet<QString> names;
    return names;
}

// A database is neither dropped nor copied with a session of the program's own on it.
void dropPgDatabase(const QString& name) {
    registerPgCleanup();
    closePgKeeper(name);
    pgEmpties().remove(name);
    pgAdmin().execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

void recreatePgDatabase(const QString& name, const QString& from) {
    dropPgDatabase(name);
    if (!from.isEmpty()) closePgKeeper(from);
    pgAdmin().execute(
        from.isEmpty() ? QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name)
                       : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, from));
}

// A fresh database with the schema is a copy of one made by createNew under the same registrations:
// copying is many times faster than creating every table again. The copy is made again when a test
// registers something new.
QByteArray& madeUnder(const QString& backend) {
    static QHash<QString, QByteArray> digests;
    return digests[backend];
}

// The run's model on the server under the current registrations, made unless another program made
// it already. It is made under a name of its own and renamed when complete, so that none copies a
// half-made model; the advisory lock keeps a second program from making it at the same time.
QString pgModelName() {
    return pgModelPrefix() + modelKey(db::Schema::fingerprint()).hex;
}

bool keepState(db::Connection& conn);

QString pgModel() {
    const ModelKey key = modelKey(db::Schema::fingerprint());
    const QString model = pgModelName();
    registerPgCleanup();
    db::Connection& admin = pgAdmin();
    admin.scalar(QStringLiteral("SELECT pg_advisory_lock(?)::text"), {key.lock});
    try {
        if (admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {model})
                .toInt() == 0) {
            const QString making = model + QStringLiteral("_m%1").arg(QCoreApplication::applicationPid());
            if (!modelsOwnedByTheRun()) pgOwnModels() << making << model;
            recreatePgDatabase(making, QString());
            db::Connection maker;
            maker.open(pgTextFor(making));
            db::Schema::createNew(maker);
            keepState(maker);
            maker.close();
            admin.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(making, model));
        }
    } catch (...) {
        admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)::text"), {key.lock});
        throw;
    }
    admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)::text"), {key.lock});
    return model;
}

// One statement on the connection's session as it stands, outside the connection's own bookkeeping
// (its kept statements, its observer): the first column of the first row, or the server's error.
bool runOnSession(db::Connection& conn, const QString& sql, QString* answer, QString* error) {
    QSqlQuery q(conn.database());
    if (!q.exec(sql)) {
        *error = q.lastError().text();
        return false;
    }
    *answer = q.next() ? q.value(0).toString() : QString();
    return true;
}

// A session of the program's own on a test database of the server that keeps and resets (or clears)
// its state: one that stays open between tests reads the catalog from its caches, where each new
// session would read it from the tables again. It is closed before the database is dropped or copied,
// and a test sees it only as an idle session on the server.
db::Connection& pgKeeper(const QString& database = pgDatabaseName()) {
    static std::map<QString, std::unique_ptr<db::Connection>> keepers;
    std::unique_ptr<db::Connection>& keeper = keepers[database];
    if (!keeper) keeper = std::make_unique<db::Connection>();
    return *keeper;
}

void closePgKeeper(const QString& database) {
    if (pgKeeper(database).isOpen()) pgKeeper(database).close();
}

// The keeper of `database`, opened unless it is open. Its session writes back rows as a replica does,
// without the tables' triggers and key checks, from the start: the reset switches that on for its
// rows, and a session that switched it on and off again would plan all its statements anew each time.
bool openPgKeeper(const QString& database, QString* error) {
    db::Connection& keeper = pgKeeper(database);
    if (keeper.isOpen()) return true;
    try {
        keeper.open(pgTextFor(database));
    } catch (const Error& e) {
        *error = e.description();
        return false;
    }
    QString answer;
    if (runOnSession(keeper, QStringLiteral("SET session_replication_role = replica"), &answer, error))
        return true;
    keeper.close();
    return false;
}

bool runOnKeeper(const QString& sql, QString* answer, QString* error,
                 const QString& database = pgDatabaseName()) {
    return openPgKeeper(database, error) && runOnSession(pgKeeper(database), sql, answer, error);
}

// Keeps the state of the database of `conn` for resetting it (pgreset.h); a state that cannot be kept
// leaves nothing of it behind.
bool keepState(db::Connection& conn) {
    QString answer;
    QString error;
    for (const QString& sql : pgreset::keepStatements())
        if (!runOnSession(conn, sql, &answer, &error)) break;
    if (error.isEmpty() && answer.isEmpty())
        for (const QString& sql : pgreset::watchStatements())
            if (!runOnSession(conn, sql, &answer, &error)) break;
    if (error.isEmpty() && answer.isEmpty()) return true;
    if (!error.isEmpty())
        qWarning("The state of test database %s cannot be kept: %s", qPrintable(conn.databaseName()),
                 qPrintable(error));
    if (!runOnSession(conn, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(pgreset::kSchema), &answer,
                      &error))
        qFatal("The kept state of test database %s cannot be removed: %s", qPrintable(conn.databaseName()),
               qPrintable(error));
    return false;
}

void keepPgState(const QString& database) {
    PgCopy& copy = pgCopy(database);
    QString error;
    if (!openPgKeeper(database, &error)) {
        qWarning("The state of test database %s cannot be kept: %s", qPrintable(database), qPrintable(error));
        copy.refused = true;
        return;
    }
    copy.resettable = keepState(pgKeeper(database));
    copy.refused = !copy.resettable;
}

// Takes over, as the program's database, a copy of `model` that an earlier program of the run passed
// on: whether one was there (two programs never take the same one: the first to rename it has it).
bool takePassedOn(const QString& model) {
    if (!passesOn(model)) return false;
    registerPgCleanup();
    db::Connection& admin = pgAdmin();
    QString pattern = pgPassedOnPrefix(model);
    pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QStringList names =
        admin
            .scalar(QStringLiteral("SELECT string_agg(datname, ',') FROM pg_database WHERE datname LIKE ?"),
                    {pattern + QLatin1Char('%')})
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (names.isEmpty()) return false;
    dropPgDatabase(pgDatabaseName());
    for (const QString& name : names) {
        try {
            admin.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(name, pgDatabaseName()));
            return true;
        } catch (const Error&) {
            // taken by another program meanwhile
        }
    }
    return false;
}

// The database as `base` is, reset or copied, and a connection to it.
std::unique_ptr<db::Connection> openPgCopyOf(const QString& base) {
    const QString name = pgCopyName(base);
    PgCopy& copy = pgCopy(name);
    lastText = pgTextFor(name);
    auto conn = std::make_unique<db::Connection>();
    if (copy.base != base && takePassedOn(base)) {
        copy = PgCopy{base, true};
        QString answer;
        QString error;
        if (runOnKeeper(pgreset::kReset, &answer, &error, name) && answer.isEmpty()) {
            conn->open(lastText);
            return conn;
        }
        copy = PgCopy{};  // copied as at the first time
    }
    if (copy.base == base && copy.resettable) {
        QString answer;
        QString error;
        if (runOnKeeper(pgreset::kReset, &answer, &error, name) && answer.isEmpty()) {
            conn->open(lastText);
            return conn;
        }
        // a reset that fails midway is rolled back whole, and the database is copied again
        if (!error.isEmpty())
            qWarning("Test database %s not set back, copied again: %s", qPrintable(name), qPrintable(error));
    }
    const bool again = copy.base == base;
    recreatePgDatabase(name, base);
    if (!again) {
        // a base that holds its kept state (a model, a prepared state) is reset from its first
        // copy on, unless it was written after its state was kept
        copy = PgCopy{base};
        QString answer;
        QString error;
        copy.resettable = runOnKeeper(pgreset::kCheck, &answer, &error, name) && answer.isEmpty();
    } else {
        copy.resettable = false;
        if (!copy.refused) keepPgState(name);
    }
    conn->open(lastText);
    return conn;
}

// Clears the empty database `name` in place through its own session (pgreset.h): whether it is empty
// again. A database that holds what the clearing would leave is copied again, without a warning.
bool clearPgEmpty(const QString& name) {
    QString answer;
    QString error;
    if (runOnKeeper(pgreset::kClear, &answer, &error, name)) return true;
    if (!error.contains(pgreset::kNotEmpty))
        qWarning("Test database %s not cleared, copied again: %s", qPrintable(name), qPrintable(error));
    return false;
}

// The empty database `name` and a connection to it: the one made before, cleared, or a new copy of
// template0, cleared as the later ones are so that each test gets the same.
std::unique_ptr<db::Connection> openPgEmpty(const QString& name) {
    if (!pgEmpties().contains(name) || !clearPgEmpty(name)) {
        recreatePgDatabase(name, QString());
        if (clearPgEmpty(name)) pgEmpties().insert(name);
    }
    auto conn = std::make_unique<db::Connection>();
    conn->open(pgTextFor(name));
    return conn;
}

std::unique_ptr<db::Connection> openPg(bool withSchema) {
    static QString model;
    if (!withSchema) {
        lastText = pgTextFor(pgEmptyName());
        return openPgEmpty(pgEmptyName());
    }
    if (madeUnder(QStringLiteral("postgresql")) != db::Schema::fingerprint()) {
        model = pgModel();
        madeUnder(QStringLiteral("postgresql")) = db::Schema::fingerprint();
    }
    return openPgCopyOf(model);
}

QString sqliteModelFolder() {
    if (!modelsOwnedByTheRun()) return tempRoot().path();
    const QString folder = scratchParent() + QStringLiteral("/kelvora-models-") + runTag();
    QDir().mkpath(folder);
    return folder;
}

QString sqliteModelPath() {
    return sqliteModelFolder() +
           QStringLiteral("/model-%1.sqlite").arg(modelKey(db::Schema::fingerprint()).hex);
}

std::unique_ptr<db::Connection> openSqlite(bool withSchema) {
    static int counter = 0;
    const QString file = tempRoot().path() + QStringLiteral("/db%1.sqlite").arg(++counter);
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
    // the run's model file under the current registrations, written under a name of its own and
    // renamed into place when complete (two programs that make it at once write the same)
    const QString model = sqliteModelPath();
    if (QFile::copy(model, file)) {
        conn->open(lastText);
        return conn;
    }
    conn->open(lastText, true);
    db::Schema::createNew(*conn);
    const QString making = model + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(making);
    conn->execute(QStringLiteral("VACUUM INTO ?"), {making});
    if (std::rename(QFile::encodeName(making).constData(), QFile::encodeName(model).constData()) != 0)
        qFatal("The model database %s could not be kept", qPrintable(model));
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

QString embeddedPlan(db::Connection& c, const QString& sql, const QVariantList& values) {
    QStringList plan;
    for (const auto& row : c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values).rows())
        plan << row.last().toString();
    return plan.join(QLatin1Char('\n'));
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
    const QString copyName = pgPreparedName(index);
    const QString model = tempRoot().path() + QStringLiteral("/prepared%1.sqlite").arg(index);
    if (preparedUnder.value(key) == db::Schema::fingerprint()) {
        if (postgres) return openPgCopyOf(copyName);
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
    // the prepared state is kept for resetting its copies, in place of the fresh database's
    const bool kept = postgres && keepState(*conn);
    conn->close();
    if (postgres) {
        pgPreparedNames()[name] = copyName;
        recreatePgDatabase(copyName, pgDatabaseName());
        pgCopy() = PgCopy{copyName, kept};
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
    if (currentBackend() == QLatin1String("postgresql")) return openPgEmpty(pgOutsideName());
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

QString modelConnectionText() {
    if (currentBackend() == QLatin1String("postgresql")) {
        // what the caller writes into the model shows in the next fresh database, a real copy, and
        // no copy of the model is passed on from here on
        pgCopy().resettable = false;
        pgWrittenModels().insert(pgModelName());
        return pgTextFor(pgModelName());
    }
    db::ConnectionText ct;
    ct.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
    ct.set(QStringLiteral("Initial Catalog"), sqliteModelPath());
    return ct.toString();
}

void dropSharedModels() {
    QDir(scratchParent() + QStringLiteral("/kelvora-models-") + runTag()).removeRecursively();
    if (pgBaseText().isEmpty()) return;
    db::Connection admin;
    admin.open(pgTextFor(QStringLiteral("postgres")));
    QString prefix = pgModelPrefix();
    prefix.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QStringList names =
        admin
            .scalar(QStringLiteral("SELECT string_agg(datname, ',') FROM pg_database WHERE datname LIKE ?"),
                    {prefix + QLatin1Char('%')})
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& name : names)
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

}  // namespace kelvora::test
