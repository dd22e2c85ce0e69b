#pragma once

// What a hand-written program does to store many rows as fast as the database takes them: on the
// embedded database one prepared INSERT on the database's own handle, its values bound by type
// (no conversion through Qt's values); on PostgreSQL one COPY ... FROM STDIN on the libpq
// connection, its text written straight from the values and sent in large pieces. The benchmarks
// of the loads compare their figures with these.

#include "db/connection.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QSqlDriver>
#include <QString>
#include <functional>
#include <string>

namespace kelvora::bench {

// One row's values for the embedded database, by position from 1 within the row.
class BareRow {
  public:
    explicit BareRow(sqlite3_stmt* s, int offset = 0) : s_(s), o_(offset) {}
    void text(int i, const char* utf8, int n) { sqlite3_bind_text(s_, o_ + i, utf8, n, SQLITE_TRANSIENT); }
    void text(int i, const std::string& utf8) { text(i, utf8.data(), int(utf8.size())); }
    void real(int i, double v) { sqlite3_bind_double(s_, o_ + i, v); }
    void whole(int i, qint64 v) { sqlite3_bind_int64(s_, o_ + i, v); }
    void null(int i) { sqlite3_bind_null(s_, o_ + i); }

  private:
    sqlite3_stmt* s_;
    int o_;
};

// Runs `insert` (INSERT ... VALUES with one row of ? marks) for rows 0..rows-1 on the embedded
// database inside the transaction the caller keeps open, `rowsPerStatement` rows to a statement
// (the row's marks repeated, as the program's loads write them), the rows short of a full
// statement at the end one by one.
inline void bareEmbeddedRowsInTransaction(db::Connection& c, const QString& insert, int rows,
                                          const std::function<void(int, BareRow&)>& bind,
                                          int rowsPerStatement = 1) {
    const QVariant h = c.database().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0) qFatal("not an embedded database handle");
    sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
    const qsizetype values = insert.lastIndexOf(QStringLiteral("VALUES ")) + 7;
    const QString marks = insert.mid(values);
    const int columns = int(marks.count(QLatin1Char('?')));
    QString many = insert.left(values);
    for (int r = 0; r < rowsPerStatement; ++r) many += (r ? QStringLiteral(", ") : QString()) + marks;
    const auto prepare = [db](const QString& sql) {
        sqlite3_stmt* s = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &s, nullptr) != SQLITE_OK)
            qFatal("bare prepare: %s", sqlite3_errmsg(db));
        return s;
    };
    sqlite3_stmt* full = prepare(many);
    sqlite3_stmt* one = prepare(insert);
    int r = 0;
    for (; r + rowsPerStatement <= rows; r += rowsPerStatement) {
        for (int k = 0; k < rowsPerStatement; ++k) {
            BareRow row(full, k * columns);
            bind(r + k, row);
        }
        if (sqlite3_step(full) != SQLITE_DONE) qFatal("bare insert: %s", sqlite3_errmsg(db));
        sqlite3_reset(full);
    }
    for (; r < rows; ++r) {
        BareRow row(one);
        bind(r, row);
        if (sqlite3_step(one) != SQLITE_DONE) qFatal("bare insert: %s", sqlite3_errmsg(db));
        sqlite3_reset(one);
    }
    sqlite3_finalize(full);
    sqlite3_finalize(one);
}

// The rows of bareEmbeddedRowsInTransaction in a transaction of their own.
inline void bareEmbeddedRows(db::Connection& c, const QString& insert, int rows,
                             const std::function<void(int, BareRow&)>& bind, int rowsPerStatement = 1) {
    const QVariant h = c.database().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0) qFatal("not an embedded database handle");
    sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bareEmbeddedRowsInTransaction(c, insert, rows, bind, rowsPerStatement);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("bare commit: %s", sqlite3_errmsg(db));
}

// The libpq connection under `c`.
inline PGconn* bareServerHandle(db::Connection& c) {
    const QVariant h = c.database().driver()->handle();
    if (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0)
        qFatal("not a libpq handle");
    return *static_cast<PGconn* const*>(h.constData());
}

