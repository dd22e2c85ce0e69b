#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

namespace kelvora::db {

class Connection;

// How every job that moves money (posting received commission, a period closing, and the jobs
// that follow them: forwarding, cheques, refunds, invoice numbers) keeps two workstations from
// doing the same work twice. Two steps, both in the database, never a flag read beforehand:
//
//   db::JobTransaction tx(conn, QStringLiteral("commission-posting"));   // 1. the job's lock
//   ... read what waits, work out what to write, write it ...
//   db::claimAll(conn, QStringLiteral("UPDATE T SET mark = 3 WHERE mark IS NULL AND %1"),
//                QStringLiteral("id"), keys);                              // 2. the claim
//   tx.commit();
//
// 1. The job's transaction holds the job's lock until it ends: on PostgreSQL an advisory lock of
//    the job's name (pg_advisory_xact_lock), on the embedded database the write lock from the
//    transaction's first statement (BEGIN IMMEDIATE). A second workstation running the same job
//    waits at this line until the first one's transaction is over, and then reads what the first
//    one left. Different jobs do not wait for each other on PostgreSQL.
// 2. The rows the job takes are marked by one statement whose condition says they are still free:
//    a row that another workstation took in the meantime is not marked again, the count falls
//    short, and the whole job is rolled back instead of counting money twice. A unique key on what
//    must exist once (a closing's period) backs the same rule up in the schema.
class JobTransaction {
  public:
    // Begins the transaction and takes the job's lock (it waits for another workstation's job).
    // Inside an open transaction the lock is taken for the rest of it; on the embedded database
    // the open transaction must itself be a job's transaction (it throws otherwise).
    JobTransaction(Connection& conn, const QString& job);
    ~JobTransaction();
    JobTransaction(const JobTransaction&) = delete;
    JobTransaction& operator=(const JobTransaction&) = delete;
    void commit();
    void rollback();

  private:
    Connection& conn_;
    bool done_ = false;
};

// The advisory lock key of a job's name on PostgreSQL: the same on every workstation.
qint64 jobLockKey(const QString& job);

// Runs `update` (its "%1" becomes the condition that `column` holds one of `keys`; `values` are
// bound to its placeholders before that) and gives how many rows it changed. `update`'s own
// condition names the rows that are still free.
int claimRows(Connection& conn, const QString& update, const QString& column, const QVector<qint64>& keys,
              const QVariantList& values = {});
// claimRows for rows that must all still be free: throws DbError (the work is to be rolled back)
// when another workstation took any of them first.
void claimAll(Connection& conn, const QString& update, const QString& column, const QVector<qint64>& keys,
              const QVariantList& values = {});

// The failure claimAll throws: some rows were taken by another workstation in the meantime.
QString claimLostText();

// What claimOne throws when its row was not there to change: taken meanwhile (DbError with
// claimLostText()), or deleted meanwhile (RowGone).
enum class RowLost { Claimed, Gone };

// Runs `statement`, which changes or deletes one row by its key (its condition may add that the
// row is still free), and throws when it changed none: the caller's work is to be rolled back.
void claimOne(Connection& conn, const QString& statement, const QVariantList& values = {},
              RowLost lost = RowLost::Claimed);
// The same, failing with DbError of the caller's own text.
void claimOne(Connection& conn, const QString& statement, const QVariantList& values,
              const QString& lostText);

}  // namespace kelvora::db
