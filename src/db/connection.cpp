#include "db/connection.h"

#include "db/clock.h"
#include "db/clocksql.h"
#include "db/columnspelling.h"
#include "db/connectiontext.h"
#include "db/dberror.h"
#include "db/derivedcolumns.h"
#include "db/drivererror.h"
#include "db/embeddedlocks.h"
#include "db/embeddedstatement.h"
#include "db/logcheckpoint.h"
#include "db/numberfunctions.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "db/reconnect.h"
#include "db/rowcursor.h"
#include "db/schema.h"
#include "db/servercopy.h"
#include "db/servercursor.h"
#include "db/textfunctions.h"
#include "db/transactionform.h"

#include <sqlite3.h>
#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <typeinfo>

namespace kelvora::db {

namespace {
QAtomicInt connectionCounter;
// How long an embedded connection waits for a lock that other workstations hold (waitForLock).
constexpr qint64 kLockWaitMs = 300000;

// A driver's failure as the program's error: a Hungarian description of its kind and the native
// code; the driver's own text, which may repeat stored values, is not passed on.
DbError driverError(Backend backend, const QSqlError& e) {
    return DbError(driverErrorDescription(backend, e), e.nativeErrorCode());
}
// The table a writing statement works on (INSERT INTO, UPDATE, DELETE FROM), empty for any other.
QString writtenTable(const QString& sql) {
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM|COPY)\\s+(\"[^\"]+\"|[^\\s(]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = target.match(sql);
    if (!m.hasMatch()) return {};
    QString name = m.captured(1);
    if (name.startsWith(QLatin1Char('"'))) name = name.mid(1, name.size() - 2);
    return name;
}

// A driver's failure of a writing statement names the table it was writing.
template <typename F>
auto namingTable(const QString& sql, F&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const DbError& e) {
        const QString table = writtenTable(sql);
        if (typeid(e) != typeid(DbError) || e.nativeCode().isEmpty() || table.isEmpty()) throw;
        throw DbError(QStringLiteral("%1 (a(z) %2 tábla írásakor)").arg(e.description(), table),
                      e.nativeCode());
    }
}
std::function<void(const QString&)>& reconnectNotice() {
    static std::function<void(const QString&)> notice;
    return notice;
}

// Whether the server said it ended the session (a restart, SQLSTATE class 08 or 57P01-57P03).
bool sessionEndedCode(const QString& nativeCode) {
    const QString code = nativeCode.trimmed();
    return code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
           code == QLatin1String("57P02") || code == QLatin1String("57P03");
}

// Outside a transaction, whether the server no longer answers this connection's session: the
// server said it ended the session, the driver closed the connection it was working on, or a plain
// probe fails.
bool sessionLost(Connection& c, const DbError& failure) {
    if (c.backend() != Backend::PostgreSQL || c.inTransaction()) return false;
    if (sessionEndedCode(failure.nativeCode())) return true;
    if (!c.isOpen()) return true;
    QSqlQuery probe(c.database());
    return !probe.exec(QStringLiteral("SELECT 1"));
}

// Inside a transaction, whether a failure the server gave no code for means that the session is
// gone: the driver closed the connection, or a plain probe fails without a code of its own (a
// transaction that an earlier failure broke refuses the probe with its code: the session lives).
bool sessionLostInTransaction(Connection& c, const DbError& failure) {
    if (c.backend() != Backend::PostgreSQL) return false;
    if (sessionEndedCode(failure.nativeCode())) return true;
    if (!failure.nativeCode().trimmed().isEmpty()) return false;
    if (!c.isOpen()) return true;
    QSqlQuery probe(c.database());
    if (probe.exec(QStringLiteral("SELECT 1"))) return false;
    const QString code = probe.lastError().nativeErrorCode().trimmed();
    return code.isEmpty() || sessionEndedCode(code);
}

bool isRead(const QString& sql) {
    const QString t = sql.trimmed();
    return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

// Runs `work`; when it fails because the session is gone, reopens the connection, tells the user
// and runs `work` again when `repeat`, else asks for the action to be repeated.
template <typename F>
auto withReopen(Connection& c, bool repeat, F&& work) -> decltype(work()) {
    if (c.isOpen()) {
        try {
            return work();
        } catch (const DbError& e) {
            // the transaction's work is lost with the session: it is said so, and the next
            // transaction begins on a reopened connection
            if (c.inTransaction() && sessionLostInTransaction(c, e)) throw DbError(lostConnectionText());
            if (!sessionLost(c, e)) throw;
        }
    } else if (c.inTransaction()) {
        // the driver closed the connection under an open transaction: its work is lost
        throw DbError(lostConnectionText());
    }
    try {
        c.open();
    } catch (const DbError&) {
        throw DbError(
            QStringLiteral("Megszakadt a kapcsolat az adatbázis-kiszolgálóval, és nem sikerült újra "
                           "kapcsolódni. A művelet nem történt meg, meg kell ismételni."));
    }
    if (!repeat) {
        const QString notDone = QStringLiteral(
            "Megszakadt a kapcsolat az adatbázis-kiszolgálóval. A kapcsolat újra felépült; a művelet nem "
            "történt meg, meg kell ismételni.");
        if (reconnectNotice()) reconnectNotice()(notDone);
        throw DbError(notDone);
    }
    if (reconnectNotice()) reconnectNotice()(reconnectedText());
    return work();
}
}  // namespace

void setReconnectNotice(std::function<void(const QString&)> notice) {
    reconnectNotice() = std::move(notice);
}

QString reconnectedText() {
    return QStringLiteral(
        "Megszakadt a kapcsolat az adatbázis-kiszolgálóval; a program újra kapcsolódott, és a műveletet az "
        "új kapcsolaton végzi el.");
}

struct Connection::Held {
    std::unordered_map<QString, std::unique_ptr<EmbeddedStatement>> embedded;
    std::optional<DbError> firstFailure;
    // the embedded database's log copied into its file after the commits (logcheckpoint.h)
    std::unique_ptr<LogCheckpointer> log;
};

Connection::Connection()
    : name_(QStringLiteral("kelvora-%1").arg(connectionCounter.fetchAndAddRelaxed(1))), held_(new Held) {}

Connection::~Connection() {
    forgetStatements(true);
    held_->log.reset();
    if (QSqlDatabase::contains(name_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    delete held_;
}

QString Connection::embeddedPath(const QString& databaseName) {
    if (databaseName.contains(QLatin1Char('/')) || databaseName.endsWith(QLatin1String(".sqlite")))
        return QFileInfo(databaseName).absoluteFilePath();
    return QDir(dataFolder()).absoluteFilePath(safeFileName(databaseName) + QStringLiteral(".sqlite"));
}

Connection::Target Connection::resolve(const QString& text) {
    ConnectionText ct;
    QString error;
    if (!ConnectionText::parse(text, &ct, &error)) throw DbError(error);
    Target t;
    const QString provider = ct.value(QStringLiteral("Provider")).trimmed().toUpper();
    const QString source = ct.value(QStringLiteral("Data Source")).trimmed();
    if (provider == QLatin1String("QSQLITE"))
        t.backend = Backend::SQLite;
    else if (provider == QLatin1String("QPSQL"))
        t.backend = Backend::PostgreSQL;
    else
        t.backend = source.isEmpty() ? Backend::SQLite : Backend::PostgreSQL;
    const QString catalog = ct.value(QStringLiteral("Initial Catalog")).trimmed();
    if (t.backend == Backend::SQLite) {
        if (catalog.isEmpty()) throw DbError(QStringLiteral("Nincs megadva az adatbázis neve."));
        t.database = embeddedPath(catalog);
        return t;
    }
    if (source.isEmpty()) throw DbError(QStringLiteral("Nincs megadva a szerver."));
    const int comma = source.indexOf(QLatin1Char(','));
    t.host = (comma < 0 ? source : source.left(comma)).trimmed();
    if (comma >= 0) {
        bool ok = false;
        t.port = source.mid(comma + 1).trimmed().toInt(&ok);
        if (!ok || t.port <= 0 || t.port > 65535)
            throw DbError(QStringLiteral("Hibás szerver port a kapcsolati szöveg Data Source elemében."));
    }
    if (t.host.isEmpty()) throw DbError(QStringLiteral("Nincs megadva a szerver."));
    t.database = catalog;
    if (t.database.isEmpty()) throw DbError(QStringLiteral("Nincs megadva az adatbázis neve."));
    t.user = ct.value(QStringLiteral("User ID"));
    t.password = ct.value(QStringLiteral("Password"));
    return t;
}

namespace {
// The embedded connection's busy handler: another workstation holds the lock a statement of this
// connection needs (the write lock for a transaction's begin or a single write, rarely a reader's
// look at the log). The statement waits for it in steps of a few milliseconds, so that it gets the
// lock soon after it is free even while the others keep taking it again (the library's own time-out
// sleeps ever longer, up to 100 ms a step, and one workstation among eight on a loaded machine can
// lose every turn for longer than any short time-out), for up to kLockWaitMs: a queue of the
// others' short writes or another's long job is waited out. Only then the statement fails as busy,
// having changed nothing. Each step counts in the connection's retries. One connection is used by
// one thread at a time, and its wait runs on that thread.
int waitForLock(void* conn, int steps) {
    thread_local QElapsedTimer waited;
    if (steps == 0) waited.start();
    if (waited.elapsed() >= kLockWaitMs) return 0;
    static_cast<Connection*>(conn)->countRetry();
    QThread::msleep(steps < 4 ? 1 : 4);
    return 1;
}

// The embedded library counts every allocation of every connection under one lock, for statistics
// the program never reads; the count is switched off before the library starts, at the first
// embedded open (once it runs, the setting can no longer change and the call is refused).
// A statement that may fail half-way inside a transaction (a multi-row INSERT into a table with a
// unique index, as the loads and the posting write) keeps the original of each page it changes in
// a statement journal; past 64 KiB the library writes that journal to a temporary file, once per
// statement. It is kept in memory instead, in small pieces (no limit: a larger limit makes the
// library take the memory for it in one piece of that size, for every such statement).
// The library's locks are then taken over (db/embeddedlocks.h) before it opens any file, so that
// no other open and close of the database file in this process releases them.
void configureEmbeddedLibrary() {
    static const int once = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        const int spill = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1);
        keepEmbeddedLocks();
        return spill;
    }();
    Q_UNUSED(once);
}
}  // namespace

void Connection::open(bool create) {
    closeDatabase();
    const Target t = resolve(text_);
    dialect_ = Dialect(t.backend);
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db;
    if (t.backend == Backend::SQLite) {
        if (!create && !QFileInfo::exists(t.database))
            throw DbError(
                QStringLiteral("Nem létező adatbázis: %1").arg(QFileInfo(t.database).completeBaseName()));
        makePrivateFolder(QFileInfo(t.database).absolutePath());
        // the whole client register and the password hashes: the owner's only, a new file from its
        // creation on (the library gives its journals the database file's mode)
        if (!QFileInfo::exists(t.database)) {
            QFile empty(t.database);
            if (openPrivateFile(empty, QIODevice::WriteOnly | QIODevice::NewOnly)) empty.close();
        }
        makeFilePrivate(t.database);
        configureEmbeddedLibrary();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(t.database);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(t.host);
        db.setPort(t.port);
        db.setDatabaseName(t.database);
        db.setUserName(t.user);
        db.setPassword(t.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=15"));
    }
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!db.open()) {
        const DbError why = driverError(t.backend, db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw why;
    }
    databaseName_ = t.backend == Backend::SQLite ? QFileInfo(t.database).completeBaseName() : t.database;
    opened_ = true;
    depth_ = 0;
    rollbackOnly_ = false;
    writeLocked_ = false;
    clockTold_ = 0;
    clockToldInTransaction_ = false;
    if (t.backend == Backend::SQLite) {
        const QVariant handle = database().driver()->handle();
        sqlite3* const raw = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                                 ? *static_cast<sqlite3* const*>(handle.constData())
                                 : nullptr;
        if (raw) sqlite3_busy_handler(raw, waitForLock, this);
        registerEmbeddedFunctions();
        // a database only in memory has no log
        const bool logged = scalar(QStringLiteral("PRAGMA journal_mode=WAL"))
                                .toString()
                                .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        // The log is copied into the file by a thread of the connection after the commits, not by
        // the commit that takes it past its length (a large load's COMMIT would write every page
        // twice before it returns).
        if (raw && logged) {
            const char* file = sqlite3_db_filename(raw, "main");
            if (file && *file) held_->log = std::make_unique<LogCheckpointer>(raw, QString::fromUtf8(file));
        }
        execute(QStringLiteral("PRAGMA foreign_keys=ON"));
        // The lists join their items to a large contract table page by page at random: the file
        // is read through a mapping of up to 1 GiB (no copy through read calls; the pages are the
        // system's file cache, shared by every program on this machine, as the WAL file already
        // requires). Each connection keeps up to 64 MiB of pages of its own, so that a large
        // transaction (a posting pass, a closing) keeps its changed pages in memory rather than
        // writing them out to the log again and again before its commit.
        execute(QStringLiteral("PRAGMA mmap_size=1073741824"));
        execute(QStringLiteral("PRAGMA cache_size=-65536"));
        // The passing tables of a statement (a sort, a DISTINCT, a trigger's step over one row) are
        // kept in memory: in files each would be made and removed again, which a trigger run for
        // every row of a load pays for each row.
        execute(QStringLiteral("PRAGMA temp_store=MEMORY"));
        derived::keep(*this);
    } else {
        execute(QStringLiteral("SET client_min_messages TO warning"));
        findOwnFunctions();
    }
}

void Connection::findOwnFunctions() {
    if (backend() != Backend::PostgreSQL) return;
    // a plain look-up of the server's catalogue, outside the statement machinery (it also runs
    // while the program ends); a look-up that fails leaves the program's functions in use
    QSqlQuery q(database());
    const bool found = q.exec(QStringLiteral("SELECT to_regprocedure('hu_fold(text)') IS NOT NULL AND "
                                             "to_regprocedure('hu_order(text)') IS NOT NULL")) &&
                       q.next();
    dialect_ = Dialect(Backend::PostgreSQL, !found || q.value(0).toBool());
}

void Connection::registerEmbeddedFunctions() {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    registerSqliteTextFunctions(db.driver()->handle());
    registerSqliteNumberFunctions(db.driver()->handle());
    registerSqliteClock(db.driver()->handle());
}

// The server's session learns the program's clock before the first statement after it changed.
// A setting made inside a transaction goes with its rollback, so one made there is made again
// after the transaction (and after any statement that may roll back to a savepoint).
void Connection::tellClock() {
    settleCursor();
    if (backend() != Backend::PostgreSQL) return;  // the embedded function reads the clock itself
    const clock::FixedState fixed = clock::fixedState();
    if (fixed.changes == clockTold_) return;
    QSqlError why;
    if (!tellServerClock(database(), fixed.moment, &why)) throw driverError(backend(), why);
    clockTold_ = fixed.changes;
    clockToldInTransaction_ = depth_ > 0;
}

void Connection::close() {
    opened_ = false;
    closeDatabase();
}

void Connection::closeDatabase() {
    settleCursor();
    forgetStatements(true);
    // the thread's connection closes first: the last one to close copies what is left and removes
    // the log
    held_->log.reset();
    if (!QSqlDatabase::contains(name_)) return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen()) db.close();
    depth_ = 0;
    writeLocked_ = false;
}

bool Connection::isOpen() const {
    if (!QSqlDatabase::contains(name_)) return false;
    return QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(name_, false);
}

void Connection::requireOpen() const {
    if (isOpen()) return;
    // A server connection that the driver closed after its session was lost is reopened by the
    // statement itself (withReopen); only a connection never opened, or closed on purpose, fails.
    if (opened_ && backend() == Backend::PostgreSQL) return;
    throw DbError(QStringLiteral("A kapcsolat nincs megnyitva."));
}

namespace {
// An embedded connection keeps the schema it last read. A statement prepared against it and then
// re-prepared by SQLite because another connection changed a table may come back with another
// number of columns than the driver sized its row for ("SELECT *"). Reading the catalogue first
// makes the connection load the current schema, so the statement is prepared against that.
void freshEmbeddedSchema(const QSqlDatabase& db, const QString& sql) {
    if (!sql.contains(QLatin1Char('*'))) return;
    QSqlQuery probe(db);
    probe.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
}

// What a statement means for the kept statements: row work may be kept; a savepoint set or
// released leaves them be; anything else (a table made, altered or dropped, a savepoint rolled
// back to, a setting, a pragma) may change what their names resolve to, and they go after it.
enum class StatementKind { RowWork, Savepoint, Other };

StatementKind statementKind(const QString& sql) {
    qsizetype from = 0;
    while (from < sql.size() && (sql[from].isSpace() || sql[from] == QLatin1Char('('))) ++from;
    qsizetype to = from;
    while (to < sql.size() && sql[to].isLetter()) ++to;
    const QStringView word = QStringView(sql).mid(from, to - from);
    for (const char* w : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE", "VALUES"})
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return StatementKind::RowWork;
    for (const char* w : {"SAVEPOINT", "RELEASE"})
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return StatementKind::Savepoint;
    return StatementKind::Other;
}

// How many times the embedded library has prepared the statement again since it was prepared.
int embeddedReprepares(const QSqlQuery& q) {
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return -1;
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
    return stmt ? sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) : -1;
}

void bindAndRun(Backend backend, QSqlQuery& q, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) throw driverError(backend, q.lastError());
}

// A kept statement that fails: the embedded database's driver may have given up the statement, and
// the transaction goes on, so it is prepared again at its next run; PostgreSQL keeps it (the failure
// broke the transaction, and it is freed once that is over).
void runKept(Backend backend, StatementCache& kept, const QString& sql, QSqlQuery& q,
             const QVariantList& params) {
    try {
        bindAndRun(backend, q, params);
    } catch (const DbError&) {
        if (backend == Backend::SQLite) kept.drop(sql);
        throw;
    }
}
}  // namespace

