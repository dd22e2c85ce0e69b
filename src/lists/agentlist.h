#pragma once

// The agent list: agents with their figures for a period, as a list file.

#include <QDate>
#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
struct ListFileContext;
}

namespace kelvora::lists {

// The period the window opens with: 90 days before today to today.
struct Period {
    QDate from;
    QDate to;
};
Period agentListDefaultPeriod(const QDate& today);

// The agent list procedure's values by position: the first day, 1 for active agents only (else -1),
// the last day.
QVariantList agentListParameters(const QDate& from, bool activeOnly, const QDate& to);

// Runs the procedure, puts its result into the shared result set and writes it through the list
// export under "Uzletkotolista"; gives the written file's path, empty when there were no rows.
QString writeAgentList(db::Connection& conn, const ListFileContext& list, const QDate& from, bool activeOnly,
                       const QDate& to);

}  // namespace kelvora::lists
