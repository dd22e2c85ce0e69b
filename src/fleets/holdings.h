#pragma once

// The holdings transfer: every contract (and optionally every client) of one agent handed to
// another agent in the ticked agent positions.

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::fleets {

struct HoldingsTransfer {
    QVariant from;                    // UKKOD of the current agent; null: none chosen
    QVariant to;                      // UKKOD of the heir
    std::array<bool, 3> positions{};  // agent positions 1 to 3
    bool clients = false;             // the clients' positions too
};

// Both agents are required.
std::optional<QString> holdingsCheck(const HoldingsTransfer& t);
// The updates, all in one transaction.
void transferHoldings(db::Connection& conn, const HoldingsTransfer& t);
QString holdingsDoneText();

// The agent picker's rows: every agent whose name (setting 1 = 1) or visible code begins with
// the text, in that order: 0 shown, 1 the other, 2 UKKOD, 3 name.
QVector<QVector<QVariant>> holdingsAgentRows(db::Connection& conn, const QString& typed, int beallitas1);

}  // namespace kelvora::fleets