// On PostgreSQL a failed statement breaks its transaction, and every statement after it fails
// with "current transaction is aborted" (25P02) until the rollback: such a failure tells the first
// one's cause again, which is what the user needs to hear. A statement that succeeds again (after
// a rollback to a savepoint) starts the count anew.
template <typename F>
auto Connection::keepingFirstFailure(F&& work) -> decltype(work()) {
    if (backend() != Backend::PostgreSQL || depth_ == 0) return work();
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            held_->firstFailure.reset();
        } else {
            auto result = work();
            held_->firstFailure.reset();
            return result;
        }
    } catch (const DbError& e) {
        if (e.nativeCode().trimmed() == QLatin1String("25P02") && held_->firstFailure)
            throw DbError(*held_->firstFailure);
        held_->firstFailure = e;
        throw;
    }
}

// Runs `sql` with `params`. Row work with values inside a transaction runs from the kept
// statements (prepared and kept on its first run); any other statement is prepared into `own`.
// The caller reads the rows and finishes the query.
QSqlQuery& Connection::run(const QString& sql, const QVariantList& params, bool rowWork,
                           std::unique_ptr<QSqlQuery>& own) {
    tellClock();
    const bool keep = rowWork && depth_ > 0 && !params.isEmpty();
    if (QSqlQuery* kept = keep ? statements_.find(sql) : nullptr) {
        runKept(backend(), statements_, sql, *kept, params);
        return *kept;
    }
    // A read with values outside a transaction runs from the statement kept prepared for the
    // session: on PostgreSQL one round trip instead of three (prepare, execute, free), on the
    // embedded database without parsing and planning it again. Another connection may have changed
    // the table since. The server refuses a plan whose result no longer fits (SQLSTATE 0A000); the
    // embedded library prepares the statement again on its first step, after the driver sized its
    // row for the old columns, which its count of such preparations tells. Either way the read is
    // prepared anew, as it would be the first time.
    const bool keepRead = rowWork && depth_ == 0 && !params.isEmpty() && isRead(sql);
    if (QSqlQuery* kept = keepRead ? reads_.find(sql) : nullptr) {
        if (backend() == Backend::SQLite) {
            const int before = embeddedReprepares(*kept);
            try {
                bindAndRun(backend(), *kept, params);
            } catch (const DbError&) {
                reads_.drop(sql);
                throw;
            }
            if (embeddedReprepares(*kept) == before) return *kept;
            reads_.drop(sql);
        } else {
            try {
                bindAndRun(backend(), *kept, params);
                return *kept;
            } catch (const DbError& e) {
                if (e.nativeCode().trimmed() != QLatin1String("0A000")) throw;
                reads_.drop(sql);
            }
        }
    }
    if (backend() == Backend::SQLite) freshEmbeddedSchema(database(), sql);
    auto q = std::make_unique<QSqlQuery>(database());
    q->setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q->exec(sql)) throw driverError(backend(), q->lastError());
        own = std::move(q);
        return *own;
    }
    if (!q->prepare(sql)) throw driverError(backend(), q->lastError());
    if (keepRead) {
        QSqlQuery* kept = reads_.keep(sql, std::move(q));
        bindAndRun(backend(), *kept, params);
        return *kept;
    }
    // Kept before it runs, so that on PostgreSQL a statement that fails is not freed inside the
    // transaction its failure broke.
    if (!keep) {
        own = std::move(q);
        bindAndRun(backend(), *own, params);
        return *own;
    }
    QSqlQuery* kept = statements_.keep(sql, std::move(q));
    runKept(backend(), statements_, sql, *kept, params);
    return *kept;
}

