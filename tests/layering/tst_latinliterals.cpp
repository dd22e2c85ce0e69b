// A Latin-1 literal holds ASCII only. The sources are UTF-8, so an accented letter written inside
// QLatin1String("..."), QLatin1StringView, QLatin1Char, QString::fromLatin1("...") or a "..."_L1
// literal is read as two other characters and the text never equals what the user, a reply or a
// column holds ("Érvénytelen érték!" would not match itself). Such a text is a QStringLiteral.
// This test reads every source of src/ and fails on any non-ASCII character in such a literal.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// A string literal, or several side by side (concatenated by the compiler), or a character literal.
const QString kLiterals = QStringLiteral("((?:\"(?:[^\"\\\\\\n]|\\\\.)*\"\\s*)+|'(?:[^'\\\\\\n]|\\\\.)*')");

bool hasNonAscii(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() > 127) return true;
    return false;
}

// "line: literal" for each Latin-1 literal of the text that holds a non-ASCII character.
QStringList latinLiteralsWithNonAscii(const QString& source) {
    static const QRegularExpression call(
        QStringLiteral(
            "\\b(?:QLatin1String|QLatin1StringView|QLatin1Char|QLatin1Literal|fromLatin1)\\s*[({]\\s*") +
        kLiterals);
    static const QRegularExpression suffix(kLiterals + QStringLiteral("_L1\\b"));
    const QString code = kelvora::test::withoutComments(source);
    QStringList out;
    for (const QRegularExpression* re : {&call, &suffix}) {
        auto it = re->globalMatch(code);
        while (it.hasNext()) {
            const auto m = it.next();
            if (hasNonAscii(m.captured(1)))
                out << QStringLiteral("%1: %2")
                           .arg(kelvora::test::lineAt(code, m.capturedStart()))
                           .arg(m.captured(0));
        }
    }
    return out;
}

}  // namespace

class TestLatinLiterals : public QObject {
    Q_OBJECT
  private slots:
    void finds_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("accented string") << "if (v == QLatin1String(\"Érvénytelen érték!\")) {}" << 1;
        QTest::newRow("ascii string") << "if (v == QLatin1String(\"brisel\")) {}" << 0;
        QTest::newRow("view") << "QLatin1StringView(\"TörlésDátuma\")" << 1;
        QTest::newRow("braces") << "QLatin1String{\"Kiválasztott\"}" << 1;
        QTest::newRow("character") << "QLatin1Char('é')" << 1;
        QTest::newRow("ascii character") << "QLatin1Char('\\'')" << 0;
        QTest::newRow("fromLatin1") << "QString::fromLatin1(\"Lejár\")" << 1;
        QTest::newRow("suffix") << "s == \"Díj\"_L1" << 1;
        QTest::newRow("side by side") << "QLatin1String(\"a\"\n  \"ő\")" << 1;
        QTest::newRow("in a comment") << "// QLatin1String(\"Érték\")" << 0;
        QTest::newRow("utf-8 literal") << "QStringLiteral(\"Érték\") + QLatin1Char(')')" << 0;
        QTest::newRow("variable") << "QLatin1String(nev)" << 0;
    }
    void finds() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(latinLiteralsWithNonAscii(source).size(), found);
    }

    void sourcesHoldAsciiLatinLiterals() {
        QStringList problems;
        const auto files = kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR));
        QVERIFY(files.size() > 100);
        for (const auto& f : files)
            for (const QString& p : latinLiteralsWithNonAscii(f.text))
                problems << f.path + QLatin1Char(':') + p;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLatinLiterals)
#include "tst_latinliterals.moc"
