/*
 * Recognises a scanner backend's helper threads by comparing listings of the process's threads. An
 * object is made before the page starts; waitForEnd comes before the page is ended and pageEnded
 * after it. Threads that outlast their page go into a set shared by all pages under a mutex, which
 * later waits subtract.
 */
#include "documents/scanning/backendhelpers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QMutex>
#include <QThread>

namespace kelvora::documents {

namespace {
// The threads of this process as the system lists them (empty where it lists none).
QSet<QString> processThreads() {
    const QStringList ids =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.begin(), ids.end());
}

QMutex lasting;
QSet<QString>& lastingThreads() {
    static QSet<QString> ids;
    return ids;
}

QSet<QString> lastingNow() {
    QMutexLocker lock(&lasting);
    return lastingThreads();
}
}  // namespace

PageHelpers::PageHelpers() : before_(processThreads()) {}

void PageHelpers::waitForEnd() const {
    QSet<QString> started = processThreads() - before_ - lastingNow();
    const QDeadlineTimer deadline(2000);
    while (!started.isEmpty() && !deadline.hasExpired()) {
        QThread::usleep(500);
        // Only drops ended threads; ones started during the wait are not added.
        started &= processThreads();
    }
}

void PageHelpers::pageEnded() const {
    const QSet<QString> still = processThreads() - before_;
    if (still.isEmpty()) return;
    QMutexLocker lock(&lasting);
    lastingThreads() |= still;
}

}  // namespace kelvora::documents
