/*
 * Answers with the machine's time or with one process-wide stopped moment. The mutex guards the
 * moment and its change count, while the atomic flag lets a running clock skip the lock.
 */
#include "db/clock.h"

#include <atomic>
#include <mutex>

namespace kelvora::clock {

namespace {
struct State {
    std::mutex lock;
    std::atomic<bool> fixed{false};  // read without the lock on the running clock's way
    QDateTime moment;
    quint64 changes = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

QDateTime now() {
    State& s = state();
    if (s.fixed.load(std::memory_order_acquire)) {
        const std::lock_guard hold(s.lock);
        // Checked again under the lock, since reset() may have cleared the moment after the first
        // check.
        if (s.fixed.load(std::memory_order_relaxed)) return s.moment;
    }
    return QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

void setFixed(const QDateTime& moment) {
    State& s = state();
    const std::lock_guard hold(s.lock);
    s.moment = moment.toLocalTime();
    ++s.changes;
    s.fixed.store(true, std::memory_order_release);
}

void reset() {
    State& s = state();
    const std::lock_guard hold(s.lock);
    // A clock that is already running keeps its count, so server connections see no change to pass
    // on.
    if (!s.fixed.load(std::memory_order_relaxed)) return;
    s.fixed.store(false, std::memory_order_release);
    s.moment = QDateTime();
    ++s.changes;
}

bool isFixed() {
    return state().fixed.load(std::memory_order_acquire);
}

FixedState fixedState() {
    State& s = state();
    const std::lock_guard hold(s.lock);
    FixedState out;
    out.changes = s.changes;
    if (s.fixed.load(std::memory_order_relaxed))
        out.moment = s.moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.000"));
    return out;
}

}  // namespace kelvora::clock
