#pragma once

// Two or more "workstations" started at the same moment: each job runs on its own thread (and opens
// its own connection there), all released together by one barrier. What a job threw comes back as
// its text, so the test thread can check it.

#include "db/error.h"

#include <QString>
#include <QStringList>
#include <barrier>
#include <functional>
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

}  // namespace kelvora::test
