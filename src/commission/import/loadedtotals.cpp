/*
 * Gathers a load's items in memory and adds them to the kept summary groups in one go. add sums
 * each counted amount per agent code and remembers the items that have a policy number;
 * addToKeptTotals then looks up all those numbers together, corrects the sums and passes on one
 * group per agent code in use. agentNames_ and sums_ share one index, which agents_ finds by code
 * and whose entry 0 stands for no agent code.
 */
#include "commission/import/loadedtotals.h"

#include "commission/import/itemtotalsschema.h"
#include "db/connection.h"

namespace kelvora::commission::import {

LoadedItemTotals::LoadedItemTotals(db::Backend backend, const QString& insurer, const QVariant& loadDate)
    : backend_(backend), insurer_(insurer), loadDate_(loadDate) {}

int LoadedItemTotals::agentOf(const QString& agent) {
    if (agent.isNull()) return 0;
    // The id test keeps the initially null lastAgent_ from matching an empty code, since Qt
    // compares null and empty strings as equal.
    if (lastAgentId_ > 0 && agent == lastAgent_) return lastAgentId_;
    auto it = agents_.constFind(agent);
    if (it == agents_.cend()) {
        it = agents_.insert(agent, int(agentNames_.size()));
        agentNames_.append(agent);
        sums_.append(Sums{});
    }
    lastAgent_ = agent;
    lastAgentId_ = it.value();
    return lastAgentId_;
}

void LoadedItemTotals::add(const StatementItem& item) {
    // an item of no main insurer is in no group
    if (unknown_ || insurer_.isNull()) return;
    bool known = true;
    const std::optional<qint64> amount = countedAmount(backend_, item.jutosszeg, known);
    if (!known) unknown_ = true;
    if (!amount) return;
    const int agent = agentOf(item.uzletkotokod);
    Sums& s = sums_[agent];
    s.amount += *amount;
    s.unidentified += *amount;
    ++s.count;
    if (item.ktvszam.isNull()) return;
    numbered_.append({item.ktvszam, agent, *amount});
    if (numbers_.isEmpty() || numbers_.constLast() != item.ktvszam) numbers_.append(item.ktvszam);
}

void LoadedItemTotals::addToKeptTotals(db::Connection& conn) {
    // add stops summing at the first unknown amount, so the sums are incomplete here and must not
    // be added.
    if (unknown_) {
        fillItemTotals(conn);
        return;
    }
    const QHash<QString, NumberMatches> matched = holdNumbersOfWriter(conn, numbers_);
    if (!matched.isEmpty())
        for (const Numbered& n : std::as_const(numbered_)) {
            const auto m = matched.constFind(n.number);
            if (m == matched.cend()) continue;
            const qint64 times = timesCounted(m.value());
            Sums& s = sums_[n.agent];
            // The item is in the sums once already, so only the further times are added: an amount
            // of 100 counted 3 times adds 200 here and 2 to the count.
            s.amount += n.amount * (times - 1);
            if (!countedUnidentified(m.value())) s.unidentified -= n.amount;
            s.count += times - 1;
        }
    QVector<GroupAddition> groups;
    for (int a = 0; a < sums_.size(); ++a) {
        const Sums& s = sums_[a];
        // Entry 0 exists even when no item lacked an agent code, so it can be empty here.
        if (s.count == 0) continue;
        groups.append({loadDate_, insurer_, agentNames_[a], 1, s.amount, s.unidentified, s.count});
    }
    addToKeptGroups(conn, groups);
}

}  // namespace kelvora::commission::import
