// Reading a text file in parts on several threads: the taker gets the rows of the whole file in
// its order, with the file's line numbers and counts, the same outcome (lines read and handled,
// the first bad line) as one walk of the whole file, whatever the parts' length; a failing taker
// or part reader reaches the caller; the parts read ahead stay bounded; files that cannot be cut
// (workbooks, code pages of more than a byte per character) are read in one piece.
#include "imports/importer.h"
#include "imports/readinparts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <stdexcept>

using namespace kelvora::imports;

namespace tst_readinparts {

// What the walk saw of a line: its number, count and cells.
QString seen(const Row& row) {
    QStringList cells;
    for (const Cell& c : row.cells) cells << c.text;
    return QStringLiteral("%1/%2:%3|%4")
        .arg(row.line)
        .arg(row.count)
        .arg(row.raw, cells.join(QLatin1Char(';')));
}

// The walk of the loaders: a line whose first field is "HIBA" is bad, and ends it.
ImportOutcome walk(RecordSource& source, const Profile& profile,
                   const std::function<bool(QStringList&&)>& handOver) {
    QStringList batch;
    bool stopped = false;
    const ImportOutcome o = importRows(
        source, profile,
        [&](const Row& row) -> MaybeFieldIssue {
            if (stopped) return FieldIssue{};
            if (row.cell(0) && row.cell(0)->text == QLatin1String("HIBA"))
                return FieldIssue{QStringLiteral("1. mező"), QStringLiteral("hibás sor")};
            batch << seen(row);
            if (batch.size() == 2) {
                stopped = !handOver(std::move(batch));
                batch.clear();
            }
            return std::nullopt;
        },
        {}, LinePolicy::stopAtFirst());
    if (!stopped && !batch.isEmpty()) handOver(std::move(batch));
    return o;
}

QString outcomeText(const ImportOutcome& o) {
    return QStringLiteral("%1 read, %2 handled, %3")
        .arg(o.linesRead)
        .arg(o.linesHandled)
        .arg(o.failure ? o.failure->text() : QStringLiteral("-"));
}

}  // namespace tst_readinparts

using namespace tst_readinparts;

