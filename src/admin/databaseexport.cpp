/*
 * Writes the database's tables into files of a folder, reading them in one transaction.
 * exportDatabase walks the tables and streams each one's rows in chunks to a TableWriter, whose
 * own thread takes out secrets and writes the file while the connection reads on. A queue under
 * one mutex paces the two: the reader waits while it is full, the writer while it is empty. The
 * password column is left out of the SELECT, other secrets are blanked in the rows before they
 * reach the file. An error on either side ends the export with an exception.
 */
#include "admin/databaseexport.h"

#include "common/rules/listexport.h"
#include "db/connection.h"
#include "db/connectiontext.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "db/rowstream.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QDir>
#include <QSet>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace kelvora::admin {

namespace {

bool same(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A text that holds a password as a connection text does.
bool holdsPassword(const QString& text) {
    // Either word anywhere in the text is enough, as in "Server=x;PWD=y"; what is then taken out
    // is left to redact.
    return text.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("pwd"), Qt::CaseInsensitive);
}

// A name as the database stores it, always quoted.
QString exactName(const QString& name) {
    // Inner quotes are doubled, so a"b becomes "a""b". Quoting also keeps the letter case, which
    // PostgreSQL would otherwise fold to lower case.
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The file name of a table: the spelling the program's schema gives it (the server may keep it in
// lower case), else the database's own.
QString fileBaseName(const QString& table) {
    // Compared without case: a table the server lists as jog is named after the schema's JOG.
    for (const QString& declared : db::Schema::tableNames())
        if (declared.compare(table, Qt::CaseInsensitive) == 0) return safeBaseName(declared);
    return safeBaseName(table);
}

}  // namespace

QString dataExportFolder() {
    const QString folder = dataPath(QStringLiteral("Export"));
    makePrivateFolder(folder);
    return folder;
}

QStringList baseTableNames(db::Connection& conn) {
    // SQLite's own bookkeeping tables are left out by their prefix; on the other backend the base
    // table type keeps views out.
    const db::ResultSet rs = conn.query(
        conn.backend() == db::Backend::SQLite
            ? QStringLiteral(
                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")
            : QStringLiteral(
                  "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                  "AND table_type = 'BASE TABLE'"));
    QStringList names;
    QSet<QString> seen;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString name = rs.at(r, 0).toString();
        if (seen.contains(name)) continue;
        seen.insert(name);
        names << name;
    }
    return names;
}

// Such a column never enters the SELECT, so its values are not even read. Names are compared
// without case, since the server may keep them in lower case.
bool isSecretColumn(const QString& table, const QString& column) {
    return same(table, "felhaszn") && same(column, "UkPSW");
}

// Changes the row in place; `columns` must stand in the order of the row's values. In D_Set a text
// that looks like a connection text is redacted in whichever column it stands; in szotar only a
// row whose KOD is JELSZO is touched; rows of other tables stay as they are.
void removeSecrets(const QString& table, const QStringList& columns, QVector<QVariant>& row) {
    if (same(table, "D_Set")) {
        for (QVariant& v : row)
            if (v.typeId() == QMetaType::QString && holdsPassword(v.toString()))
                v = db::ConnectionText::redact(v.toString());
        return;
    }
    if (same(table, "szotar")) {
        // Stays -1 when KOD is not among the columns, and the row is then left alone. With columns
        // KOD, NEV, ERTEK the row " jelszo", "x", "y" keeps its KOD and gets null for the other
        // two.
        qsizetype at = -1;
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (same(columns[i], "KOD")) at = i;
        if (at >= 0 && at < row.size() &&
            row[at].toString().trimmed().compare(QLatin1String("JELSZO"), Qt::CaseInsensitive) == 0)
            for (qsizetype i = 0; i < columns.size() && i < row.size(); ++i)
                if (same(columns[i], "NEV") || same(columns[i], "SZOVEG") || same(columns[i], "ERTEK"))
                    row[i] = QVariant();
    }
}

namespace {

// Writes one table's file on a thread of its own while the connection reads the next rows: the
// pieces wait in a short queue (at most kQueuedChunks of them, so memory stays bounded), and a
// failure of the writer reaches the reader at its next piece.
class TableWriter {
  public:
    TableWriter(QString table, QString base, QStringList columns)
        : table_(std::move(table)),
          base_(std::move(base)),
          columns_(std::move(columns)),
          thread_([this] { work(); }) {}
    // A writer dropped before finish() (the reading failed) leaves no file of the table.
    ~TableWriter() {
        {
            // Set before close(), so a worker woken by closed_ already sees it and drops the
            // queued rows instead of finishing the file. After finish() the thread is joined and
            // this has no effect.
            std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
        close();
        if (thread_.joinable()) thread_.join();
    }
    // The thread works on this very object, so it must be neither copied nor moved.
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void add(QVector<QVector<QVariant>> rows) {
        std::unique_lock lock(mutex_);
        // A failed writer takes no more rows, so the wait ends on failure_ too, and the error is
        // thrown here on the reader's thread.
        room_.wait(lock, [this] { return queue_.size() < kQueuedChunks || failure_; });
        if (failure_) std::rethrow_exception(failure_);
        queue_.push_back(std::move(rows));
        ready_.notify_one();
    }
    // Waits for the writer; gives the written file's path (empty without rows).
    QString finish() {
        close();
        if (thread_.joinable()) thread_.join();
        // The join has ended the worker, so failure_ and path_ are read without the lock. A
        // failure in the last chunks, after the final add(), comes out here.
        if (failure_) std::rethrow_exception(failure_);
        return path_;
    }

  private:
    // Besides these four, one chunk may be in the worker's hands and one may wait in add().
    static constexpr size_t kQueuedChunks = 4;

    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_one();
    }
    void work() {
        try {
            std::unique_ptr<ListaExportFolyam> file;
            for (;;) {
                QVector<QVector<QVariant>> rows;
                {
                    std::unique_lock lock(mutex_);
                    ready_.wait(lock, [this] { return !queue_.empty() || closed_; });
                    if (abandoned_) return;  // the file goes with its writer
                    // An empty queue after the wait means closed_ is set: the chunks added have
                    // been written, and the file can be finished.
                    if (queue_.empty()) break;
                    rows = std::move(queue_.front());
                    queue_.pop_front();
                    room_.notify_one();
                }
                // From here on the lock is released, so the reader can queue its next chunk during
                // the slow writing.
                if (secrets_)
                    for (QVector<QVariant>& row : rows) removeSecrets(table_, columns_, row);
                // Made when the first chunk comes; without one there is no file, path_ stays empty
                // and exportDatabase lists nothing for the table.
                if (!file) file = std::make_unique<ListaExportFolyam>(base_, columns_);
                file->addRows(rows);
            }
            if (file) path_ = file->finish();
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept for
            // add() or finish() to rethrow. The notification wakes a reader waiting for room.
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            queue_.clear();
            room_.notify_all();
        }
    }

    const QString table_;
    const QString base_;
    const QStringList columns_;
    // Spares other tables the call for each row. A table newly handled in removeSecrets must be
    // named here too, or its rows reach the file unchanged.
    const bool secrets_ = same(table_, "D_Set") || same(table_, "szotar");
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable room_;
    std::deque<QVector<QVector<QVariant>>> queue_;
    bool closed_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;
    QString path_;
    std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace

QStringList exportDatabase(db::Connection& conn, const QString& folder,
                           const std::function<void(const QString&, int, int)>& progress) {
    QStringList written;
    db::Transaction tx(conn);
    // Repeatable read gives the queries one snapshot, so the tables agree with each other even if
    // others write meanwhile. PostgreSQL accepts this only before the transaction's first query,
    // hence its place ahead of baseTableNames.
    if (conn.backend() == db::Backend::PostgreSQL)
        conn.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    const QStringList tables = baseTableNames(conn);
    for (int t = 0; t < tables.size(); ++t) {
        const QString& table = tables[t];
        if (progress) progress(table, t, int(tables.size()));
        QStringList columns;
        for (const QString& c : conn.columns(table))
            if (!isSecretColumn(table, c)) columns << c;
        if (columns.isEmpty()) continue;
        QStringList quoted;
        for (const QString& c : columns) quoted << exactName(c);
        // The writer gets the columns in the SELECT's order, because removeSecrets finds values by
        // position. Being local to the loop, it ends with its table, so one file is written at a
        // time.
        TableWriter writer(table, QDir(folder).filePath(fileBaseName(table)), columns);
        db::streamRows(
            conn,
            QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QStringLiteral(", ")), exactName(table)), {},
            kExportChunkRows,
            [&](const QStringList&, const QVector<QVector<QVariant>>& rows) { writer.add(rows); });
        const QString path = writer.finish();
        if (!path.isEmpty()) written << path;
    }
    tx.commit();
    return written;
}

}  // namespace kelvora::admin
