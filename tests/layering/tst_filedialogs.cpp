// Every file dialog the program makes is the program's own: this test reads the sources of src/ and
// fails on a file that makes a QFileDialog without handing it to prepareFileDialog()
// (common/widgets/filechoice.h), which makes it Qt's own dialog in the program's language with its
// file sizes and times written as the program writes them, and on the static QFileDialog::get...()
// functions, which open the desktop's dialog in the desktop's language.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace {

QStringList unpreparedDialogs(const QString& path, const QString& text) {
    static const QRegularExpression made(
        QStringLiteral("\\bnew\\s+QFileDialog\\s*[({]|\\bQFileDialog\\s+\\w+\\s*[({]"));
    static const QRegularExpression desktops(QStringLiteral("\\bQFileDialog\\s*::\\s*get\\w+\\s*\\("));
    static const QRegularExpression prepared(QStringLiteral("\\bprepareFileDialog\\s*\\("));
    const QString code = kelvora::test::codeOnly(text);
    QStringList out;
    if (!code.contains(prepared))
        for (auto it = made.globalMatch(code); it.hasNext();)
            out << QStringLiteral("%1:%2: a file dialog made without prepareFileDialog()")
                       .arg(path)
                       .arg(kelvora::test::lineAt(code, it.next().capturedStart()));
    for (auto it = desktops.globalMatch(code); it.hasNext();)
        out << QStringLiteral(
                   "%1:%2: the desktop's file dialog; make one and prepare it with prepareFileDialog()")
                   .arg(path)
                   .arg(kelvora::test::lineAt(code, it.next().capturedStart()));
    return out;
}

}  // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
  private slots:
    void theRuleReadsTheForms_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("made on the stack")
            << QStringLiteral("void f() { QFileDialog d(this); d.exec(); }") << 1;
        QTest::newRow("made with new")
            << QStringLiteral("void f() { auto* d = new QFileDialog(this); }") << 1;
        QTest::newRow("prepared") << QStringLiteral("void f() { QFileDialog d(this); prepareFileDialog(d); }")
                                  << 0;
        QTest::newRow("the desktop's")
            << QStringLiteral("void f() { QString p = QFileDialog::getOpenFileName(this); }") << 1;
        QTest::newRow("a reference") << QStringLiteral("void f(QFileDialog& d) { d.exec(); }") << 0;
        QTest::newRow("in a comment") << QStringLiteral("// QFileDialog d(this);\nvoid f() {}") << 0;
    }
    void theRuleReadsTheForms() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(unpreparedDialogs(QStringLiteral("x.cpp"), source).size(), found);
    }

    void everyFileDialogIsPrepared() {
        QStringList found;
        int dialogs = 0;
        for (const auto& f : kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR))) {
            found += unpreparedDialogs(f.path, f.text);
            if (kelvora::test::codeOnly(f.text).contains(QStringLiteral("prepareFileDialog("))) ++dialogs;
        }
        QVERIFY(dialogs >= 3);  // the shared choices, the postal file list, the PDF file of a print
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
