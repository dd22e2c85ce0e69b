// A check's message that names a field is followed by the field taking the focus through the one
// helper (common/widgets/focusinview.h), which brings its tab pages to the front and scrolls it into
// view: a field focused by hand right after a message stays on a page behind another or scrolled
// away. This test reads the sources of src/ and fails on a setFocus call in the three lines after a
// message of the program (showMessage, showFailure).
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// The helper itself gives the focus.
bool isTheHelper(const QString& path) {
    return path.startsWith(QLatin1String("common/widgets/focusinview."));
}

// "path:line: what" for each field focused by hand after a message.
QStringList violations(const QString& path, const QString& text) {
    QStringList out;
    if (isTheHelper(path)) return out;
    static const QRegularExpression message(QStringLiteral("\\b(showMessage|showFailure)\\s*\\("));
    static const QRegularExpression focus(QStringLiteral("(->|\\.)\\s*setFocus\\s*\\("));
    const QString code = kelvora::test::sourceParts(text).code;
    const QStringList lines = code.split(QLatin1Char('\n'));
    int lastMessage = -100;
    for (int i = 0; i < lines.size(); ++i) {
        if (message.match(lines[i]).hasMatch()) lastMessage = i;
        if (i > lastMessage && i - lastMessage <= 3 && focus.match(lines[i]).hasMatch())
            out << QStringLiteral("%1:%2: the field a message names focused by hand (use focusField)")
                       .arg(path)
                       .arg(i + 1);
    }
    return out;
}

}  // namespace

class TestCheckFocus : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const QString missing = kelvora::test::missingSources(
            sourceDir(), QStringList{QStringLiteral("common/widgets/focusinview.cpp")});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void everyNamedFieldIsFocusedInView() {
        QStringList bad;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir())) bad << violations(s.path, s.text);
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(
            bad.isEmpty(),
            qPrintable(
                QStringLiteral("%1 fields focused by hand after a message (listed above)").arg(bad.size())));
    }

    // The checker itself, on made-up sources.
    void checkerFindsFieldsFocusedByHand_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("by hand") << "showMessage(h, kCim);\n    TxtNev->setFocus();" << 1;
        QTest::newRow("a value") << "showFailure(a, b);\n    if (x) mezo.setFocus();" << 1;
        QTest::newRow("the helper") << "showMessage(h, kCim);\n    focusField(TxtNev);" << 0;
        QTest::newRow("further on") << "showMessage(h);\n\n\n\n    TxtNev->setFocus();" << 0;
        QTest::newRow("no message") << "TxtNev->setFocus();" << 0;
        QTest::newRow("in a comment") << "showMessage(h);\n    // TxtNev->setFocus();" << 0;
    }
    void checkerFindsFieldsFocusedByHand() {
        QFETCH(QString, text);
        QFETCH(int, found);
        QCOMPARE(violations(QStringLiteral("clients/a.cpp"), text).size(), found);
    }
};

QTEST_MAIN(TestCheckFocus)
#include "tst_checkfocus.moc"
