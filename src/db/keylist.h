#pragma once

#include <QString>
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

}  // namespace kelvora::db
