#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kelvora::db {

class Connection;

// Rows for one table, written in multi-row INSERT statements of about a thousand values each:
// the same rows in the order they were added, in a fraction of the statements one per row takes.
// With a key (an identity column) each flush gives the keys the database gave the rows, in the
// order the rows were added.
class RowBatch {
  public:
    // `columns` as they go into the statement (quoted where they need it).
    RowBatch(Connection& conn, const QString& table, const QStringList& columns, const QString& key = {});

    // One value per column.
    void add(const QVariantList& values);
    int size() const { return int(values_.size() / columns_); }

    // Writes the rows added since the last flush and gives their keys (nothing without a key).
    QVariantList flush();

  private:
    QString statement(int rows) const;

    Connection& conn_;
    QString head_;   // "INSERT INTO t (a, b) VALUES "
    QString tail_;   // " RETURNING k", or nothing
    QString marks_;  // "(?, ?)"
    int columns_;
    int rowsPerStatement_;
    QString full_;  // the statement of a full chunk
    QVariantList values_;
};

}  // namespace kelvora::db
