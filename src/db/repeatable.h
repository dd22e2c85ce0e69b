#pragma once

#include "db/connection.h"
#include "db/dberror.h"

#include <type_traits>
#include <utility>

namespace kelvora::db {

// How many times a transaction that the server aborted for a conflict runs before its failure
// reaches the user.
inline constexpr int kRepeatableAttempts = 12;

// Whether the server aborted the transaction because another workstation's work conflicted with
// it (a serialization failure or a deadlock): the whole transaction may simply run again.
bool isConflict(const DbError& failure);

// A short wait before a conflicting transaction runs again, random and growing with the attempt,
// so that two workstations that keep meeting on one row fall out of step.
void pauseAfterConflict(int attempt);

// A transaction that reads rows and writes from what it read, written as a function so that it
// can run again:
//
//   const int sum = db::repeatable(conn, [&] {
//       const int v = conn.scalar("SELECT n FROM t WHERE id = ?", {id}).toInt();
//       conn.execute("UPDATE t SET n = ? WHERE id = ?", {v + 1, id});
//       return v + 1;
//   });
//
// The body runs in one transaction (Connection::beginSerializable), committed when it returns
// and rolled back when it throws. When the server aborts it for a conflict, in the body or at the
// commit, it is rolled back and run again from the start, up to kRepeatableAttempts times; the
// last conflict, and any other failure, reaches the caller. So the body must have no effect
// outside the database that a second run would repeat (a file written, a message shown), and it
// reads again everything it decides on. Inside an open transaction the body runs once as part of
// it: the outermost transaction decides.
template <typename Body>
auto repeatable(Connection& conn, Body&& body) -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    if (conn.inTransaction()) return body();
    for (int attempt = 1;; ++attempt) {
        conn.beginSerializable();
        try {
            if constexpr (std::is_void_v<Result>) {
                body();
                conn.commit();
                return;
            } else {
                Result result = body();
                conn.commit();
                return result;
            }
        } catch (const DbError& e) {
            if (conn.inTransaction()) conn.rollback();
            if (!isConflict(e) || attempt >= kRepeatableAttempts) throw;
            conn.countRetry();
            pauseAfterConflict(attempt);
        } catch (...) {
            if (conn.inTransaction()) conn.rollback();
            throw;
        }
    }
}

}  // namespace kelvora::db
