#pragma once

// What the list windows show in their drop-downs, read for them (no window runs a statement).

#include "db/resultset.h"

#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::reports {

// Main insurers by name: BiztosítóNeve, ID.
db::ResultSet mainInsurers(db::Connection& conn);
// Main modes in the database's order: Megnevezés, FőModKod.
db::ResultSet mainModes(db::Connection& conn);
// The own agent's row of an own-data user in the agent drop-down's five columns (setting 1 chooses
// name or old code first); empty when the user has no own agent or its first column is empty.
QVariantList ownAgentRow(db::Connection& conn);
// An agent row in the drop-down's layout from the agent's name, old code, code and title.
QVariantList agentComboRow(const QVariant& name, const QVariant& oldCode, const QVariant& code,
                           const QVariant& title, int position, bool nameFirst);

}  // namespace kelvora::reports
