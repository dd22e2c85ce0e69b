/*
 * Checks how Matcher picks candidates for an item by equal keys and by amounts that may differ
 * within a tolerance. A table of rows drives match() for one item at a time, each row giving the
 * expected outcome and the positions of the chosen candidates. A separate test sends several items
 * through matchAll(), where taken flags written into the caller's list can carry from one item to
 * the next.
 */
#include "common/rules/matcher.h"

#include <QTest>

using namespace kelvora;

// Test data columns are stored and fetched by meta-type. The macro has to stand outside any
// namespace, hence the qualified names.
Q_DECLARE_METATYPE(kelvora::MatchFields)
Q_DECLARE_METATYPE(kelvora::MatchCandidate)
Q_DECLARE_METATYPE(kelvora::MatchOutcome)

namespace {
using Amount = std::optional<double>;
using Candidates = QVector<MatchCandidate>;

MatchFields fields(const QStringList& keys, QVector<Amount> amounts = {}) {
    return MatchFields{keys, std::move(amounts)};
}
// Without an identity a candidate counts on its own, even beside an equal one. Two candidates with
// the same identity count as one.
MatchCandidate candidate(const QStringList& keys, QVector<Amount> amounts = {},
                         std::optional<qint64> identity = std::nullopt, bool taken = false) {
    return MatchCandidate{fields(keys, std::move(amounts)), identity, taken};
}
}  // namespace

class TstMatcher : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void outcomes_data() {
        QTest::addColumn<MatchFields>("item");
        QTest::addColumn<Candidates>("candidates");
        QTest::addColumn<QVector<double>>("tolerances");
        QTest::addColumn<MatchOutcome>("outcome");
        QTest::addColumn<QVector<int>>("chosen");
        const QVector<double> none;
        const QVector<double> ten{10.0};
        const MatchFields k1 = fields({"K1"}, {100.0});

        QTest::newRow("no candidates")
            << k1 << Candidates{} << none << MatchOutcome::NoCandidate << QVector<int>{};
        QTest::newRow("other key") << k1 << Candidates{candidate({"K2"}, {100.0})} << none
                                   << MatchOutcome::NoCandidate << QVector<int>{};
        QTest::newRow("keys compare as given") << k1 << Candidates{candidate({"k1"}, {100.0})} << none
                                               << MatchOutcome::NoCandidate << QVector<int>{};
        // The result is a position in the list as given: the K2 candidate at 0 is passed over but
        // still counted, so the match is 1.
        QTest::newRow("one exact") << k1 << Candidates{candidate({"K2"}), candidate({"K1"}, {100.0})} << none
                                   << MatchOutcome::OneExact << QVector<int>{1};
        QTest::newRow("amount differs, no tolerance") << k1 << Candidates{candidate({"K1"}, {100.5})} << none
                                                      << MatchOutcome::NoCandidate << QVector<int>{};
        // The limit itself still passes: 100 - 90 is exactly 10. The next row differs by 10.01 and
        // fails.
        QTest::newRow("within tolerance") << k1 << Candidates{candidate({"K1"}, {90.0})} << ten
                                          << MatchOutcome::OneWithinTolerance << QVector<int>{0};
        QTest::newRow("beyond tolerance") << k1 << Candidates{candidate({"K1"}, {89.99})} << ten
                                          << MatchOutcome::NoCandidate << QVector<int>{};
        // Amount() is an empty optional, not zero, so 100 has nothing to differ from and the match
        // even counts as exact.
        QTest::newRow("a missing amount compares nothing")
            << k1 << Candidates{candidate({"K1"}, {Amount()})} << none << MatchOutcome::OneExact
            << QVector<int>{0};
        // Tolerances go by position. 100 against 95 is covered by the 10, but 5 against 6 has no
        // entry and must be equal, which rejects the whole candidate.
        QTest::newRow("second amount has no tolerance")
            << fields({"K1"}, {100.0, 5.0}) << Candidates{candidate({"K1"}, {95.0, 6.0})} << ten
            << MatchOutcome::NoCandidate << QVector<int>{};
        QTest::newRow("no keys: every candidate passes")
            << fields({}) << Candidates{candidate({"A"}), candidate({"B"})} << none << MatchOutcome::Several
            << QVector<int>{0, 1};
        // The differences are 0, 5 and 50, so the third drops out. An exact match does not win
        // over one within tolerance.
        QTest::newRow("several, exact and within")
            << k1
            << Candidates{candidate({"K1"}, {100.0}), candidate({"K1"}, {95.0}), candidate({"K1"}, {50.0})}
            << ten << MatchOutcome::Several << QVector<int>{0, 1};
        QTest::newRow("one identity twice is one candidate")
            << fields({}) << Candidates{candidate({}, {}, 7), candidate({}, {}, 7)} << none
            << MatchOutcome::OneExact << QVector<int>{0};
        // Identities 7, 8, 7 leave two candidates, each reported by its first position.
        QTest::newRow("two identities are several")
            << fields({}) << Candidates{candidate({}, {}, 7), candidate({}, {}, 8), candidate({}, {}, 7)}
            << none << MatchOutcome::Several << QVector<int>{0, 1};
        // A taken candidate is still reported in the chosen list; only the outcome changes.
        QTest::newRow("taken one is a duplicate") << k1 << Candidates{candidate({"K1"}, {100.0}, 3, true)}
                                                  << none << MatchOutcome::Duplicate << QVector<int>{0};
        QTest::newRow("taken among several stays several")
            << k1 << Candidates{candidate({"K1"}, {}, 3, true), candidate({"K1"}, {}, 4)} << none
            << MatchOutcome::Several << QVector<int>{0, 1};
    }

    void outcomes() {
        QFETCH(MatchFields, item);
        QFETCH(Candidates, candidates);
        QFETCH(QVector<double>, tolerances);
        QFETCH(MatchOutcome, outcome);
        QFETCH(QVector<int>, chosen);
        const ItemMatch m = Matcher(MatchRules{tolerances, false}).match(item, candidates);
        QCOMPARE(m.outcome, outcome);
        QCOMPARE(m.candidates, chosen);
    }

    // In a run where a candidate serves one item only, the second item of one candidate (every
    // candidate of its identity) is a duplicate; otherwise both items choose it.
    void candidateOncePerRun() {
        const QVector<MatchFields> items{fields({"K1"}), fields({"K2"}), fields({"K1"})};
        const Candidates start{candidate({"K1"}, {}, 1), candidate({"K2"}, {}, 2)};
        Candidates once = start;
        // matchAll() sets the taken flags in the list it is given, so each run gets its own copy
        // of start.
        const QVector<ItemMatch> a = Matcher(MatchRules{{}, true}).matchAll(items, once);
        QCOMPARE(a.size(), 3);
        QCOMPARE(a[0].outcome, MatchOutcome::OneExact);
        QCOMPARE(a[1].outcome, MatchOutcome::OneExact);
        // Item 0 has taken candidate 0 by now, so the order of the items decides which one becomes
        // the duplicate.
        QCOMPARE(a[2].outcome, MatchOutcome::Duplicate);
        QCOMPARE(a[2].candidates, QVector<int>{0});
        QVERIFY(once[0].taken && once[1].taken);

        Candidates shared = start;
        const QVector<ItemMatch> b = Matcher().matchAll(items, shared);
        QCOMPARE(b[2].outcome, MatchOutcome::OneExact);
        QVERIFY(!shared[0].taken);
    }
};

// No application object is created, as nothing here needs an event loop or widgets.
QTEST_APPLESS_MAIN(TstMatcher)
#include "tst_matcher.moc"
