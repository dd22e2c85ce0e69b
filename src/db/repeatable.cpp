#include "db/repeatable.h"

#include "db/claim.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace kelvora::db {

bool isConflict(const DbError& failure) {
    const QString code = failure.nativeCode().trimmed();
    return code == QLatin1String("40001") || code == QLatin1String("40P01");
}

void pauseAfterConflict(int attempt) {
    if (attempt + 1 >= kRepeatableAloneFrom) return;  // the next run waits for its turn instead
    const int ceiling = 2 << std::min(attempt, 6);    // 4 ms after the first conflict, 8 ms after the second
    QThread::msleep(QRandomGenerator::global()->bounded(ceiling) + 1);
}

namespace {
qint64 turnKey() {
    static const qint64 key = jobLockKey(QStringLiteral("kelvora: repeatable transactions"));
    return key;
}
}  // namespace

RepeatableTurn::RepeatableTurn(Connection& conn, bool alone) : conn_(conn), alone_(alone) {
    if (conn_.backend() != Backend::PostgreSQL) return;
    conn_.scalar(alone_ ? QStringLiteral("SELECT pg_advisory_lock(?)::text")
                        : QStringLiteral("SELECT pg_advisory_lock_shared(?)::text"),
                 {turnKey()});
    held_ = true;
}

RepeatableTurn::~RepeatableTurn() {
    if (!held_) return;
    try {
        conn_.scalar(alone_ ? QStringLiteral("SELECT pg_advisory_unlock(?)")
                            : QStringLiteral("SELECT pg_advisory_unlock_shared(?)"),
                     {turnKey()});
    } catch (const Error& e) {
        // The session is gone, and its lock with it: nothing is kept from the others.
        qWarning("Repeatable transaction's turn not given back: %s", qPrintable(e.description()));
    }
}

}  // namespace kelvora::db
