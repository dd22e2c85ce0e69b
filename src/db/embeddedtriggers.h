#pragma once

// A writer that does itself what the embedded database's triggers would do for its rows: while a
// PauseFileTriggers stands, the statements its connection runs skip the triggers kept in the
// database file (its temporary triggers, which keep the derived columns, still run), at no cost
// per row; every other connection and program runs them as ever. The pause is the connection's
// own, not the transaction's: it ends with end() or the object, whatever becomes of the
// transaction. Nothing on PostgreSQL.

namespace kelvora::db {

class Connection;

class PauseFileTriggers {
  public:
    explicit PauseFileTriggers(Connection& conn);
    ~PauseFileTriggers();
    PauseFileTriggers(const PauseFileTriggers&) = delete;
    PauseFileTriggers& operator=(const PauseFileTriggers&) = delete;

    void end();
    // Whether the connection's statements skip the file's triggers now.
    bool paused() const { return db_ != nullptr; }

  private:
    void* db_ = nullptr;  // the embedded database's handle while paused
};

}  // namespace kelvora::db
