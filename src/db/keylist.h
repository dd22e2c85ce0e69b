#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>

class QSqlQuery;

namespace kelvora::db {

class Connection;

// Runs `sql` for every one of `keys` (whole numbers) in as few statements as the backend takes
// well: its "%1" becomes the condition that `column` holds one of a chunk's keys, up to 10,000
// keys bound as one value and joined to the table as a set (an array on PostgreSQL, a JSON list on
// the embedded database). Gives the number of rows the statements changed. `values` are bound
// first, for the placeholders of `sql` before its "%1".
int executeForKeys(Connection& conn, const QString& sql, const QString& column, const QVector<qint64>& keys,
                   const QVariantList& values = {});

// Runs the query `sql` for every one of `keys` as executeForKeys runs its statement, and calls
// `row` on each row of each chunk's result (forEachRow), in no order across the chunks. A query
// takes up to `keysPerQuery` keys: more than a statement that writes, since a query over a view
// or a join may read its tables whole once per chunk on the server.
void forEachRowForKeys(Connection& conn, const QString& sql, const QString& column,
                       const QVector<qint64>& keys, const std::function<void(const QSqlQuery& row)>& row,
                       const QVariantList& values = {}, int keysPerQuery = 100000);

// The texts `keys` (none of them null) as one value bound into `bound` and the SELECT that gives
// them as the rows of its one column k, in their order, for a statement that joins them to a table
// by its key: an array on PostgreSQL, a JSON list on the embedded database (one value to bind
// however many keys there are: a load's hundreds of thousands go in one statement).
QString textKeyRows(const Connection& conn, const QStringList& keys, QVariant& bound);

}  // namespace kelvora::db
