#pragma once

#include "db/derivedcolumns.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>

namespace kelvora::db {

class Connection;
class EmbeddedStatement;
class ServerCopyStream;

// Rows for one table, written many at a time: the same rows in the order they were added, in a
// fraction of the statements one per row takes. On the embedded database a statement is a
// multi-row INSERT of about a thousand values, prepared once for the batch and bound by the
// database's own calls (EmbeddedStatement). On PostgreSQL each column's values go as one array
// of the column's type, unnested in their order (a value the array could not carry exactly as the
// driver sends it, such as a fraction for a whole-number column, sends its rows as a multi-row
// INSERT instead). With a key (an identity column) each flush gives the keys the database gave
// the rows, in the order the rows were added.
class RowBatch {
  public:
    // `columns` as they go into the statement (quoted where they need it).
    RowBatch(Connection& conn, const QString& table, const QStringList& columns, const QString& key = {});
    ~RowBatch();

    // PostgreSQL, without a key: a flush whose every value has a form there goes by one COPY ...
    // FROM STDIN (servercopy.h) instead of array statements; the others as before. The COPY takes
    // its binary form where every column and value has one, else its text form. A refused flush
    // fails whole, as a refused statement does.
    void useServerCopy() { copy_ = true; }
    // useServerCopy(), the flushes' rows going into one COPY kept open from the first flush on
    // (ServerCopyStream): each flush sends its lines and returns while the server stores them, until
    // finishStream() ends the COPY and reads the server's answer, throwing its refusal as a
    // CopyRefused that names the refused row, counted from 1 over the stream's rows. No other
    // statement may run on the connection while the stream is open. A flush whose rows have no
    // COPY form ends the stream first (its refusal thrown from the flush) and writes them as
    // without it.
    void streamServerCopy() { copy_ = stream_ = true; }
    void finishStream();
    // Ends the open stream refused by the client: the server stores none of its rows, and the
    // open transaction (or savepoint) is to be rolled back.
    void abandonStream();
    bool streamOpen() const;
    // The rows sent into the open stream (or the last one) since it was opened.
    qint64 streamedRows() const { return streamedRows_; }

    // One value per column given. On the embedded database the statement also writes the table's
    // derived columns of these values (derived::writtenWith()).
    void add(const QVariantList& values);
    void add(QVariantList&& values);  // the values moved in
    // The derived columns the statement writes after the given ones, in their order (none on
    // PostgreSQL).
    const QVector<derived::WrittenColumn>& derivedColumns() const { return derived_; }
    // A row whose derived values the caller has made (another thread may: derived::valueOf() of
    // each derived column's source value): the given values, then one per derivedColumns().
    void addWhole(const QVariantList& values);
    // A new row of empty values that the caller fills in place: one per column from the pointer
    // given, which holds until the next add or flush.
    QVariant* addRow();
    int size() const { return int(values_.size() / columns_); }

    // Writes the rows added since the last flush and gives their keys (nothing without a key). The
    // rows of a flush that fails are dropped with it.
    QVariantList flush();

  private:
    QString valuesStatement(int rows) const;
    bool arraysOf(int at, int rows, QVariantList& params) const;
    void run(const QString& sql, const QVariantList& params, int rows, QVariantList& keys);
    // The embedded database: rows whose values it binds itself run from a statement prepared once.
    bool embeddedRows(int at, int rows) const;
    void runEmbedded(const QString& sql, int at, int rows, QVariantList& keys);
    // The multi-row INSERT of `rows` rows, made once per row count.
    const QString& statementOf(int rows);

    void addDerived(const QVariantList& values);

    Connection& conn_;
    int given_;                                // the columns the rows give
    QVector<derived::WrittenColumn> derived_;  // the derived columns written after them
    QString head_;                             // "INSERT INTO t (a, b) "
    QString tail_;                             // " RETURNING k", or nothing
    QString marks_;                            // "(?, ?)"
    int columns_;                              // the statement's, the derived ones among them
    int rowsPerStatement_;
    QString fullValues_;  // the multi-row INSERT of a full chunk
    // PostgreSQL: the array statement and each column's element type (empty when not found)
    QString arrayStatement_;
    QStringList elementTypes_;
    QString copyStatement_;    // "COPY t (a, b) FROM STDIN"
    QString binaryStatement_;  // the same in COPY's binary form, when every column takes it
    bool copy_ = false;
    bool stream_ = false;
    std::unique_ptr<ServerCopyStream> open_;
    qint64 streamedRows_ = 0;
    bool copyRows(QByteArray& data) const;
    bool binaryRows(QByteArray& data) const;
    QVariantList values_;
    std::map<int, QString> shorter_;                              // by row count, below a full chunk
    std::map<int, std::unique_ptr<EmbeddedStatement>> embedded_;  // the embedded database's, by row count
};

}  // namespace kelvora::db