ResultSet Connection::query(const QString& sql, const QVariantList& params) {
    requireOpen();
    // a statement sent into an open COPY would wait for the server, which waits for the rows
    if (copying_)
        throw DbError(QStringLiteral("A kapcsolaton még tart a sorok küldése."), QStringLiteral("55000"));
    if (observer_) observer_(sql, params);
    noteRowAccess(sql);
    const StatementKind kind = statementKind(sql);
    ResultSet rs = keepingFirstFailure([&] {
        return namingTable(sql, [&] {
            return withReopen(*this, isRead(sql), [&] {
                std::unique_ptr<QSqlQuery> own;
                QSqlQuery& q = run(sql, params, kind == StatementKind::RowWork, own);
                ResultSet read = ResultSet::fromQuery(q, backend() == Backend::SQLite);
                if (backend() == Backend::PostgreSQL)
                    read.setFieldNames(writtenColumnNames(sql, read.fields()));
                q.finish();
                return read;
            });
        });
    });
    if (kind == StatementKind::Other) forgetStatements(true);
    return rs;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    requireOpen();
    // a statement sent into an open COPY would wait for the server, which waits for the rows
    if (copying_)
        throw DbError(QStringLiteral("A kapcsolaton még tart a sorok küldése."), QStringLiteral("55000"));
    if (observer_) observer_(sql, params);
    noteRowAccess(sql);
    const StatementKind kind = statementKind(sql);
    const int n = keepingFirstFailure([&] {
        return namingTable(sql, [&] {
            return withReopen(*this, isRead(sql), [&] {
                std::unique_ptr<QSqlQuery> own;
                QSqlQuery& q = run(sql, params, kind == StatementKind::RowWork, own);
                const int affected = q.numRowsAffected();
                while (q.isSelect() && q.next()) {
                }
                q.finish();
                return affected;
            });
        });
    });
    if (kind == StatementKind::Other) forgetStatements(true);
    return n;
}