class TestReadInParts : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir dir_;
    QString write(const QByteArray& bytes) {
        static int n = 0;
        const QString path = dir_.filePath(QStringLiteral("lista%1.txt").arg(++n));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) qFatal("write");
        f.write(bytes);
        return path;
    }

  private slots:
    void partsGiveTheWholeFilesWalk_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fixedWidth");
        const QByteArray lines =
            "fej\tlec\nK1\t\xc1rv\xedz\nK2\t\"T\xfck\xf6r\"\nK3\t'f\xfar\xf3'\nK4\tg\xe9p\nK5\tv\xe9ge\n";
        QTest::newRow("line breaks") << lines << false;
        QTest::newRow("CR LF, no break at the end") << QByteArray("fej\r\nA\t1\r\nB\t2\r\nC\t3") << false;
        QTest::newRow("empty lines among them") << QByteArray("fej\n\nA\t1\n\n\nB\t2\n\n") << false;
        QTest::newRow("a bad line in a later part") << lines + "HIBA\tx\nK6\tut\xe1na\n" << false;
        QTest::newRow("the first data line bad") << QByteArray("fej\nHIBA\t1\nA\t2\n") << false;
        QTest::newRow("a line longer than a part")
            << QByteArray("fej\nA\t") + QByteArray(300, 'x') + "\nB\t2\n" + QByteArray(200, 'y') << false;
        QTest::newRow("one line, no break") << QByteArray("fej") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("fixed width") << lines << true;
    }
    void partsGiveTheWholeFilesWalk() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fixedWidth);
        const QString path = write(bytes);
        Profile p;
        p.kind = fixedWidth ? FileKind::FixedWidth : FileKind::Delimited;
        p.lastSkippedLine = 0;  // the heading line
        p.skipEmptyLines = true;
        p.quotes = QuoteHandling::RemoveQuotesAndApostrophes;
        QVERIFY(readableInParts(p));
        QStringList whole;
        const auto wholeSource = openSource(p, path);
        const ImportOutcome expected = walk(*wholeSource, p, [&](QStringList&& b) {
            whole += b;
            return true;
        });
        for (const qsizetype partBytes : {1, 7, 64, 1 << 20}) {
            QStringList taken;
            const auto source = openSource(p, path);
            const ImportOutcome got = readInParts<QStringList>(
                *source, p,
                [&](RecordSource& part, const std::function<bool(QStringList &&)>& handOver) {
                    return walk(part, p, handOver);
                },
                [&](QStringList& b) { taken += b; }, partBytes);
            QCOMPARE(taken, whole);
            QCOMPARE(outcomeText(got), outcomeText(expected));
        }
    }

    // The taker fails at its third batch: every part's reader ends and the failure reaches the
    // caller, nothing taken after it.
    void failingTakerStopsEveryPart() {
        QByteArray bytes;
        for (int i = 0; i < 5000; ++i) bytes += "S" + QByteArray::number(i) + "\tx\n";
        const QString path = write(bytes);
        Profile p;
        const auto source = openSource(p, path);
        int taken = 0;
        bool refused = false;
        try {
            readInParts<QStringList>(
                *source, p,
                [&](RecordSource& part, const std::function<bool(QStringList &&)>& h) {
                    return walk(part, p, h);
                },
                [&](QStringList&) {
                    if (++taken == 3) throw std::runtime_error("elutasítva");
                },
                256);
        } catch (const std::runtime_error&) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(taken, 3);
    }

    // A part's reader fails on the part holding line 300: what the parts before it handed over is
    // taken, nothing after it, and the failure reaches the caller. The parts begun and not yet
    // done with by the taker stay few however long the file.
    void failingPartReaderAfterTheEarlierParts() {
        QByteArray bytes;
        for (int i = 1; i <= 2000; ++i) bytes += QByteArray::number(i) + "\n";
        const QString path = write(bytes);
        Profile p;
        p.lastSkippedLine = -1;
        const auto source = openSource(p, path);
        std::atomic<int> begun = 0;
        int done = 0, mostAhead = 0;
        QStringList taken;
        bool failed = false;
        try {
            readInParts<QStringList>(
                *source, p,
                [&](RecordSource& part, const std::function<bool(QStringList &&)>& handOver) {
                    ++begun;
                    Row row;
                    QStringList lines;
                    while (part.next(row)) {
                        if (row.line == 300) throw std::runtime_error("olvasási hiba");
                        lines << row.raw;
                    }
                    const ImportOutcome o;
                    handOver(std::move(lines));
                    return o;
                },
                [&](QStringList& b) {
                    mostAhead = std::max(mostAhead, begun.load() - done);
                    ++done;
                    taken += b;
                },
                40);
        } catch (const std::runtime_error&) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(taken.size() <= 299);
        QVERIFY(taken.size() > 250);
        for (int i = 0; i < taken.size(); ++i) QCOMPARE(taken[i], QString::number(i + 1));
        QVERIFY2(mostAhead <= 2 * partReaders(), qPrintable(QString::number(mostAhead)));
    }

    // Files that cannot be cut at their line breaks are walked once, in one piece.
    void otherFilesInOnePiece_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<bool>("inParts");
        QTest::newRow("delimited, windows-1250")
            << int(FileKind::Delimited) << QByteArray("windows-1250") << true;
        QTest::newRow("fixed width, ISO 8859-2")
            << int(FileKind::FixedWidth) << QByteArray("ISO-8859-2") << true;
        QTest::newRow("delimited, UTF-8") << int(FileKind::Delimited) << QByteArray("UTF-8") << false;
        QTest::newRow("workbook") << int(FileKind::Workbook) << QByteArray("windows-1250") << false;
    }
    void otherFilesInOnePiece() {
        QFETCH(int, kind);
        QFETCH(QByteArray, codePage);
        QFETCH(bool, inParts);
        Profile p;
        p.kind = FileKind(kind);
        p.codePage = codePage;
        QCOMPARE(readableInParts(p), inParts);
        if (p.kind == FileKind::Workbook) return;
        QByteArray bytes;
        for (int i = 0; i < 300; ++i) bytes += "\xc3\x81rv\xc3\xadz" + QByteArray::number(i) + "\n";
        const QString path = write(bytes);
        const auto source = openSource(p, path);
        std::atomic<int> walks = 0;
        QStringList taken;
        readInParts<QStringList>(
            *source, p,
            [&](RecordSource& part, const std::function<bool(QStringList &&)>& h) {
                ++walks;
                return walk(part, p, h);
            },
            [&](QStringList& b) { taken += b; }, 64);
        QCOMPARE(taken.size(), 300);
        QCOMPARE(walks.load() > 1, inParts);
    }
};

QTEST_GUILESS_MAIN(TestReadInParts)
#include "tst_readinparts.moc"
