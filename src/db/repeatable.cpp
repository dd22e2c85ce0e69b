#include "db/repeatable.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace kelvora::db {

bool isConflict(const DbError& failure) {
    const QString code = failure.nativeCode().trimmed();
    return code == QLatin1String("40001") || code == QLatin1String("40P01");
}

void pauseAfterConflict(int attempt) {
    const int ceiling = 2 << std::min(attempt, 6);  // 4 ms after the first conflict, at most 128 ms
    QThread::msleep(QRandomGenerator::global()->bounded(ceiling) + 1);
}

}  // namespace kelvora::db
