#pragma once

#include "db/dberror.h"
#include "db/dialect.h"
#include "db/resultset.h"
#include "db/statementcache.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace kelvora::db {

class EmbeddedStatement;
class ServerCopyStream;
class RowCursor;

// One database connection, opened from an ADO-style connection text:
//   Data Source empty            -> the embedded SQLite database named by Initial Catalog
//                                    (a file "<name>.sqlite" in the data folder, or a path);
//   Data Source "host[,port]"    -> PostgreSQL, database Initial Catalog, User ID, Password.
// Provider may name the backend ("QSQLITE", "QPSQL"); other providers choose by Data Source.
// Every statement takes its values as bound parameters; failures throw DbError.
class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setConnectionText(const QString& text) { text_ = text; }
    const QString& connectionText() const { return text_; }

    // Opens with the connection text; a missing embedded database is an error unless `create`.
    void open(bool create = false);
    void open(const QString& text, bool create = false) {
        text_ = text;
        open(create);
    }
    void open(const char* text, bool create = false) { open(QString::fromUtf8(text), create); }
    void close();
    bool isOpen() const;

    Backend backend() const { return dialect_.backend(); }
    const Dialect& dialect() const { return dialect_; }
    // Looks again whether the database has the program's text functions (the dialect writes its
    // comparisons with them only then); the schema's set-up calls it once it has made them.
    void findOwnFunctions();
    QSqlDatabase database() const;
    QString databaseName() const { return databaseName_; }

    ResultSet query(const QString& sql, const QVariantList& params = {});
    int execute(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Transactions nest: only the outermost begin/commit reach the database; a rollback at any
    // depth rolls the whole transaction back.
    //
    // Inside a transaction a statement that reads or writes rows and takes values stays prepared
    // for the rest of the transaction, and the same text runs again with new values. What the
    // transaction touched no other connection can change under it (PostgreSQL's locks, the
    // embedded database's snapshot); a statement of this connection that is not plain row work
    // (a table made or altered, a savepoint rolled back to, a setting) drops the kept statements,
    // and so do the transaction's end, a reopening and closing.
    //
    // The embedded database begins every transaction IMMEDIATE: it holds the write lock from its
    // start, so that its reads stay current until it writes. Every statement of the embedded
    // connection that needs a lock other workstations hold (a begin, a write outside a transaction)
    // waits for it for as long as they keep taking it, up to five minutes, before it fails as busy
    // with nothing changed.
    void begin();
    // begin() for a transaction that reads rows and writes from what it read (db::repeatable): on
    // PostgreSQL it runs SERIALIZABLE, so that the server refuses an interleaving with another
    // workstation that would lose a change (SQLSTATE 40001) instead of letting it through; the
    // embedded database's IMMEDIATE begin serialises already. Nested, it joins the open transaction.
    void beginSerializable();
    // A transaction for a job that must not run twice at once (db::JobTransaction): the embedded
    // database begins it IMMEDIATE and waits as begin() does; PostgreSQL begins as begin() does
    // (the job's advisory lock serialises there). Nested inside an open transaction, the embedded
    // database requires that one to hold the write lock (every transaction that begin() opened
    // does).
    void beginWrite();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }
    // The form of the open outermost transaction: Plain from begin(), Serializable from
    // beginSerializable(), Write from beginWrite(). A plain transaction that writes after it read
    // rows is reported (db/transactionform.h; db/transaction.h says which form a store takes).
    enum class Form { Plain, Serializable, Write };
    Form transactionForm() const { return form_; }
    // Inside a transaction, keeps every other workstation's transaction that takes the same lock
    // out of `table` until this one ends, for work that decides from the table's rows as a whole
    // (the highest key, for the next one): on PostgreSQL LOCK TABLE ... IN SHARE ROW EXCLUSIVE MODE
    // (plain reads of the table go on), on the embedded database the write lock that the
    // transaction's IMMEDIATE begin holds already. For the check of the transaction's form it is
    // the transaction's first write.
    void lockTable(const QString& table);
    // How many steps this connection has waited for a lock of the embedded database that another
    // workstation held, and how many times it ran a transaction again after a conflict
    // (db::repeatable), since it was made: how long a workstation had to wait, and what a failure
    // after a long wait is reported with.
    int retries() const { return retries_.load(); }
    void countRetry() { ++retries_; }

    QStringList tables();
    QStringList columns(const QString& table);
    bool hasTable(const QString& table);
    bool hasColumn(const QString& table, const QString& column);

    // After a bulk write, lets the server's planner see the table as it now is, inside the
    // transaction too, so that the statements after it are planned for its real size. The embedded
    // database needs no such step and is left alone; a server login that may not analyse the table
    // gets a warning from the server, not a failure.
    void refreshStatistics(const QString& table);

    // How many prepared statements the connection keeps now for its transaction (at most 32; none
    // outside a transaction).
    int keptStatements() const { return statements_.size(); }
    // How many reads with values the connection keeps prepared for its session, outside its
    // transactions (at most 32). A statement that is not plain row work drops them, as it drops the
    // transaction's, and so do a reopening and closing.
    int keptReads() const { return reads_.size(); }

    // Rows written many at a time on the embedded database: a statement prepared once on the
    // connection's own handle (EmbeddedStatement), run by runEmbedded, which shows it to the
    // statement observer and names the table it was writing when it fails. Null on PostgreSQL.
    // Kept no longer than the transaction it works in.
    std::unique_ptr<EmbeddedStatement> prepareEmbedded(const QString& sql);
    void runEmbedded(EmbeddedStatement& statement, const QString& sql, const QVariant* values, int count,
                     QVariantList* firstColumn);
    // The same statement prepared once and kept by the connection while its transaction lasts (as
    // the kept statements are); null outside a transaction and on PostgreSQL.
    EmbeddedStatement* keptEmbedded(const QString& sql);

    // Rows written on PostgreSQL by a COPY ... FROM STDIN statement on the driver's own handle
    // (servercopy.h): `data` holds the rows' lines, `values` the same rows' values, which the
    // statement observer sees with the statement. A failure names the table it was writing.
    // canCopy(): whether the connection has such a handle.
    bool canCopy() const;
    void runCopy(const QString& sql, const QByteArray& data, const QVariant* values, qsizetype count);
    // The same statement kept open across many sends (ServerCopyStream, opened into `stream` by
    // the first): each send shows the statement observer the statement with its rows' values
    // (an observer that runs statements may do so only before the stream opens); the finish reads
    // the server's answer and throws its refusal (CopyRefused, naming the refused line). With
    // `binary` the stream opened takes COPY's binary form (`data` holds whole rows of it).
    void sendCopy(std::unique_ptr<ServerCopyStream>& stream, const QString& sql, const QByteArray& data,
                  const QVariant* values, qsizetype count, bool binary = false);
    void finishCopy(ServerCopyStream& stream);

    // Sees every statement this connection runs, with its bound values, before it runs (tests use
    // it to check what a piece of work sends). An empty function removes it.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& params)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }
    // Shows the observer a statement run on database() itself (rowstream.h).
    void showObserver(const QString& sql, const QVariantList& params) const {
        if (observer_) observer_(sql, params);
    }

    // Tells the server's session of a change of the program's clock (db/clock.h) since it was last
    // told; every statement of the connection does it first. For a query run on database() itself.
    void tellClock();

    // The old command time-out (0 = no limit); statements here are not timed out.
    void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }
    int commandTimeout() const { return commandTimeout_; }

    // Where a parsed connection text leads (used by open, and to show a text without its secret).
    struct Target {
        Backend backend = Backend::SQLite;
        QString database;  // embedded: the file path; PostgreSQL: the database name
        QString host;
        int port = 5432;
        QString user;
        QString password;
    };
    static Target resolve(const QString& text);  // throws DbError on a malformed text
    static QString embeddedPath(const QString& databaseName);

  private:
    friend class RowCursor;
    // The open query of a cursor (rowcursor.h), which becomes the connection's open cursor, and
    // its columns; closeCursor finishes it. Every other statement reads the open cursor's rows to
    // their end first (settleCursor).
    std::unique_ptr<QSqlQuery> openCursor(RowCursor& cursor, const QString& sql, const QVariantList& params,
                                          QStringList& fields);
    void closeCursor(RowCursor& cursor);
    // Declares the statement as the cursor's cursor of the server, in a transaction of its own,
    // and runs `columns` for its columns (servercursor.h); false, with nothing left open, when a
    // value has no form there. fetchServerPart() runs the cursor's query over its next `rows` rows
    // (0: all that are left); false when the server refused them.
    bool openServerCursor(RowCursor& cursor, QSqlQuery& columns, const QString& sql,
                          const QVariantList& params);
    bool fetchServerPart(RowCursor& cursor, int rows);
    void settleCursor();
    RowCursor* cursor_ = nullptr;
    int serverCursors_ = 0;  // the cursors declared on the server, for their names

    void registerEmbeddedFunctions();
    void closeDatabase();
    void requireOpen() const;
    QSqlQuery& run(const QString& sql, const QVariantList& params, bool rowWork,
                   std::unique_ptr<QSqlQuery>& own);

    QString name_;
    QString text_;
    QString databaseName_;
    Dialect dialect_;
    int depth_ = 0;
    // The open transaction's form, and for a plain one the first statement that read rows before
    // its first write, and whether it wrote (or locked) yet (noteRowAccess).
    Form form_ = Form::Plain;
    QString firstRead_;
    bool wrote_ = false;
    // The connection's own look-ups of the catalogue (tables(), columns()) are not the caller's reads.
    int ownLookups_ = 0;
    void noteRowAccess(const QString& sql);
    void noteWrite(const QString& sql);
    void startForm(Form form);
    bool opened_ = false;  // opened and not closed on purpose since (a lost session keeps it)
    bool rollbackOnly_ = false;
    bool writeLocked_ = false;     // the open embedded transaction began IMMEDIATE
    std::atomic<int> retries_{0};  // read by another thread too (a test watching it wait)
    int commandTimeout_ = 30;
    StatementObserver observer_;
    // A COPY of sendCopy is open: the server reads nothing else until it ends, so no other
    // statement is sent meanwhile.
    bool copying_ = false;
    // Which change of the program's clock the server's session was told of (db/clocksql.h).
    static constexpr quint64 kClockUntold = ~quint64(0);
    quint64 clockTold_ = 0;
    bool clockToldInTransaction_ = false;
    StatementCache statements_;
    StatementCache reads_;
    // The embedded statements kept for the transaction by their text (keptEmbedded), and the failure
    // that broke the open server transaction: the statements after it fail only because of it, and
    // report it in their place. Defined with the connection's functions, so that the code of their
    // containers is compiled once and not in every file that includes the connection.
    struct Held;
    Held* held_;
    template <typename F>
    auto keepingFirstFailure(F&& work) -> decltype(work());
    // Drops the transaction's kept statements, and with `reads` the session's kept reads too.
    void forgetStatements(bool reads = false);
};

}  // namespace kelvora::db