std::unique_ptr<QSqlQuery> Connection::openCursor(RowCursor& cursor, const QString& sql,
                                                  const QVariantList& params, QStringList& fields) {
    requireOpen();
    // a statement sent into an open COPY would wait for the server, which waits for the rows
    if (copying_)
        throw DbError(QStringLiteral("A kapcsolaton még tart a sorok küldése."), QStringLiteral("55000"));
    if (observer_) observer_(sql, params);
    noteRowAccess(sql);
    auto q = keepingFirstFailure([&] {
        return namingTable(sql, [&] {
            return withReopen(*this, true, [&] {
                tellClock();
                if (backend() == Backend::SQLite) freshEmbeddedSchema(database(), sql);
                auto own = std::make_unique<QSqlQuery>(database());
                own->setForwardOnly(true);
                // on the server, outside a transaction: from a cursor of its own transaction (the
                // driver would read a prepared statement's whole result first, and a statement
                // without values would be planned and compiled for its last row, not its first)
                if (backend() == Backend::PostgreSQL && depth_ == 0 &&
                    openServerCursor(cursor, *own, sql, params))
                    return own;
                // without values as it stands: prepared, PostgreSQL hands its rows over slower
                if (params.isEmpty()) {
                    if (!own->exec(sql)) throw driverError(backend(), own->lastError());
                } else {
                    if (!own->prepare(sql)) throw driverError(backend(), own->lastError());
                    bindAndRun(backend(), *own, params);
                }
                return own;
            });
        });
    });
    const QSqlRecord record = q->record();
    fields.clear();
    for (int c = 0; c < record.count(); ++c) fields << record.fieldName(c);
    if (backend() == Backend::PostgreSQL) fields = writtenColumnNames(sql, fields);
    cursor_ = &cursor;
    return q;
}

