// Inclusive ranges end: this test reads the sources of src/ and fails on a counting loop
// "for (T v = from; v <= to; ++v)" whose counter is a wide whole number (the type of serials, keys
// and other bounds typed or read from outside) or is left to the compiler (auto). When `to` is the
// type's largest value such a loop never ends; a range over such bounds is walked with
// inclusiveRange() (common/rules/inclusiverange.h), and its size taken with inclusiveCount().
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The text with comments and the contents of literals blanked (line breaks kept).
QString codeOnly(const QString& text) {
    QString out = text;
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        switch (state) {
            case Code:
                if (c == u'/' && next == u'/')
                    state = Line;
                else if (c == u'/' && next == u'*')
                    state = Block;
                else if (c == u'"')
                    state = Str;
                else if (c == u'\'')
                    state = Chr;
                if (state == Line || state == Block) out[i] = u' ';
                break;
            case Line:
                if (c == u'\n')
                    state = Code;
                else
                    out[i] = u' ';
                break;
            case Block:
                if (c == u'*' && next == u'/') {
                    out[i] = out[i + 1] = u' ';
                    ++i;
                    state = Code;
                } else if (c != u'\n') {
                    out[i] = u' ';
                }
                break;
            case Str:
            case Chr:
                if (c == u'\\' && i + 1 < text.size()) {
                    out[i] = out[i + 1] = u' ';
                    ++i;
                } else if (c == (state == Str ? u'"' : u'\'')) {
                    state = Code;
                } else if (c != u'\n') {
                    out[i] = u' ';
                }
                break;
        }
    }
    return out;
}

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
    const QString code = codeOnly(text);
    QStringList out;
    for (auto it = loop.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        if (!wide.match(m.captured(1).simplified()).hasMatch()) continue;
        out << QStringLiteral("%1:%2: an inclusive loop over a %3 counter; walk inclusiveRange()")
                   .arg(path)
                   .arg(code.left(m.capturedStart()).count(u'\n') + 1)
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
        const QString root = QStringLiteral(KELVORA_SOURCE_DIR);
        QStringList found;
        int files = 0;
        QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            ++files;
            found += wideInclusiveLoops(path.mid(root.size() + 1), QString::fromUtf8(f.readAll()));
        }
        QVERIFY(files > 100);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestInclusiveLoops)
#include "tst_inclusiveloops.moc"
