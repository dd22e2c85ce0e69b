#pragma once

// The multi-level settlement of a period closing: the structures frozen for the closing, the walk
// order of the snapshot, and the multi-level commission of the closing's received commission.
//
// Rules (each step set-based, the whole settlement one transaction):
// - The settlement belongs to the period closing whose received commission it settles (the
//   jutprinc rows of that closing); it makes no closing row of its own.
// - The snapshot (mlm_zaras, keyed by that closing) is made once: every agent whose chain of
//   superiors reaches the company (0) within its structure; an agent in a loop of superiors, its
//   own superior, or below an agent without a place is left out. A later run keeps the snapshot.
// - The walk order (sorrend) is depth first from the top agents, siblings by agent code; each
//   agent lists itself and its subtree in its own structure (listazandok).
// - A contract whose first agent is in the snapshot earns, on the sum of its commission bases,
//   points = base / the structure's point value; each agent of the chain from the first agent up
//   earns points × (its level's unit price − the highest unit price below it on the chain) when that
//   difference is positive, rounded to two decimals by the database.
// - A settled contract is marked (mlm_kiosztas): a repeat settles nothing twice.

#include <QString>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::structures {

void registerMlmSettlementProcedures();

struct MlmSzamfejtesEredmeny {
    int szerzodesek = 0;  // contracts settled now
    int tetelek = 0;      // multi-level commission rows written now
};

// The period name of the multi-level closing: the year, a point, the month and " MLM".
QString mlmIdoszakNev(const QString& ev, const QString& ho);
// The same for a closing chosen afterwards: its own period's "yyyy.mm" and " MLM".
QString mlmIdoszakNevZarasbol(db::Connection& conn, qint32 zarasId);

// The whole settlement of the closing `zarasId` in one transaction: D_MLM_jutalekkiosztas_1 (the
// snapshot and its order), then D_MLM_jutalek for each contract not settled yet. `haladas` hears
// (done, total) per contract.
MlmSzamfejtesEredmeny mlmSzamfejtes(db::Connection& conn, qint32 zarasId, const QString& idoszakNev,
                                    const std::function<void(int, int)>& haladas = {});

// The closing a settlement started from the window belongs to: the newest closing, 0 when none.
qint32 legutobbiZaras(db::Connection& conn);

// The message shown when there is no closing to settle.
QString nincsZarasUzenet();

}  // namespace kelvora::commission::structures