bool Connection::openServerCursor(RowCursor& cursor, QSqlQuery& columns, const QString& sql,
                                  const QVariantList& params) {
    QSqlQuery step(database());
    if (!step.exec(QStringLiteral("BEGIN"))) throw driverError(backend(), step.lastError());
    const QString name = QStringLiteral("kelvora_rows_%1").arg(++serverCursors_);
    bool declared = false;
    try {
        declared = declareServerCursor(database().driver()->handle(), name, sql, params);
    } catch (const DbError&) {
        step.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    if (!declared) {
        step.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    // no row yet, the columns: the first read asks for its part
    if (!columns.exec(QStringLiteral("FETCH FORWARD 0 FROM ") + name)) {
        const QSqlError failure = columns.lastError();
        step.exec(QStringLiteral("ROLLBACK"));
        throw driverError(backend(), failure);
    }
    cursor.serverName_ = name;
    cursor.partLeft_ = 0;
    cursor.partAll_ = false;
    return true;
}

bool Connection::fetchServerPart(RowCursor& cursor, int rows) {
    // the server sends a FETCH's rows once it has made them all: a part at a time
    auto part = std::make_unique<QSqlQuery>(database());
    part->setForwardOnly(true);
    const QString count = rows > 0 ? QString::number(rows) : QStringLiteral("ALL");
    if (!part->exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count, cursor.serverName_))) {
        cursor.query_ = std::move(part);  // its failure is the cursor's
        return false;
    }
    cursor.query_ = std::move(part);
    cursor.partLeft_ = rows > 0 ? rows : 0;
    cursor.partAll_ = rows <= 0;
    return true;
}

