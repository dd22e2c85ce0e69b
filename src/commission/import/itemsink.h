#pragma once

// Writes a load's items into D_BiztJutalek with prepared statements inside the caller's
// transaction: rows go in batches of one multi-row INSERT, and a batch the database refuses is
// retried row by row so that the refusal names its statement line.

#include "commission/import/statementitem.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::import {

class ItemSink {
  public:
    ItemSink(db::Connection& conn, const QString& insurerCode, const QDate& loadDate, const QString& loadId);
    ~ItemSink();

    // Queues an item of the file line `line`; throws SinkError when a batch is refused.
    void add(const StatementItem& item, qint64 line);
    // Writes what is queued.
    void flush();
    qint64 stored() const { return stored_; }

    struct SinkError {
        qint64 line;
        QString message;
    };

  private:
    void bindRow(QSqlQuery& q, int offset, const StatementItem& item);
    void runSingle(const StatementItem& item, qint64 line);

    db::Connection& conn_;
    QString insurerCode_;
    QDate loadDate_;
    QString loadId_;
    std::unique_ptr<QSqlQuery> batch_;
    std::unique_ptr<QSqlQuery> single_;
    QVector<StatementItem> queued_;
    QVector<qint64> lines_;
    qint64 stored_ = 0;
    int savepoint_ = 0;
};

// The insert's column list (shared with the benchmark's bare insert).
QString itemInsertColumns();

}  // namespace kelvora::commission::import
