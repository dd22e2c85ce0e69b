#pragma once

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// What the period closing pays an agent of one received row, by the agent's commission system
// (Uzkot.UKJUTTAB), as SQL over the received row P:
//   8 (set at the contract), and every system without a rule of its own (1, 2, 3, 6, 7, 9, 10,
//     empty) while it has no per-insurer rate: its share of the whole received commission.
//   0 (classic): rate = SZAZALEK x UKJUTKA4 / 100, on its share of the base.
//   4 (dealer), acquisition rows only: the contract's JutalékSzázalék; else the agent's casco
//     (main mode 21) or other rate, old before ÚjJutÉrv and new from it; on its share of the base.
//   5 (commission-free): nothing.
// The agent's rate row per main insurer (D_UzKotJutSzBizt, valid on the period start) takes the
// place of the agent's own rate in every system but 5 and 8 (and of the dealer's own rate only
// where the contract has none): the binding rate of an acquisition row, the maintenance rate of a
// continuing one, by the line of the mode (21 casco, 22 motor liability, 32 home, other), on the
// base the row names: 1 the premium paid (JUTALAP), else the commission received (OSSZEG).
// An item by rate: percentage the rate, base floor(whole base x share / 100 + 0.5), amount
// floor(rate x whole base x share / 10000 + 0.5), the whole base JUTALAP unless the rate row names
// the commission. An item by share: amount floor(OSSZEG x share / 100 + 0.5), base floor(JUTALAP x
// share / 100 + 0.5), and the row's own rate (OSSZEG on JUTALAP) as its percentage, so that
// percentage and base give the amount in either kind.
struct AgentPaySql {
    // Left joins after "jutprinc P", its contract S and the joins that give `agent`: the agent U,
    // the mode M and the agent's rate row R.
    QString joins;
    // The rows the agent's system pays nothing on: the commission-free system, a share of 0, a
    // dealer on a continuing row.
    QString paysNothing;
    // The rate an item is paid by; NULL for an item by share.
    QString rate;
    // The whole base the rate is taken of.
    QString base;
};
// The agents' rate rows are looked up once for each agent, insurer and period start of the received
// rows that `rows` keeps (a condition on "jutprinc P2", whose values the joins then hold), not once
// for each row and agent; P must be one of those rows.
AgentPaySql agentPaySql(const QString& agent, const QString& share, const QString& rows);

// The item's columns from a derived table X holding the received row's columns, `share`, `rate`
// and the whole base as `alap`.
QString itemPercentSql(const QString& x);
QString itemBaseSql(const db::Connection& conn, const QString& x);
QString itemAmountSql(const db::Connection& conn, const QString& x);

// Whether an agent of the contract makes the posting of loaded commission leave its received row
// awaiting distribution: a classic agent, or a dealer on an acquisition row, with a share. Such an
// agent is paid only from awaiting rows (the closing, the client-side distribution).
bool waitsForTheClosing(int system, int kind, double share);

}  // namespace kelvora::commission::closing