// Runs `copy` (COPY t (...) FROM STDIN) on PostgreSQL inside the transaction the caller keeps
// open; `line(r, out)` appends row r's line of COPY's text form, its line break included.
inline void bareServerCopyInTransaction(db::Connection& c, const QString& copy, int rows,
                                        const std::function<void(int, QByteArray&)>& line) {
    PGconn* pg = bareServerHandle(c);
    PGresult* r = PQexec(pg, copy.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_COPY_IN) qFatal("bare copy: %s", PQerrorMessage(pg));
    PQclear(r);
    QByteArray buffer;
    buffer.reserve(1 << 20);
    for (int i = 0; i < rows; ++i) {
        line(i, buffer);
        if (buffer.size() >= (1 << 20) - 4096) {
            if (PQputCopyData(pg, buffer.constData(), int(buffer.size())) != 1) qFatal("bare copy data");
            buffer.clear();
        }
    }
    if (!buffer.isEmpty() && PQputCopyData(pg, buffer.constData(), int(buffer.size())) != 1)
        qFatal("bare copy data");
    PQputCopyEnd(pg, nullptr);
    while (PGresult* e = PQgetResult(pg)) {
        if (PQresultStatus(e) != PGRES_COMMAND_OK) qFatal("bare copy: %s", PQresultErrorMessage(e));
        PQclear(e);
    }
}

// The rows of bareServerCopyInTransaction in a transaction of their own.
inline void bareServerCopy(db::Connection& c, const QString& copy, int rows,
                           const std::function<void(int, QByteArray&)>& line) {
    PGconn* pg = bareServerHandle(c);
    PQclear(PQexec(pg, "BEGIN"));
    bareServerCopyInTransaction(c, copy, rows, line);
    PGresult* r = PQexec(pg, "COMMIT");
    if (PQresultStatus(r) != PGRES_COMMAND_OK) qFatal("bare commit: %s", PQerrorMessage(pg));
    PQclear(r);
}

// Appends a whole number's digits.
inline void appendNumber(QByteArray& out, qint64 v) {
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(v));
    out.append(digits, n);
}

// The processor time the PostgreSQL server process of `c`'s session has used, in seconds, read
// from its entry under /proc (a server on this machine); -1 where it cannot be read. A store's own
// work on the server, apart from the time the machine's other work takes from it.
inline double serverCpuSeconds(db::Connection& c) {
    if (c.backend() != db::Backend::PostgreSQL) return -1;
    QFile f(QStringLiteral("/proc/%1/stat").arg(PQbackendPID(bareServerHandle(c))));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    const qsizetype name = stat.lastIndexOf(')');
    if (name < 0) return -1;
    // the fields after the name, from the state on: user time is the 12th, system time the 13th
    const QList<QByteArray> fields = stat.mid(name + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The line of the server's processor time of a store and of its bare baseline, when both were read.
inline QString serverCpuLine(int rows, double store, double bare) {
    if (store < 0 || bare < 0) return {};
    return QStringLiteral("    server processor time: %1 s = %2 rows per server second; bare %3 s = %4\n")
        .arg(store, 0, 'f', 2)
        .arg(store > 0 ? rows / store : 0.0, 0, 'f', 0)
        .arg(bare, 0, 'f', 2)
        .arg(bare > 0 ? rows / bare : 0.0, 0, 'f', 0);
}

// Empties `table` before a timed store, so that every store starts from the same table. On
// PostgreSQL a DELETE would leave each row's dead version and index entries behind (the test
// server does no background vacuuming), for the next store to walk past, more with every store
// before it; TRUNCATE leaves the table as empty as the first store found it, and the checkpoint
// writes out what the stores before left in the buffers, so that no store pays for another's.
inline void emptyBeforeStore(db::Connection& c, const QString& table) {
    if (c.backend() != db::Backend::PostgreSQL) {
        c.execute(QStringLiteral("DELETE FROM ") + table);
        return;
    }
    c.execute(QStringLiteral("TRUNCATE ") + table);
    c.execute(QStringLiteral("CHECKPOINT"));
}

}  // namespace kelvora::bench
