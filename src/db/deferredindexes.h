#pragma once

// The ordinary indexes of an embedded table made again after a large load instead of taking each
// new row one by one: inside the load's transaction the table's indexes that are not unique are
// dropped, the rows go in, and the same indexes (the same names and statements, as the sqlite3
// tool reads them) are made again before the commit, each by one sort of the table's rows. Unique
// indexes stay, so that the database refuses a row as before; a load rolled back takes the
// dropped indexes back with it. Worth it only where the table holds few rows beside the load's
// (worthDeferring()). Nothing on PostgreSQL.

#include <QString>
#include <QStringList>

namespace kelvora::db {

class Connection;

class DeferredIndexes {
  public:
    // Whether a load of about `rows` new rows into a table already holding `held` rows builds its
    // indexes faster after the rows than row by row.
    static bool worthDeferring(qint64 rows, qint64 held);

    // Drops the table's indexes that are not unique (on the embedded database, inside the open
    // transaction).
    DeferredIndexes(Connection& conn, const QString& table);
    // Makes the dropped indexes again; a second call does nothing.
    void restore();
    int deferred() const { return int(statements_.size()); }

  private:
    Connection& conn_;
    QStringList statements_;  // the dropped indexes' CREATE INDEX statements
};

}  // namespace kelvora::db
