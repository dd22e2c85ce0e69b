#pragma once

#include "contracts/core/contractagents.h"
#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// Who may see which contracts: the user's own agent when he sees only his own data
// (CsakSajatAdat), or his own agent with the agents below him (SajatUkKod). Both 0: everything.
struct OwnDataRestriction {
    QVariant csakSajatAdat;
    QVariant sajatUkKod;
    static OwnDataRestriction munkamenetbol();
};

// The contracts of a client, as the contract picker lists them after a client search: every
// contract whose policyholder or insured is the client and that the own-data restriction lets the
// user see (the rule of the policy-number search). Rows of four columns: 0 policy number, " - ",
// plate, " - ", mode name and a blank; 1 the contract key; 2 the start; 3 the cancellation date
// (empty when none). The mode name is the short one unless `setErtek26` is 0. In key order.
QVector<QVector<QVariant>> ugyfelSzerzodesei(db::Connection& conn, const QVariant& ugyfelKod, int setErtek26,
                                             const OwnDataRestriction& korlat);

// The condition (with a leading " AND ") that the contract row of alias `tabla` passes when the
// user may see it; its values are appended to `params`. The empty text without a restriction.
QString szerzodesLathato(db::Connection& conn, const QString& tabla, const OwnDataRestriction& korlat,
                         QVariantList& params);

// The agent of slot n (1-3) of an opened contract row: the agent's picker row and its two shares.
// An agent key not above 0 gives an empty slot with empty shares; a key missing from the agents
// gives no picker row (null ukKod) but still the contract's own shares, so that a slot never keeps
// the shares of the contract shown before.
AgentSlot UzletkotoKeres(db::Connection& conn, const db::ResultSet& sor, int n, int beallitas1);
// The three slots at once, as UzletkotoKeres gives each, their agents read together.
std::array<AgentSlot, 3> uzletkotoHelyek(db::Connection& conn, const db::ResultSet& sor, int beallitas1);

// Whether a key read back from the database is the key asked for: numbers by value (an agent or
// client key may come as a whole or a decimal number), other values by their text.
bool ugyanazKulcs(const QVariant& olvasott, const QVariant& kert);

}  // namespace kelvora::contracts
