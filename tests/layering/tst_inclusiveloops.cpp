// Inclusive ranges end: this test reads the sources of src/ and fails on a counting loop
// "for (T v = from; v <= to; ++v)" whose counter is a wide whole number (the type of serials, keys
// and other bounds typed or read from outside) or is left to the compiler (auto). When `to` is the
// type's largest value such a loop never ends; a range over such bounds is walked with
// inclusiveRange() (common/rules/inclusiverange.h), and its size taken with inclusiveCount().
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The inclusive counting loops over a wide or unnamed counter, one line each.
QStringList wideInclusiveLoops(const QString& path, const QString& text) {
    static const QRegularExpression loop(
        QStringLiteral("\\bfor\\s*\\(\\s*(?:const\\s+)?((?:unsigned\\s+|signed\\s+)?[\\w:]+(?:\\s+(?:long|"
                       "int))*)\\s+(\\w+)\\s*="
                       "[^;]*;\\s*\\2\\s*<=[^;]*;\\s*(?:\\+\\+\\s*\\2|\\2\\s*\\+\\+)\\s*\\)"));
    static const QRegularExpression wide(QStringLiteral(
        "^(?:auto|q(?:u)?int64|q(?:u)?longlong|qsizetype|qintptr|(?:std::)?u?int64_t|(?:std::)?size_t|"
        "(?:std::)?ptrdiff_t|(?:std::)?u?intmax_t|(?:unsigned\\s+|signed\\s+)?long(?:\\s+long)?(?:\\s+int)?)"
        "$"));
    const QString code = kelvora::test::codeOnly(text);
    QStringList out;
    for (auto it = loop.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        if (!wide.match(m.captured(1).simplified()).hasMatch()) continue;
        out << QStringLiteral("%1:%2: an inclusive loop over a %3 counter; walk inclusiveRange()")
                   .arg(path)
                   .arg(kelvora::test::lineAt(code, m.capturedStart()))
                   .arg(m.captured(1).simplified());
    }
    return out;
}

}  // namespace

class TestInclusiveLoops : public QObject {
    Q_OBJECT
  private slots:
    void theRuleReadsTheForms_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("serial loop") << QStringLiteral("for (qint64 s = from; s <= to; ++s) rows.add(s);")
                                     << 1;
        QTest::newRow("postfix, long long") << QStringLiteral("for (long long k = a; k <= b; k++) {}") << 1;
        QTest::newRow("auto") << QStringLiteral("for (auto v = first; v <= last; ++v) {}") << 1;
        QTest::newRow("std type") << QStringLiteral("for (std::int64_t v = 0; v <= n; ++v) {}") << 1;
        QTest::newRow("unsigned long") << QStringLiteral("for (unsigned long v = 0; v <= n; ++v) {}") << 1;
        QTest::newRow("int over a count") << QStringLiteral("for (int i = 1; i <= count; ++i) {}") << 0;
        QTest::newRow("exclusive") << QStringLiteral("for (qint64 s = from; s < to; ++s) {}") << 0;
        QTest::newRow("the helper") << QStringLiteral("for (const qint64 s : inclusiveRange(from, to)) {}")
                                    << 0;
        QTest::newRow("in a comment") << QStringLiteral("// for (qint64 s = from; s <= to; ++s)") << 0;
        QTest::newRow("in a text") << QStringLiteral("f(\"for (qint64 s = a; s <= b; ++s)\");") << 0;
    }
    void theRuleReadsTheForms() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(wideInclusiveLoops(QStringLiteral("x.cpp"), source).size(), found);
    }

    void noSourceCountsPastItsBound() {
        QStringList found;
        const auto files = kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR));
        for (const auto& f : files) found += wideInclusiveLoops(f.path, f.text);
        QVERIFY(files.size() > 100);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestInclusiveLoops)
#include "tst_inclusiveloops.moc"
