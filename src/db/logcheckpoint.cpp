#include "db/logcheckpoint.h"

#include <sqlite3.h>
#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kelvora::db {

struct LogCheckpointer::Checkpoints {
    sqlite3* db = nullptr;
    QByteArray path;
    Limits limits;
    std::mutex mutex;
    std::condition_variable wake, idle;
    bool wanted = false;   // a commit asked for a checkpoint the thread has not started yet
    bool running = false;  // the thread is copying
    bool stopping = false;
    // The thread's connection could not be opened: the committing connection copies the log
    // itself from the usual length on, as without the thread.
    std::atomic<bool> unavailable = false;
    std::thread thread;
    sqlite3* own = nullptr;  // the thread's connection, used by the thread alone
    std::atomic<int> background = 0, writer = 0;

    // Runs on the committing connection's thread after each commit, with the log's length.
    static int afterCommit(void* context, sqlite3* db, const char* name, int pages) {
        auto* s = static_cast<Checkpoints*>(context);
        if (pages >= s->limits.writerPages || (s->unavailable && pages >= s->limits.wakePages)) {
            sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            ++s->writer;
        } else if (pages >= s->limits.wakePages) {
            s->ask();
        }
        return SQLITE_OK;
    }

    void ask() {
        std::lock_guard lock(mutex);
        wanted = true;
        if (!thread.joinable()) thread = std::thread([this] { run(); });
        wake.notify_one();
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return wanted || stopping; });
            if (stopping) break;
            wanted = false;
            running = true;
            lock.unlock();
            checkpoint();
            lock.lock();
            running = false;
            idle.notify_all();
        }
        if (own) sqlite3_close_v2(own);
        own = nullptr;
    }

    void checkpoint() {
        if (!own) {
            // the file's own mode (WAL) is kept in the file: the connection only copies its log
            if (sqlite3_open_v2(path.constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK) {
                if (own) sqlite3_close_v2(own);
                own = nullptr;
                unavailable = true;
                return;
            }
            // a connection finds the file's log at its first read: before it, a checkpoint does
            // nothing
            sqlite3_exec(own, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        if (sqlite3_wal_checkpoint_v2(own, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
            ++background;
    }
};

LogCheckpointer::LogCheckpointer(sqlite3* db, const QString& path, const Limits& limits)
    : state_(std::make_unique<Checkpoints>()) {
    state_->db = db;
    state_->path = path.toUtf8();
    state_->limits = limits;
    const QByteArray kept = "PRAGMA journal_size_limit=" + QByteArray::number(limits.keptLogBytes);
    sqlite3_exec(db, kept.constData(), nullptr, nullptr, nullptr);
    // the hook takes the place of the library's own checkpoint after a commit
    sqlite3_wal_hook(db, &Checkpoints::afterCommit, state_.get());
}

LogCheckpointer::~LogCheckpointer() {
    sqlite3_wal_hook(state_->db, nullptr, nullptr);
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->wake.notify_one();
    }
    if (state_->thread.joinable()) state_->thread.join();
}

void LogCheckpointer::settle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return !state_->wanted && !state_->running; });
}

int LogCheckpointer::backgroundCheckpoints() const {
    return state_->background;
}

int LogCheckpointer::writerCheckpoints() const {
    return state_->writer;
}

}  // namespace kelvora::db