void Connection::closeCursor(RowCursor& cursor) {
    if (cursor_ == &cursor) cursor_ = nullptr;
    if (!cursor.query_) return;
    const QSqlError failure = cursor.query_->lastError();
    cursor.query_->finish();
    cursor.query_.reset();
    // the server cursor's own transaction ends with it (it wrote nothing)
    if (!std::exchange(cursor.serverName_, QString()).isEmpty())
        QSqlQuery(database()).exec(failure.isValid() ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"));
    if (failure.isValid()) cursor.failure_ = driverError(backend(), failure);
}

void Connection::settleCursor() {
    if (!cursor_) return;
    RowCursor* open = std::exchange(cursor_, nullptr);
    open->holdRest();
}

void Connection::forgetStatements(bool reads) {
    statements_.clear();
    if (reads) reads_.clear();
    held_->embedded.clear();
    if (clockToldInTransaction_) {
        clockTold_ = kClockUntold;
        clockToldInTransaction_ = false;
    }
}

EmbeddedStatement* Connection::keptEmbedded(const QString& sql) {
    if (depth_ == 0) return nullptr;
    std::unique_ptr<EmbeddedStatement>& kept = held_->embedded[sql];
    if (!kept) kept = prepareEmbedded(sql);
    return kept.get();
}

std::unique_ptr<EmbeddedStatement> Connection::prepareEmbedded(const QString& sql) {
    requireOpen();
    if (backend() != Backend::SQLite) return nullptr;
    settleCursor();
    return namingTable(
        sql, [&] { return std::make_unique<EmbeddedStatement>(database().driver()->handle(), sql); });
}

void Connection::runEmbedded(EmbeddedStatement& statement, const QString& sql, const QVariant* values,
                             int count, QVariantList* firstColumn) {
    requireOpen();
    settleCursor();
    if (observer_) observer_(sql, QVariantList(values, values + count));
    noteRowAccess(sql);
    namingTable(sql, [&] { statement.run(values, count, firstColumn); });
}

bool Connection::canCopy() const {
    return backend() == Backend::PostgreSQL && database().isOpen() &&
           serverCopyHandle(database().driver()->handle());
}

void Connection::runCopy(const QString& sql, const QByteArray& data, const QVariant* values,
                         qsizetype count) {
    requireOpen();
    settleCursor();
    if (observer_) observer_(sql, QVariantList(values, values + count));
    noteRowAccess(sql);
    keepingFirstFailure(
        [&] { namingTable(sql, [&] { runServerCopy(database().driver()->handle(), sql, data); }); });
}

void Connection::sendCopy(std::unique_ptr<ServerCopyStream>& stream, const QString& sql,
                          const QByteArray& data, const QVariant* values, qsizetype count, bool binary) {
    requireOpen();
    // the rows of a cursor still being read go first: the COPY takes the server's connection
    if (!stream) settleCursor();
    if (observer_) observer_(sql, QVariantList(values, values + count));
    if (!stream) noteRowAccess(sql);
    if (!stream)
        stream = keepingFirstFailure([&] {
            return namingTable(sql, [&] {
                return std::make_unique<ServerCopyStream>(database().driver()->handle(), sql, &copying_,
                                                          binary);
            });
        });
    stream->send(data);
}

void Connection::finishCopy(ServerCopyStream& stream) {
    keepingFirstFailure([&] { stream.finish(); });
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    ResultSet rs = query(sql, params);
    if (rs.recordCount() == 0 || rs.fieldCount() == 0) return {};
    return rs.at(0, 0);
}

namespace {
// The embedded database lets one writer at a time in, and a transaction that read before it wrote
// cannot wait for the write lock: when another workstation wrote meanwhile its reads are stale,
// and the database refuses it at once instead of running the busy wait. So every embedded
// transaction takes the write lock at its start (BEGIN IMMEDIATE), where the connection waits for
// the other workstations' writes (waitForLock); readers outside a transaction are never held up
// (WAL). A database file that may only be read has no write lock to take: with `readOnlyPlain` its
// transaction begins as a plain one. Gives whether the write lock is held.
bool beginImmediate(const QSqlDatabase& db, bool readOnlyPlain) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return true;
    const bool readOnly = (q.lastError().nativeErrorCode().toInt() & 0xff) == 8;  // SQLITE_READONLY
    if (!readOnly || !readOnlyPlain) throw driverError(Backend::SQLite, q.lastError());
    QSqlQuery plain(db);
    if (!plain.exec(QStringLiteral("BEGIN"))) throw driverError(Backend::SQLite, plain.lastError());
    return false;
}
}  // namespace

