#pragma once

// Two or more "workstations" started at the same moment: each job runs on its own thread (and opens
// its own connection there), all released together by one barrier. What a job threw comes back as
// its text, so the test thread can check it. And one workstation that has to wait for the test
// thread's open transaction, held until the other is seen waiting.

#include "db/connection.h"
#include "db/error.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <barrier>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace kelvora::test {

// Runs every job at once and waits for all; gives per job its failure, empty when it went through.
inline QStringList runTogether(const std::vector<std::function<void()>>& jobs) {
    QStringList failures;
    for (size_t i = 0; i < jobs.size(); ++i) failures << QString();
    std::barrier start(std::ptrdiff_t(jobs.size()));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < jobs.size(); ++i)
        threads.emplace_back([&, i] {
            try {
                start.arrive_and_wait();
                jobs[i]();
            } catch (const Error& e) {
                failures[int(i)] = e.description();
            } catch (const std::exception& e) {
                failures[int(i)] = QString::fromUtf8(e.what());
            }
        });
    for (std::thread& t : threads) t.join();
    return failures;
}

// Makes the workstations interleave at their worst on PostgreSQL: the connection's first statement
// that begins with `statement` (its first write) waits until every workstation sharing `all` has
// come to its own, so that each has read what it decides on before any of them writes. Nothing on
// the embedded database, whose transactions hold the write lock from their begin (the second would
// wait there for the first, which would wait here for the second).
inline void meetBefore(db::Connection& conn, std::latch& all, const QString& statement) {
    if (conn.backend() != db::Backend::PostgreSQL) return;
    auto met = std::make_shared<bool>(false);
    conn.setStatementObserver([met, &all, statement](const QString& sql, const QVariantList&) {
        if (*met || !sql.startsWith(statement)) return;
        *met = true;
        all.arrive_and_wait();
    });
}

// Runs `job` on a second workstation (a connection of its own, opened from `text` on a thread of its
// own) while the caller holds a transaction that the job must wait for, and calls `release` (which
// ends the caller's transaction) once the job is seen waiting: on the embedded database once its
// connection has waited for the lock a few steps; on PostgreSQL once the server shows a session of
// the database waiting for a lock. No clock decides: the job ends before the release only by
// failing. Gives the job's failure, empty when it went through.
inline QString runWhileHeld(const QString& text, const std::function<void(db::Connection&)>& job,
                            const std::function<void()>& release) {
    std::atomic<db::Connection*> waiter{nullptr};
    std::atomic<bool> done{false}, released{false};
    QString failure;
    std::thread second([&] {
        db::Connection conn;
        try {
            conn.open(text);
            waiter = &conn;
            job(conn);
        } catch (const Error& e) {
            failure = e.description();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        done = true;
        while (!released) QThread::msleep(1);  // the connection stays for the test thread's look
    });
    db::Connection watch;
    watch.open(text);
    const auto waiting = [&] {
        if (watch.backend() == db::Backend::PostgreSQL)
            return watch
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                              "current_database() AND wait_event_type = 'Lock'"))
                       .toInt() > 0;
        const db::Connection* conn = waiter.load();
        return conn && conn->retries() >= 3;
    };
    while (!done && !waiting()) QThread::msleep(1);
    release();
    while (!done) QThread::msleep(1);
    released = true;
    second.join();
    return failure;
}

}  // namespace kelvora::test
