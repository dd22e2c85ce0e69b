/*
 * Walks a result without keeping it whole: streamRows() copies rows into chunks for its callback,
 * while forEachRow() lends the live query one row at a time. Both notify the connection first, run
 * forward only and look for an error again after the loop. The callbacks run while the query is
 * still open, and an exception from one ends the reading.
 */
#include "db/rowstream.h"

#include "db/columnspelling.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/drivererror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kelvora::db {

namespace {
DbError failure(Backend backend, const QSqlError& e) {
    return DbError(driverErrorDescription(backend, e), e.nativeErrorCode());
}
}  // namespace

void streamRows(Connection& conn, const QString& sql, const QVariantList& params, int chunkRows,
                const std::function<void(const QStringList&, const QVector<QVector<QVariant>>&)>& chunk) {
    conn.showObserver(sql, params);
    conn.tellClock();
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw failure(conn.backend(), q.lastError());
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) throw failure(conn.backend(), q.lastError());
    const QSqlRecord record = q.record();
    QStringList columns;
    for (int c = 0; c < record.count(); ++c) columns << record.fieldName(c);
    if (conn.backend() == Backend::PostgreSQL) columns = writtenColumnNames(sql, columns);
    const int width = int(columns.size());
    QVector<QVector<QVariant>> rows;
    rows.reserve(chunkRows);
    while (q.next()) {
        QVector<QVariant> row(width);
        for (int c = 0; c < width; ++c) row[c] = q.value(c);
        rows.append(std::move(row));
        // With chunkRows 100, a result of 250 rows goes out as 100, 100 and, after the loop, 50.
        if (rows.size() >= chunkRows) {
            chunk(columns, rows);
            // Qt's containers share their data until one is changed, so a copy the callback kept
            // still has its rows.
            rows.clear();
        }
    }
    // next() gives false at the end and on a failure alike; only the error tells them apart. On a
    // failure the unfinished chunk is dropped, though earlier ones have been handed over.
    if (q.lastError().isValid()) throw failure(conn.backend(), q.lastError());
    if (!rows.isEmpty()) chunk(columns, rows);
}

void forEachRow(Connection& conn, const QString& sql, const QVariantList& params,
                const std::function<void(const QSqlQuery&)>& row) {
    conn.showObserver(sql, params);
    conn.tellClock();
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    // A statement without values runs as it stands: prepared first, PostgreSQL would hand its rows
    // over markedly slower.
    if (params.isEmpty()) {
        if (!q.exec(sql)) throw failure(conn.backend(), q.lastError());
    } else {
        if (!q.prepare(sql)) throw failure(conn.backend(), q.lastError());
        for (const QVariant& p : params) q.addBindValue(p);
        if (!q.exec()) throw failure(conn.backend(), q.lastError());
    }
    while (q.next()) row(q);
    if (q.lastError().isValid()) throw failure(conn.backend(), q.lastError());
}

}  // namespace kelvora::db