void Connection::begin() {
    settleCursor();
    if (depth_ == 0) {
        forgetStatements();
        held_->firstFailure.reset();
        if (backend() == Backend::SQLite) {
            requireOpen();
            writeLocked_ = beginImmediate(database(), true);
        } else {
            withReopen(*this, true, [this] {
                if (!database().transaction()) throw driverError(backend(), database().lastError());
                return 0;
            });
        }
        rollbackOnly_ = false;
        startForm(Form::Plain);
    }
    ++depth_;
}

void Connection::startForm(Form form) {
    form_ = form;
    firstRead_.clear();
    wrote_ = false;
}

// A plain transaction's statement: the first read before its first write is noted, and a write
// after it is reported (strict: refused before it runs).
void Connection::noteRowAccess(const QString& sql) {
    if (depth_ == 0 || form_ != Form::Plain || wrote_ || ownLookups_ > 0) return;
    const RowAccess access = rowAccess(sql);
    if (access == RowAccess::Read) {
        if (firstRead_.isEmpty()) firstRead_ = sql;
    } else if (access == RowAccess::Write) {
        noteWrite(sql);
    }
}

void Connection::lockTable(const QString& table) {
    if (depth_ == 0)
        throw DbError(QStringLiteral("Belső hiba: tábla zárolása csak nyitott tranzakcióban kérhető."));
    const QString lock = QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table);
    if (backend() == Backend::PostgreSQL)
        execute(lock);
    else
        noteWrite(lock);
}

void Connection::noteWrite(const QString& sql) {
    if (depth_ == 0 || form_ != Form::Plain || wrote_) return;
    wrote_ = true;
    if (!firstRead_.isEmpty()) reportReadThenWrite(firstRead_, sql);
}

void Connection::beginSerializable() {
    const bool outermost = depth_ == 0;
    begin();
    if (!outermost) return;
    startForm(Form::Serializable);
    if (backend() != Backend::PostgreSQL) return;
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"))) {
        const DbError why = driverError(backend(), q.lastError());
        rollback();
        throw why;
    }
}

void Connection::beginWrite() {
    // Nested, the job's lock is taken from here on (its advisory lock on PostgreSQL, the write lock
    // the open transaction holds on the embedded database): for the open transaction's form, the
    // point of its first write.
    if (depth_ > 0) noteWrite(QStringLiteral("(a munka zárolása)"));
    if (backend() != Backend::SQLite) {
        const bool outermost = depth_ == 0;
        begin();
        if (outermost) startForm(Form::Write);
        return;
    }
    if (depth_ > 0) {
        if (!writeLocked_)
            throw DbError(QStringLiteral(
                "Belső hiba: a munka zárolása csak egy írásra nyitott tranzakcióban kérhető."));
        ++depth_;
        return;
    }
    startForm(Form::Write);
    requireOpen();
    settleCursor();
    forgetStatements();
    held_->firstFailure.reset();
    beginImmediate(database(), false);
    writeLocked_ = true;
    rollbackOnly_ = false;
    ++depth_;
}

