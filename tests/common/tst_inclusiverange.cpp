// Inclusive ranges of whole numbers at the limits of their type.
#include "common/rules/inclusiverange.h"

#include <QTest>
#include <limits>

using kelvora::inclusiveCount;
using kelvora::inclusiveRange;

// Walks each range with a range-for and compares both the values met and inclusiveCount with the
// same table row, so the walk and the count have to agree. The rows touch both ends of qint64,
// where a loop that steps past its last value would overflow. Counts that do not fit their own
// type have a separate test.
class TestInclusiveRange : public QObject {
    Q_OBJECT
  private slots:
    void walksAndCounts_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QList<qint64>>("values");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("one") << qint64(5) << qint64(5) << QList<qint64>{5};
        QTest::newRow("three") << qint64(-1) << qint64(1) << QList<qint64>{-1, 0, 1};
        // A start above the end is an empty range: nothing is walked and the count is 0, not
        // nullopt.
        QTest::newRow("empty") << qint64(2) << qint64(1) << QList<qint64>{};
        QTest::newRow("the largest") << max << max << QList<qint64>{max};
        QTest::newRow("up to the largest") << max - 2 << max << QList<qint64>{max - 2, max - 1, max};
        QTest::newRow("the smallest") << min << min + 1 << QList<qint64>{min, min + 1};
    }
    void walksAndCounts() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(QList<qint64>, values);
        QList<qint64> walked;
        for (const qint64 v : inclusiveRange(from, to)) walked << v;
        QCOMPARE(walked, values);
        QCOMPARE(inclusiveCount(from, to), std::optional<qint64>(values.size()));
    }

    void aCountTooLargeForItsType() {
        const qint64 max = std::numeric_limits<qint64>::max();
        // 0 to max holds max + 1 values, one more than qint64 can express, so there is no count;
        // from 1 the count is exactly max.
        QCOMPARE(inclusiveCount<qint64>(0, max), std::nullopt);
        QCOMPARE(inclusiveCount<qint64>(1, max), std::optional<qint64>(max));
        QCOMPARE(inclusiveCount<qint64>(std::numeric_limits<qint64>::min(), -1),
                 std::optional<qint64>(std::nullopt));
        // With a 32-bit int, -2147483646 to 0 holds 2147483647 values, the largest int; a start
        // one lower no longer fits.
        QCOMPARE(inclusiveCount<int>(std::numeric_limits<int>::min() + 2, 0),
                 std::optional<int>(std::numeric_limits<int>::max()));
        QCOMPARE(inclusiveCount<int>(std::numeric_limits<int>::min() + 1, 0), std::nullopt);
        QList<int> last;
        for (const int v :
             inclusiveRange(std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()))
            last << v;
        QCOMPARE(last.size(), 2);
    }
};

QTEST_MAIN(TestInclusiveRange)
#include "tst_inclusiverange.moc"
