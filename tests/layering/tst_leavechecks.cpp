// A field's leave step runs through the one leave mechanism (common/widgets/leavecheck.h): onLeave()
// or onEditingFinished(), one check at a time in a window, so that two fields that each take the
// focus back after their message never send it to and fro between them. This test reads the
// sources of src/ and fails on a file that handles a field's focus leaving itself: QEvent::FocusOut
// in an event filter, an override of focusOutEvent(), a connection to editingFinished, or the
// application's focusChanged.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The files that see the focus leave for another reason than a check, each with the reason.
const QList<QPair<QString, QString>> kAllowed = {
    {QStringLiteral("common/widgets/leavecheck.cpp"), QStringLiteral("the leave mechanism itself")},
    {QStringLiteral("common/widgets/dateinputfield.cpp"),
     QStringLiteral("the date field's own rule: checked on Tab before the focus goes, and after a click as "
                    "a leave check of its window")},
    {QStringLiteral("common/widgets/amountfield.h"), QStringLiteral("an amount shown formatted once left")},
    {QStringLiteral("common/widgets/amountfield.cpp"), QStringLiteral("an amount shown formatted once left")},
    {QStringLiteral("common/widgets/application.cpp"),
     QStringLiteral("names the event in the message of a failed action")},
    {QStringLiteral("commission/entry/entrywindow.cpp"),
     QStringLiteral("follows whether the amount field holds the focus; checks nothing")},
    {QStringLiteral("common/widgets/focusinview.cpp"),
     QStringLiteral("scrolls the control focused into view")},
    {QStringLiteral("admin/grantwindow.cpp"),
     QStringLiteral("Enter's button follows the focus (not the agent picker's Ctrl+Enter)")},
};

QStringList ownLeaves(const QString& path, const QString& text) {
    static const QRegularExpression leaving(
        QStringLiteral("\\bQEvent\\s*::\\s*FocusOut\\b|\\bfocusOutEvent\\s*\\(|\\beditingFinished\\b|"
                       "\\bfocusChanged\\b"));
    const QString code = kelvora::test::codeOnly(text);
    QStringList out;
    for (auto it = leaving.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        out << QStringLiteral("%1:%2: %3 handled by the window itself; use onLeave() or onEditingFinished()")
                   .arg(path)
                   .arg(kelvora::test::lineAt(code, m.capturedStart()))
                   .arg(m.captured().trimmed().remove(QLatin1Char('(')));
    }
    return out;
}

bool allowed(const QString& path) {
    for (const auto& [file, reason] : kAllowed)
        if (path == file) return true;
    return false;
}

}  // namespace

class TestLeaveChecks : public QObject {
    Q_OBJECT
  private slots:
    void theRuleReadsTheForms_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("an event filter")
            << QStringLiteral(
                   "bool W::eventFilter(QObject* o, QEvent* e) {\n"
                   "    if (e->type() == QEvent::FocusOut && o == A) check();\n}")
            << 1;
        QTest::newRow("a switch") << QStringLiteral("switch (e->type()) { case QEvent::FocusOut: break; }")
                                  << 1;
        QTest::newRow("an override") << QStringLiteral("void F::focusOutEvent(QFocusEvent* e) {}") << 1;
        QTest::newRow("a connection")
            << QStringLiteral("connect(t, &QLineEdit::editingFinished, this, [this] { check(); });") << 1;
        QTest::newRow("the focus followed")
            << QStringLiteral("connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget*) {});")
            << 1;
        QTest::newRow("the mechanism")
            << QStringLiteral("onLeave(A, [this] { check(); });\nonEditingFinished(B, [this] { check(); });")
            << 0;
        QTest::newRow("in a comment")
            << QStringLiteral("// QEvent::FocusOut and editingFinished\nvoid f() {}") << 0;
        QTest::newRow("in a text") << QStringLiteral("const char* t = \"editingFinished\";") << 0;
        QTest::newRow("the focus coming")
            << QStringLiteral("if (e->type() == QEvent::FocusIn) selectAll();") << 0;
    }
    void theRuleReadsTheForms() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(ownLeaves(QStringLiteral("x.cpp"), source).size(), found);
    }

    void everyLeaveStepIsALeaveCheck() {
        QStringList found;
        int mechanism = 0;
        QStringList seen;
        for (const auto& f : kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR))) {
            const QString code = kelvora::test::codeOnly(f.text);
            if (code.contains(QStringLiteral("onLeave(")) ||
                code.contains(QStringLiteral("onEditingFinished(")))
                ++mechanism;
            if (allowed(f.path)) {
                seen << f.path;
                continue;
            }
            found += ownLeaves(f.path, f.text);
        }
        QVERIFY2(mechanism >= 10, qPrintable(QString::number(mechanism)));
        // an allowance for a file that is gone is dropped with it
        for (const auto& [file, reason] : kAllowed) QVERIFY2(seen.contains(file), qPrintable(file));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestLeaveChecks)
#include "tst_leavechecks.moc"
