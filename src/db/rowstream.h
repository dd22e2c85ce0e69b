#pragma once

// Reading a large result in pieces: the rows of a query handed over a chunk at a time, never held
// whole (PostgreSQL sends them row by row, the embedded database steps through them).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class QSqlQuery;

namespace kelvora::db {

class Connection;

// Both show the statement to the connection's statement observer first.

// Runs the query and calls `chunk` with the column names and up to `chunkRows` rows at a time, in
// the result's order; nothing is called for an empty result. Throws DbError when the query fails.
void streamRows(
    Connection& conn, const QString& sql, const QVariantList& params, int chunkRows,
    const std::function<void(const QStringList& columns, const QVector<QVector<QVariant>>& rows)>& chunk);

// Runs the query reading forward only and calls `row` with the query on each row in turn, for a
// caller that reads the values it needs straight into its own containers. Throws DbError when the
// query fails.
void forEachRow(Connection& conn, const QString& sql, const QVariantList& params,
                const std::function<void(const QSqlQuery& row)>& row);

}  // namespace kelvora::db
