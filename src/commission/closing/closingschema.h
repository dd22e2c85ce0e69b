#pragma once

#include <QString>

namespace kelvora::commission::closing {

// Slot n (1..3) of a contract's agent slots as SQL over the contract row `s`: its agent (UZKOTOn,
// a slot with an agent when not empty and not 0), its acquisition share (JUTSZAZn; slot 1 alone on
// a contract takes the whole commission when it has no share) and its maintenance share
// (JutSzFentn, the acquisition share when that is empty).
struct AgentSlotSql {
    QString agent;
    QString acquisition;
    QString maintenance;
};
AgentSlotSql agentSlotSql(int n, const QString& s);

// The table of the slot numbers (column slot: 1, 2 and 3, its key), for a statement that gives a
// contract one row per agent slot in the slots' order.
inline constexpr char kAgentSlotsTable[] = "contract_agent_slots";

// The agents' commission items (Jutalek), their kinds (D_JutTipus), the closing periods
// (D_Zaras_idoszakok), the closing columns of the contracts and the view of a contract's agents
// with their shares (D_UzkotJutSzaz_V).
void registerClosingSchema();

}  // namespace kelvora::commission::closing
