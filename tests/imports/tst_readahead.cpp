// Reading ahead: the batches reach the taker in the order they were read, the reader never runs
// more than the queue's room ahead of the taker, a taker that fails stops the reader, and a reader
// that fails reaches the caller after what it handed over before.
#include "imports/readahead.h"

#include <QTest>
#include <atomic>
#include <stdexcept>
#include <vector>

using namespace kelvora::imports;

class TestReadAhead : public QObject {
    Q_OBJECT

  private slots:
    void batchesInOrderAndBoundedAhead_data() {
        QTest::addColumn<int>("batches");
        QTest::addColumn<int>("room");
        QTest::newRow("none") << 0 << 4;
        QTest::newRow("one, room of one") << 1 << 1;
        QTest::newRow("many, room of one") << 500 << 1;
        QTest::newRow("many, room of four") << 500 << 4;
    }
    void batchesInOrderAndBoundedAhead() {
        QFETCH(int, batches);
        QFETCH(int, room);
        std::atomic<int> handed = 0;
        std::vector<int> taken;
        int mostAhead = 0;
        readAhead<std::vector<int>>(
            [&](const std::function<bool(std::vector<int> &&)>& handOver) {
                for (int b = 0; b < batches; ++b) {
                    std::vector<int> batch{2 * b, 2 * b + 1};
                    if (!handOver(std::move(batch))) return;
                    ++handed;
                }
            },
            [&](std::vector<int>& batch) {
                // handed over and not yet taken: at most the queue's room and the one in hand
                mostAhead = std::max(mostAhead, handed.load() - int(taken.size() / 2));
                taken.insert(taken.end(), batch.begin(), batch.end());
            },
            room);
        QCOMPARE(int(taken.size()), 2 * batches);
        for (int i = 0; i < int(taken.size()); ++i) QCOMPARE(taken[i], i);
        QVERIFY2(mostAhead <= room + 1, qPrintable(QString::number(mostAhead)));
    }

    // The taker fails at its third batch: the reader ends (it is told at its next hand-over) and
    // the taker's failure reaches the caller; nothing after it is taken.
    void failingTakerStopsTheReader() {
        std::atomic<int> offered = 0;
        bool refused = false;
        int taken = 0;
        try {
            readAhead<int>(
                [&](const std::function<bool(int&&)>& handOver) {
                    for (int b = 0; b < 1000000; ++b) {
                        ++offered;
                        if (!handOver(int(b))) {
                            refused = true;
                            return;
                        }
                    }
                },
                [&](int& b) {
                    if (b == 2) throw std::runtime_error("a tárolás hibája");
                    ++taken;
                },
                2);
            QFAIL("no failure");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("a tárolás hibája"));
        }
        QCOMPARE(taken, 2);
        QVERIFY(refused);
        QVERIFY(offered < 10);
    }

    // The reader fails after two batches: both are taken first, then its failure reaches the caller.
    void failingReaderAfterItsBatches() {
        QList<int> taken;
        try {
            readAhead<int>(
                [&](const std::function<bool(int&&)>& handOver) {
                    handOver(1);
                    handOver(2);
                    throw std::runtime_error("a fájl olvasásának hibája");
                },
                [&](int& b) { taken << b; });
            QFAIL("no failure");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("a fájl olvasásának hibája"));
        }
        QCOMPARE(taken, (QList<int>{1, 2}));
    }
};

QTEST_GUILESS_MAIN(TestReadAhead)
#include "tst_readahead.moc"
