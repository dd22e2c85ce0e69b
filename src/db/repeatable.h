#pragma once

#include "db/connection.h"
#include "db/dberror.h"

#include <type_traits>
#include <utility>

namespace kelvora::db {

// How many times a transaction that the server aborted for a conflict runs before its failure
// reaches the user.
inline constexpr int kRepeatableAttempts = 12;

// From this run on, a transaction that keeps losing to the others waits its turn and runs alone
// among the repeatable transactions on the database (RepeatableTurn): so six workstations hammering
// one row still get every change through, however the server interleaves them.
inline constexpr int kRepeatableAloneFrom = 4;

// Whether the server aborted the transaction because another workstation's work conflicted with
// it (a serialization failure or a deadlock): the whole transaction may simply run again.
bool isConflict(const DbError& failure);

// A short wait before a conflicting transaction runs again, random and growing with the attempt
// (up to 4 ms after the first conflict, up to 8 ms after the second), so that two workstations that
// meet on one row now and then fall out of step. None before a run that waits for its turn alone:
// that wait is its pause.
void pauseAfterConflict(int attempt);

// One run's place among the repeatable transactions of the database, held from before its begin
// until after its end. On PostgreSQL every run holds a shared session advisory lock, and a run from
// kRepeatableAloneFrom on takes it exclusively: it waits until the runs under way have ended, the
// runs that begin meanwhile wait for it, and its snapshot is taken after all of them, so no other
// repeatable transaction can make it fail again. The lock is taken before the transaction begins
// (a lock taken inside it would come after its snapshot). Nothing on the embedded database, whose
// IMMEDIATE begin serialises every writer already.
class RepeatableTurn {
  public:
    RepeatableTurn(Connection& conn, bool alone);
    ~RepeatableTurn();
    RepeatableTurn(const RepeatableTurn&) = delete;
    RepeatableTurn& operator=(const RepeatableTurn&) = delete;

  private:
    Connection& conn_;
    bool held_ = false;
    bool alone_ = false;
};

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
// commit, it is rolled back and run again from the start, up to kRepeatableAttempts times (from
// kRepeatableAloneFrom on alone among the repeatable transactions); the last conflict, and any
// other failure, reaches the caller. So the body must have no effect
// outside the database that a second run would repeat (a file written, a message shown), and it
// reads again everything it decides on. Inside an open transaction the body runs once as part of
// it: the outermost transaction decides.
template <typename Body>
auto repeatable(Connection& conn, Body&& body) -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    if (conn.inTransaction()) return body();
    for (int attempt = 1;; ++attempt) {
        {
            const RepeatableTurn turn(conn, attempt >= kRepeatableAloneFrom);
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
            } catch (...) {
                if (conn.inTransaction()) conn.rollback();
                throw;
            }
        }
        pauseAfterConflict(attempt);  // the turn given back: no other run waits for this one's pause
    }
}

}  // namespace kelvora::db
