#pragma once

// What the list windows show in their drop-downs, read for them (no window runs a statement), and
// what their plain work takes from the session.

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::reports {

// The user's limits and settings the list windows' work reads, taken from the session once at the
// window.
struct ListWindowContext {
    QVariant csakSajatAdat;   // the own agent of a user who sees only own data
    QVariant sajatUkKod;      // the own agent of a user who also sees the agents below him
    bool nameFirst = false;   // setting 1 = 1: agents by name, else by old code
    bool activeOnly = false;  // setting 4 = 1: agents who have not left
    QString userName;         // FelhasznaloNev
    QVariant userCode;        // FelhasznaloKod
    // Either own agent is set: the user is bound to his agent.
    bool ownAgentBound() const;
    static ListWindowContext munkamenetbol();
};

// Main insurers by name: BiztosítóNeve, ID.
db::ResultSet mainInsurers(db::Connection& conn);
// Main modes in the database's order: Megnevezés, FőModKod.
db::ResultSet mainModes(db::Connection& conn);
// The own agent's row of an own-data user in the agent drop-down's five columns (setting 1 chooses
// name or old code first); empty when the user has no own agent or its first column is empty.
QVariantList ownAgentRow(db::Connection& conn, const ListWindowContext& context);
// An agent row in the drop-down's layout from the agent's name, old code, code and title.
QVariantList agentComboRow(const QVariant& name, const QVariant& oldCode, const QVariant& code,
                           const QVariant& title, int position, bool nameFirst);

}  // namespace kelvora::reports
