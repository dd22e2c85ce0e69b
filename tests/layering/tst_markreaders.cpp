// The payer and breakdown lists of the bank and refund windows mark a row by "A" in column 6 and
// hold its amount in column 7; the marked rows and their total are read by payments/bank/markedrows
// alone, so every window counts them the same way. This test reads every source of src/payments
// and fails on a mark or a marked amount read by hand anywhere else.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// "line: text" for each hand-made reading of the mark column or of a marked amount.
QStringList handReadMarks(const QString& source) {
    static const QRegularExpression mark(
        QStringLiteral("textMatrix\\s*\\([^,;()]+,\\s*(?:6|kMarkColumn)\\s*\\)\\s*[!=]=\\s*Q(?:Latin1String|"
                       "StringLiteral)\\(\"A\"\\)"));
    static const QRegularExpression amount(
        QStringLiteral("\\b(?:legacy::)?val(?:DecimalComma)?\\s*\\(\\s*[\\w>.-]*textMatrix\\s*\\([^,;()]+,"
                       "\\s*7\\s*\\)\\s*\\)"));
    const QString code = kelvora::test::withoutComments(source);
    QStringList out;
    for (const QRegularExpression* re : {&mark, &amount}) {
        auto it = re->globalMatch(code);
        while (it.hasNext()) {
            const auto m = it.next();
            out << QStringLiteral("%1: %2")
                       .arg(kelvora::test::lineAt(code, m.capturedStart()))
                       .arg(m.captured(0));
        }
    }
    return out;
}

}  // namespace

class TestMarkReaders : public QObject {
    Q_OBJECT
  private slots:
    void finds_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("marked") << "if (g->textMatrix(r, 6) == QLatin1String(\"A\"))" << 1;
        QTest::newRow("not marked") << "if (candidates_->textMatrix(i, 6) != QStringLiteral(\"A\")) continue;"
                                    << 1;
        QTest::newRow("by its name") << "g->textMatrix(r, kMarkColumn) == QLatin1String(\"A\")" << 1;
        QTest::newRow("amount by leading number") << "total += legacy::val(g->textMatrix(r, 7));" << 1;
        QTest::newRow("amount with comma")
            << "t += legacy::valDecimalComma(candidates_->textMatrix(i, 7));" << 1;
        QTest::newRow("the shared reader") << "isMark(g->textMatrix(r, kMarkColumn))" << 0;
        QTest::newRow("another column") << "g->textMatrix(r, 9) == QLatin1String(\"1\")" << 0;
        QTest::newRow("in a comment") << "// g->textMatrix(r, 6) == QLatin1String(\"A\")" << 0;
    }
    void finds() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(handReadMarks(source).size(), found);
    }

    void marksReadByTheSharedReader() {
        const auto files = kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR));
        QVERIFY(files.size() > 100);
        QStringList problems;
        for (const auto& f : files) {
            if (!f.path.startsWith(QLatin1String("payments/"))) continue;
            if (f.path.startsWith(QLatin1String("payments/bank/markedrows."))) continue;
            for (const QString& p : handReadMarks(f.text)) problems << f.path + QLatin1Char(':') + p;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestMarkReaders)
#include "tst_markreaders.moc"
