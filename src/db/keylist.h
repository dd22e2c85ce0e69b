#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

namespace kelvora::db {

class Connection;

// Runs `sql` for every one of `keys` (whole numbers) in as few statements as the backend takes
// well: its "%1" becomes the condition that `column` holds one of a chunk's keys, on PostgreSQL
// one array of up to 10,000 keys joined to the table as a set, on the embedded database a list of up to 400
// values. Gives the number of rows the statements changed. `values` are bound first, for the placeholders of
// `sql` before its "%1".
int executeForKeys(Connection& conn, const QString& sql, const QString& column, const QVector<qint64>& keys,
                   const QVariantList& values = {});

}  // namespace kelvora::db
