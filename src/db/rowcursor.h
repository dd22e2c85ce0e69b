#pragma once

// A query's rows read a part at a time, so that a list or a report shows its first rows before the
// rest is read: the first rows now, the others when they are asked for. The rows come in the
// query's order, each once. The query stays open between the parts, and nothing else runs beside
// it on its connection: any other statement of the connection first reads the cursor's rows to
// their end (the server's driver would drop them, the embedded database could show them changed)
// and keeps them for the cursor's next reads. On PostgreSQL a query with values outside a
// transaction is a cursor of the server in a transaction of its own (servercursor.h), its rows
// fetched a part at a time as they are read; the transaction ends with the cursor.

#include "db/dberror.h"
#include "db/resultset.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

class QSqlQuery;

namespace kelvora::db {

class Connection;

class RowCursor {
  public:
    // Runs the query; throws DbError when it fails. No row is read yet.
    RowCursor(Connection& conn, const QString& sql, const QVariantList& params = {});
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    // The query's columns, as Connection::query names them.
    const QStringList& fields() const { return fields_; }
    // Appends up to `rows` further rows (0: all that are left) to `into`, whose fields must be
    // fields() (an empty result set takes them); false once the last row has been read. A failure
    // of the query while its rows were read throws DbError once the rows read before it are out.
    bool read(ResultSet& into, int rows);
    // True once every row has been handed out.
    bool atEnd() const { return !query_ && held_.isEmpty(); }

  private:
    friend class Connection;
    // Reads what the query still has into the cursor and closes it (the connection's next
    // statement is about to run).
    void holdRest();
    // Appends up to `wanted` rows of the query (below 0: all), closing it at its end.
    void pull(ResultSet& into, int wanted);

    Connection* conn_;
    std::unique_ptr<QSqlQuery> query_;  // null once read to its end
    QStringList fields_;
    bool textDates_ = false;
    QVector<QVector<QVariant>> held_;  // rows read for the cursor, not yet handed out
    qsizetype heldFrom_ = 0;
    std::optional<DbError> failure_;  // the query failed after the held rows
    // A cursor of the server the rows come from a part at a time (query_ reads its last part), in
    // a transaction of its own: its name, the rows of the part still to come, a part of all rows.
    QString serverName_;
    int partLeft_ = 0;
    bool partAll_ = false;
};

// The whole result of a cursor: what Connection::query gives for its query.
ResultSet readAll(RowCursor& cursor);

}  // namespace kelvora::db
