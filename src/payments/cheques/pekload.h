#pragma once

// Loading a postal payment file into BefizLista and making it the current list. A list is known
// by its file name alone. The load is one job transaction: the already-loaded test runs again
// under the job's lock, so two workstations loading the same file store it once; a bad line or a
// failure stores nothing and keeps the current list as it was.

#include "db/resultset.h"
#include "imports/issue.h"

#include <QString>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The file name (without folder) of the current list; empty when none.
QString currentPekList(db::Connection& conn);
// Makes an already loaded list the current one.
void makeCurrentPekList(db::Connection& conn, const QString& fileName);
// Every column of the current list, ordered by payer, or in the file's order.
db::ResultSet currentPekRows(db::Connection& conn, bool fileOrder = false);
// How many BefizLista rows carry the file name.
int pekListRows(db::Connection& conn, const QString& fileName);

struct PekLoadOutcome {
    enum class Kind {
        Loaded,         // the lines are stored and the file is the current list
        AlreadyLoaded,  // the list was there (loaded by another workstation meanwhile): nothing stored
        Missing,        // no file at the path: nothing happened
        Refused         // a bad line or an unreadable file: nothing stored (see issue)
    };
    Kind kind = Kind::Loaded;
    qint64 lines = 0;
    std::optional<imports::Issue> issue;
};

// The message shown when the load is over.
QString pekLoadedText();
QString pekAlreadyLoadedQuestion();
QString pekCopyQuestion(const QString& fileName);

// Loads the file at `path`; `progress` is called with each line's count.
PekLoadOutcome loadPekFile(db::Connection& conn, const QString& path,
                           const std::function<void(qint64)>& progress = {});

}  // namespace kelvora::payments
