#pragma once

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// D_Jutalek_insert: one agent commission item from 24 positions (positions 12, 13, 15 to 18 and 22
// to 24 are taken and not kept: the received row the item points at holds them); called for many
// items at once, it writes them in batches.
void registerPostingProcedures();

// What a posting pass did.
struct PostingOutcome {
    int posted = 0;          // items posted (betoltve 3)
    int agentItems = 0;      // Jutalek rows written
    int waiting = 0;         // items left waiting: no contract, no agent, no start date
    QStringList ambiguous;   // policy numbers that match several contracts (their items wait)
    QStringList duplicates;  // policy numbers whose commission is recorded already (their items wait)
    int toClosing = 0;       // items posted whose received row waits for the closing
};

// Posts every loaded item waiting for posting (betoltve empty, 0 or 1): one received row by
// D_JutPrinc_insert's positions, already paid out today; one agent item through D_Jutalek_insert for
// each of the contract's agents of system 8, by the agent's acquisition or maintenance share; the
// item marked posted. A contract with a classic agent, or a dealer agent on an acquisition item, gets
// its received row awaiting the closing instead (no payout date, not paid out), which pays those
// agents by their own systems and passes over the agents paid here. An item
// whose contract has a received row of the same amount and period already (the same commission
// entered on paper) is left waiting and named. The rows are written in batches
// (ReceivedCommissionBatch, and D_Jutalek_insert called for a batch's agent items at once). The whole
// pass is one transaction, so an item is never posted without all its agent items. An item whose
// policy number matches several contracts is left
// waiting and named. Two workstations posting at once post each item once: the pass is the job
// "commission-posting" (db::JobTransaction), so the second one waits for the first and posts what it
// left, or nothing; the posted mark takes only items still waiting (db::claimAll).
// Which items a posting takes: by default every waiting item. `items` keeps it to those waiting
// items; `invoiceLine`, when set, is the invoice line (SzlasorID) every received row it writes is
// booked against. A pass inside a caller's job transaction becomes part of it.
struct PostingScope {
    QVector<qint64> items;
    QVariant invoiceLine;
};
PostingOutcome postLoadedCommission(db::Connection& conn, const QVariant& userCode, const QDate& today,
                                    const std::function<void(int done, int total)>& progress = {},
                                    const PostingScope& scope = {});

// The text that names the policy numbers whose commission is recorded already; empty for none.
QString duplicatePolicyText(const QStringList& duplicates);
// The text that names the policy numbers matching several contracts; empty when there is none.
QString ambiguousPolicyText(const QStringList& ambiguous);

}  // namespace kelvora::commission::closing
