#pragma once

// Writes a load's items into D_BiztJutalek with prepared statements inside the caller's
// transaction. On PostgreSQL the rows go in batches of a few thousand into one COPY kept open for
// the whole load (the row batch's stream), so that the server stores them while the next lines
// are read; the server's refusal names the row it refused, whose statement line the sink keeps,
// and the load's items are taken back. Rows that COPY cannot carry go by statements of their own,
// a batch the server refuses then retried row by row so that the refusal names its statement
// line. On the embedded database a multi-row INSERT of a few dozen rows is prepared once on the
// database's own handle and run whenever the items fill it, with its texts bound in the database's
// own encoding; a refused statement's rows go again one by one, so that the refusal names its
// statement line. The summary's totals take the load's items at the flush, at once, from what the
// sink was given (LoadedItemTotals): the triggers leave the items the sink stores to it.

#include "commission/import/loadedtotals.h"
#include "commission/import/statementitem.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

namespace kelvora::db {
class Connection;
class CopyRefused;
class RowBatch;
}  // namespace kelvora::db

namespace kelvora::commission::import {

class ItemsLeftToWriter;

class ItemSink {
  public:
    ItemSink(db::Connection& conn, const QString& insurerCode, const QDate& loadDate, qint64 loadId);
    ~ItemSink();

    // Queues an item of the file line `line`; throws SinkError when a batch is refused.
    void add(const StatementItem& item, qint64 line);
    void add(StatementItem&& item, qint64 line);  // the item moved in
    // Writes what is queued, ends the stream and adds the items to the summary's totals; throws
    // SinkError when the rows are refused.
    void flush();
    // Takes back the rows sent so far and not yet answered (a load that ends before its last
    // line); call before the transaction is rolled back.
    void abandon();
    qint64 stored() const { return stored_; }

    struct SinkError {
        qint64 line;
        QString message;
    };

  private:
    void bindRow(QSqlQuery& q, int offset, const StatementItem& item);
    void runSingle(const StatementItem& item, qint64 line);
    void runNativeSingle(const StatementItem& item, qint64 line);
    void runNative(bool full);
    void send();
    void endStream();
    [[noreturn]] void refused(const db::CopyRefused& e);

    db::Connection& conn_;
    QString insurerCode_;
    QDate loadDate_;
    QVariant loadDateValue_;
    qint64 loadId_ = 0;
    std::unique_ptr<db::RowBatch> batch_;
    std::unique_ptr<QSqlQuery> single_;
    QVector<StatementItem> queued_;
    QVector<qint64> lines_;
    QVector<qint64> streamedLines_;  // the statement line of each row sent into the stream
    qint64 stored_ = 0;
    struct Native;
    std::unique_ptr<Native> native_;
    std::unique_ptr<ItemsLeftToWriter> leftToSink_;
    std::unique_ptr<LoadedItemTotals> totals_;
};

// The insert's column list (shared with the benchmark's bare insert).
QString itemInsertColumns();

}  // namespace kelvora::commission::import
