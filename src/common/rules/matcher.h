#pragma once

// The matching of items (statement lines, bank items, list rows) to candidates (contracts,
// invoices, stored rows), without a screen or the database: the caller reads the items and their
// candidates, the matcher proposes an outcome per item, the window lets the user review it, and the
// caller applies the reviewed choices in one transaction.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kelvora {

// What the matcher proposes for one item.
enum class MatchOutcome {
    NoCandidate,         // no candidate passes
    OneExact,            // one candidate, every amount equal
    OneWithinTolerance,  // one candidate, some amount differs by no more than its tolerance
    Several,             // more than one candidate passes
    Duplicate,           // the one candidate was already taken (by an earlier item or earlier work)
};

// What is compared of an item and of a candidate: the keys position by position for equality (the
// caller brings them to one form first, e.g. folded or without blanks; an empty key list on either
// side compares nothing), the amounts position by position within the tolerance of their position
// (a missing amount on either side compares nothing).
struct MatchFields {
    QStringList keys;
    QVector<std::optional<double>> amounts;
};

struct MatchCandidate {
    MatchFields fields;
    // Candidates with one identity (a contract found by its own number and by a fleet line) are one
    // candidate: the first of them stands for it. Without an identity each candidate is its own.
    std::optional<qint64> identity;
    // Already matched by earlier work: passing it gives Duplicate, not a match.
    bool taken = false;
};

struct MatchRules {
    // The largest difference each amount position may have; a position without one must be equal.
    QVector<double> tolerances;
    // A candidate chosen for one item of a run is taken for the later items of the run (a payment
    // settles one invoice); otherwise any number of items may choose one candidate.
    bool candidateOncePerRun = false;
};

struct ItemMatch {
    MatchOutcome outcome = MatchOutcome::NoCandidate;
    // The candidates' positions: the chosen one for OneExact, OneWithinTolerance and Duplicate;
    // every passing one (the first of each identity) for Several; none for NoCandidate.
    QVector<int> candidates;

    bool chosen() const {
        return outcome == MatchOutcome::OneExact || outcome == MatchOutcome::OneWithinTolerance;
    }
};

class Matcher {
  public:
    explicit Matcher(MatchRules rules = {});

    // The outcome of one item against its candidates, the `taken` flags as given.
    ItemMatch match(const MatchFields& item, const QVector<MatchCandidate>& candidates) const;

    // The outcomes of every item of a run against one list of candidates, in item order. With
    // candidateOncePerRun, a chosen candidate's `taken` flag is set for the later items.
    QVector<ItemMatch> matchAll(const QVector<MatchFields>& items, QVector<MatchCandidate>& candidates) const;

    // Whether the candidate passes: every key equal and every amount within its tolerance;
    // `exact` tells whether every compared amount was equal.
    bool passes(const MatchFields& item, const MatchFields& candidate, bool* exact = nullptr) const;

  private:
    double tolerance(int position) const;

    MatchRules rules_;
};

}  // namespace kelvora
