/*
 * Runs a job under a database lock and turns a row count that falls short into an exception.
 * Construct the transaction first, claim rows inside it, then commit; leaving the scope without a
 * commit rolls the work back.
 */
#include "db/claim.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/keylist.h"

namespace kelvora::db {

qint64 jobLockKey(const QString& job) {
    // FNV-1a over the name's UTF-8 bytes: fixed across processes and machines (qHash is seeded).
    quint64 h = 14695981039346656037ull;
    for (const char c : job.toUtf8()) {
        // Goes through quint8 because char may be signed: the byte 0xC3 would otherwise widen to
        // 0xFFFFFFFFFFFFFFC3 and change the key.
        h ^= quint64(quint8(c));
        h *= 1099511628211ull;
    }
    return qint64(h);
}

JobTransaction::JobTransaction(Connection& conn, const QString& job) : conn_(conn) {
    conn_.beginWrite();
    if (conn_.backend() != Backend::PostgreSQL) return;
    try {
        conn_.execute(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {jobLockKey(job)});
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the transaction is ended
        // here.
        conn_.rollback();
        throw;
    }
}

JobTransaction::~JobTransaction() {
    if (!done_) conn_.rollback();
}

void JobTransaction::commit() {
    // Set before the call: a commit that fails has already closed its level, and another rollback
    // from the destructor could hit an enclosing transaction.
    done_ = true;
    conn_.commit();
}

void JobTransaction::rollback() {
    done_ = true;
    conn_.rollback();
}

int claimRows(Connection& conn, const QString& update, const QString& column, const QVector<qint64>& keys,
              const QVariantList& values) {
    return executeForKeys(conn, update, column, keys, values);
}

QString claimLostText() {
    return QStringLiteral(
        "A tételek egy részét közben egy másik munkaállomás feldolgozta; semmi sem változott, a "
        "műveletet meg kell ismételni.");
}

void claimAll(Connection& conn, const QString& update, const QString& column, const QVector<qint64>& keys,
              const QVariantList& values) {
    // With 3 keys and 2 rows changed this throws; those 2 stay marked until the caller rolls back.
    if (claimRows(conn, update, column, keys, values) != keys.size()) throw DbError(claimLostText());
}

void claimOne(Connection& conn, const QString& statement, const QVariantList& values, RowLost lost) {
    if (conn.execute(statement, values) > 0) return;
    if (lost == RowLost::Gone) throw RowGone();
    throw DbError(claimLostText());
}

void claimOne(Connection& conn, const QString& statement, const QVariantList& values,
              const QString& lostText) {
    if (conn.execute(statement, values) == 0) throw DbError(lostText);
}

}  // namespace kelvora::db
