#pragma once

// The line under the contract picker of the multi-page scanning window: who holds the chosen
// contract and where they live.

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::documents {

// "<name> <postcode> <city>, <street>" of the contract's policyholder: a postcode the client has
// none of (never set or null in the database) shows as 0, a missing city or street as empty text.
// Empty when no contract is chosen (nothing is queried then) or the contract has no policyholder.
QString policyholderLine(db::Connection& conn, const QVariant& contract);

}  // namespace kelvora::documents