void Connection::commit() {
    if (depth_ <= 0) throw DbError(QStringLiteral("Nincs nyitott tranzakció."));
    --depth_;
    if (depth_ > 0) return;
    settleCursor();
    if (rollbackOnly_) {
        writeLocked_ = false;
        database().rollback();
        forgetStatements();
        rollbackOnly_ = false;
        throw DbError(QStringLiteral("A tranzakciót visszavonták."));
    }
    writeLocked_ = false;
    const bool committed = database().commit();
    std::optional<DbError> broken;
    broken.swap(held_->firstFailure);
    // the kept statements go once the transaction is over (a failed commit is rolled back first)
    if (!committed) {
        DbError why = broken ? *broken : driverError(backend(), database().lastError());
        // a session lost before the commit reached the server took the transaction with it
        if (sessionLostInTransaction(*this, why)) why = DbError(lostConnectionText());
        database().rollback();
        forgetStatements();
        throw why;
    }
    forgetStatements();
}

void Connection::rollback() {
    if (depth_ <= 0) return;
    --depth_;
    if (depth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    settleCursor();
    if (isOpen()) database().rollback();
    held_->firstFailure.reset();
    writeLocked_ = false;
    forgetStatements();  // after the rollback: PostgreSQL frees them only outside a broken transaction
    rollbackOnly_ = false;
}

namespace {
// The connection's own look-up of the catalogue, not a read the caller decides from.
struct OwnLookup {
    explicit OwnLookup(int& depth) : depth_(depth) { ++depth_; }
    ~OwnLookup() { --depth_; }
    int& depth_;
};
}  // namespace

QStringList Connection::tables() {
    const OwnLookup own(ownLookups_);
    QStringList out;
    if (backend() == Backend::SQLite) {
        const ResultSet rs = query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
        for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0).toString();
    } else {
        // what information_schema.tables lists of the current schema (tables, views, foreign and
        // partitioned tables the login may use), read from the catalogue itself: the view is planned
        // anew for each look-up, at many times the cost of the look-up
        const ResultSet rs = query(QStringLiteral(
            "SELECT c.relname FROM pg_class c WHERE c.relnamespace = (SELECT n.oid FROM pg_namespace n "
            "WHERE n.nspname = current_schema()) AND c.relkind IN ('r', 'v', 'f', 'p') AND "
            "(pg_has_role(c.relowner, 'USAGE') OR has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, "
            "DELETE, TRUNCATE, REFERENCES, TRIGGER') OR has_any_column_privilege(c.oid, 'SELECT, INSERT, "
            "UPDATE, REFERENCES'))"));
        for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0).toString();
    }
    return out;
}

QStringList Connection::columns(const QString& table) {
    const OwnLookup own(ownLookups_);
    QStringList out;
    if (backend() == Backend::SQLite) {
        const ResultSet rs = query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
        for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0).toString();
        if (out.isEmpty()) {  // the pragma wants the stored spelling; find it case-insensitively
            for (const QString& t : tables())
                if (t.compare(table, Qt::CaseInsensitive) == 0 && t != table) return columns(t);
        }
    } else {
        const auto read = [this, &out](const QString& stored) {
            // as information_schema.columns lists them, from the catalogue itself (see tables())
            const ResultSet rs = query(
                QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                               "WHERE c.relnamespace = (SELECT n.oid FROM pg_namespace n WHERE n.nspname = "
                               "current_schema()) AND c.relname = ? AND c.relkind IN ('r', 'v', 'f', 'p') "
                               "AND a.attnum > 0 AND NOT a.attisdropped AND (pg_has_role(c.relowner, "
                               "'USAGE') OR has_column_privilege(c.oid, a.attnum, 'SELECT, INSERT, UPDATE, "
                               "REFERENCES')) ORDER BY a.attnum"),
                {stored});
            for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0).toString();
        };
        // the name as written, then as the server stores a name written without quotes
        read(table);
        if (out.isEmpty() && table.toLower() != table) read(table.toLower());
        if (!out.isEmpty()) return out;
        // Another spelling of the name: the stored one, found on this side, as the server's lower()
        // does not fold every accented capital (a name such as "ÜKFolyószla" would find no columns).
        for (const QString& t : tables())
            if (t != table && t != table.toLower() &&
                (t.compare(table, Qt::CaseInsensitive) == 0 || t.toLower() == table.toLower())) {
                read(t);
                break;
            }
    }
    return out;
}

bool Connection::hasTable(const QString& table) {
    const OwnLookup own(ownLookups_);
    // On the embedded database a name as stored, or differing from it only in the letter case of
    // its ASCII letters, is found without listing every table (the schema's update asks for many);
    // another spelling ("ü" for "Ü") through the list.
    if (backend() == Backend::SQLite &&
        scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE "
                              "NOCASE AND name NOT LIKE 'sqlite_%'"),
               {table})
                .toInt() > 0)
        return true;
    for (const QString& t : tables())
        if (t.compare(table, Qt::CaseInsensitive) == 0 || t.toLower() == table.toLower()) return true;
    return false;
}

void Connection::refreshStatistics(const QString& table) {
    if (backend() != Backend::PostgreSQL) return;
    execute(QStringLiteral("ANALYZE ") + Schema::quoteIdent(table));
}

bool Connection::hasColumn(const QString& table, const QString& column) {
    for (const QString& c : columns(table))
        if (c.toLower() == column.toLower()) return true;
    return false;
}

}  // namespace kelvora::db
