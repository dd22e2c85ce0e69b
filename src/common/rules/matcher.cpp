/*
 * Compares items with candidates by keys and amounts and sorts the result into outcomes. passes
 * judges one pair, match collects the passing candidates of one item, and matchAll runs match over
 * the items in order. What links the items of a run is the taken flag in the caller's candidate
 * list.
 */
#include "common/rules/matcher.h"

#include <QSet>
#include <cmath>

namespace kelvora {

Matcher::Matcher(MatchRules rules) : rules_(std::move(rules)) {}

double Matcher::tolerance(int position) const {
    return position < rules_.tolerances.size() ? rules_.tolerances[position] : 0.0;
}

bool Matcher::passes(const MatchFields& item, const MatchFields& candidate, bool* exact) const {
    const qsizetype keys = std::min(item.keys.size(), candidate.keys.size());
    for (qsizetype i = 0; i < keys; ++i)
        if (item.keys[i] != candidate.keys[i]) return false;
    bool equal = true;
    const qsizetype amounts = std::min(item.amounts.size(), candidate.amounts.size());
    for (qsizetype i = 0; i < amounts; ++i) {
        if (!item.amounts[i] || !candidate.amounts[i]) continue;
        const double difference = std::abs(*item.amounts[i] - *candidate.amounts[i]);
        if (difference == 0) continue;
        // Written as a negation so that a NaN difference, for which the comparison is false, is
        // refused.
        if (!(difference <= tolerance(int(i)))) return false;
        equal = false;
    }
    if (exact) *exact = equal;
    return true;
}

ItemMatch Matcher::match(const MatchFields& item, const QVector<MatchCandidate>& candidates) const {
    ItemMatch out;
    QSet<qint64> identities;
    bool firstExact = false;
    for (int i = 0; i < candidates.size(); ++i) {
        const MatchCandidate& c = candidates[i];
        bool exact = false;
        if (!passes(item, c.fields, &exact)) continue;
        if (c.identity) {
            // The first passing candidate of an identity stands, even if a later one would match
            // exactly.
            if (identities.contains(*c.identity)) continue;
            identities.insert(*c.identity);
        }
        if (out.candidates.isEmpty()) firstExact = exact;
        out.candidates.append(i);
    }
    // taken is looked at only for a lone candidate; two passing ones give Several even if one of
    // them is taken.
    if (out.candidates.isEmpty())
        out.outcome = MatchOutcome::NoCandidate;
    else if (out.candidates.size() > 1)
        out.outcome = MatchOutcome::Several;
    else if (candidates[out.candidates.first()].taken)
        out.outcome = MatchOutcome::Duplicate;
    else
        out.outcome = firstExact ? MatchOutcome::OneExact : MatchOutcome::OneWithinTolerance;
    return out;
}

QVector<ItemMatch> Matcher::matchAll(const QVector<MatchFields>& items,
                                     QVector<MatchCandidate>& candidates) const {
    QVector<ItemMatch> out;
    out.reserve(items.size());
    for (const MatchFields& item : items) {
        // Sees the flags set for earlier items: under candidateOncePerRun, two items of 100
        // against one free candidate of 100 give OneExact, then Duplicate. The flags stay set in
        // the caller's list afterwards.
        out.append(match(item, candidates));
        const ItemMatch& m = out.last();
        if (rules_.candidateOncePerRun && m.chosen()) {
            const MatchCandidate& chosen = candidates[m.candidates.first()];
            // Every candidate of the chosen one's identity is taken with it.
            for (MatchCandidate& c : candidates)
                if (&c == &chosen || (chosen.identity && c.identity == chosen.identity)) c.taken = true;
        }
    }
    return out;
}

}  // namespace kelvora
