#pragma once

// The embedded database's write-ahead log moved into the database file off the writers' path.
// Left to itself, the connection whose commit takes the log past a thousand pages copies the whole
// log into the file inside that COMMIT: a large load waits for all its pages to be written twice.
// Here the commit only wakes a thread of the connection's own, which copies the log on a
// connection of its own while the program goes on (a PASSIVE checkpoint: it never waits for a
// reader or the writer, and they never wait for it). The log stays bounded: once it has grown to
// Limits::writerPages despite the thread (a writer that never pauses, or a reader that keeps an
// old snapshot), the committing connection copies it itself again, as the library does by
// default; and a log that a large transaction left longer than Limits::keptLogBytes is cut back
// to that when it starts over. The file stays a standard SQLite file throughout.

#include <QString>
#include <memory>

struct sqlite3;

namespace kelvora::db {

class LogCheckpointer {
  public:
    struct Limits {
        // The log's length in pages at which a commit wakes the thread (the library's own
        // threshold).
        int wakePages = 1000;
        // The log's length in pages at which the committing connection copies it itself (256 MiB
        // of 4 KiB pages: a load of about a million lines in one transaction).
        int writerPages = 65536;
        // The longest log kept on disk once it starts over.
        qint64 keptLogBytes = 64LL * 1024 * 1024;
    };

    // Takes over the checkpoints of `db`, the connection to the database file `path`. The thread
    // and its connection are made at the first commit that needs them.
    LogCheckpointer(sqlite3* db, const QString& path, const Limits& limits);
    LogCheckpointer(sqlite3* db, const QString& path) : LogCheckpointer(db, path, Limits{}) {}
    // Waits for a checkpoint under way and closes the thread's connection; the connection itself
    // may then close (its close copies what is left and removes the log, as always).
    ~LogCheckpointer();
    LogCheckpointer(const LogCheckpointer&) = delete;
    LogCheckpointer& operator=(const LogCheckpointer&) = delete;

    // Waits until the log written so far has been copied as far as a PASSIVE checkpoint copies it
    // (for tests and for work that reads the file itself).
    void settle();
    // How many checkpoints the thread has run, and how many the committing connection ran itself.
    int backgroundCheckpoints() const;
    int writerCheckpoints() const;

  private:
    struct Checkpoints;
    std::unique_ptr<Checkpoints> state_;
};

}  // namespace kelvora::db
