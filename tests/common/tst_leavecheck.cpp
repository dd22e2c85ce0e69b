// Leaving a field runs its check, one check at a time in a window: two neighbours that each refuse
// to be left empty, saying so and taking the focus back, say it once and keep the focus in the
// field left, whether it is left by Tab or by a click, whether the neighbour checks on leaving or
// on editingFinished (which Qt gives for a field typed into), and when the field left is a date
// field that takes the focus back once the click has settled. A message box, a drop-down, a menu or another
// window taking the focus is not leaving; a field whose window goes checks nothing; another window's fields
// check on their own.
#include "common/rules/prompt.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/leavecheck.h"
#include "scriptedprompter.h"
#include "windowwaits.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;

namespace {

const QString kRequired = QStringLiteral("A mező kitöltése kötelező!!!");

// A field that may not be left empty: it says so and takes the focus back.
void refuseEmpty(QLineEdit* field) {
    if (!field->text().isEmpty()) return;
    showMessage(kRequired);
    focusField(field);
}

// A window of three fields: A and B refuse to be left empty (B on leaving or on editingFinished),
// D is a date field.
struct Window {
    QWidget window;
    QLineEdit* a = new QLineEdit;
    QLineEdit* b = new QLineEdit;
    QLineEdit* d = new QLineEdit;

    explicit Window(bool bOnEditingFinished = false) {
        auto* l = new QVBoxLayout(&window);
        for (auto [field, name] : {std::pair{a, "A"}, std::pair{b, "B"}, std::pair{d, "D"}}) {
            field->setObjectName(QString::fromLatin1(name));
            l->addWidget(field);
        }
        onLeave(a, [this] { refuseEmpty(a); });
        if (bOnEditingFinished)
            onEditingFinished(b, [this] { refuseEmpty(b); });
        else
            onLeave(b, [this] { refuseEmpty(b); });
        wireDateField(d, {.fillToday = DateFill::Never, .onLeave = DateLeave::Check});
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

// The events a few turns of the event loop bring (a check put off until the focus has settled),
// and no more: a to-and-fro would go on without end.
void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

class TestLeaveCheck : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void neighboursSayItOnce_data() {
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<bool>("bOnEditingFinished");
        QTest::newRow("Tab") << false << false;
        QTest::newRow("a click") << true << false;
        QTest::newRow("Tab, editingFinished") << false << true;
        QTest::newRow("a click, editingFinished") << true << true;
    }

    void neighboursSayItOnce() {
        QFETCH(bool, byClick);
        QFETCH(bool, bOnEditingFinished);
        test::ScriptedPrompter prompter;
        Window w(bOnEditingFinished);
        QVERIFY(test::waitActive(&w.window));
        w.a->setFocus();
        // B typed into and emptied again, as a clerk who changed her mind leaves it
        QTest::keyClicks(w.b, QStringLiteral("x"));
        QTest::keyClick(w.b, Qt::Key_Backspace);
        QCOMPARE(QApplication::focusWidget(), w.a);
        if (byClick)
            QTest::mouseClick(w.b, Qt::LeftButton);
        else
            QTest::keyClick(w.a, Qt::Key_Tab);
        settle();
        QCOMPARE(prompter.texts(), QStringList{kRequired});
        QCOMPARE(QApplication::focusWidget(), w.a);
        // a value typed lets the clerk on, and B says its own once she leaves it
        prompter.clear();
        QTest::keyClicks(w.a, QStringLiteral("1000"));
        QTest::keyClick(w.a, Qt::Key_Tab);
        settle();
        QCOMPARE(QApplication::focusWidget(), w.b);
        QCOMPARE(prompter.texts(), QStringList());
        QTest::keyClicks(w.b, QStringLiteral("x"));
        QTest::keyClick(w.b, Qt::Key_Backspace);
        QTest::keyClick(w.b, Qt::Key_Tab);
        settle();
        QCOMPARE(prompter.texts(), QStringList{kRequired});
        QCOMPARE(QApplication::focusWidget(), w.b);
    }

    // A wrong date left by a click into an empty field: the date's message, the focus back in the
    // date, its text selected; the empty field, which the focus passed, says nothing.
    void aDateTakesTheFocusBackOnce() {
        test::ScriptedPrompter prompter;
        Window w;
        QVERIFY(test::waitActive(&w.window));
        w.a->setText(QStringLiteral("1000"));
        w.d->setFocus();
        QCOMPARE(QApplication::focusWidget(), w.d);
        w.a->clear();
        w.d->setText(QStringLiteral("2014.13.45"));
        QTest::mouseClick(w.a, Qt::LeftButton);
        settle();
        QCOMPARE(QApplication::focusWidget(), w.d);
        QCOMPARE(w.d->selectedText(), QStringLiteral("2014.13.45"));
        QCOMPARE(prompter.texts(), QStringList{hibasDatumSzoveg()});
    }

    void whatIsNotLeaving_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("checks");
        QTest::newRow("a message box or another window") << int(Qt::ActiveWindowFocusReason) << 0;
        QTest::newRow("a drop-down") << int(Qt::PopupFocusReason) << 0;
        QTest::newRow("the menu bar") << int(Qt::MenuBarFocusReason) << 0;
        QTest::newRow("a click") << int(Qt::MouseFocusReason) << 1;
        QTest::newRow("a step of the window") << int(Qt::OtherFocusReason) << 1;
    }

    void whatIsNotLeaving() {
        QFETCH(int, reason);
        QFETCH(int, checks);
        test::ScriptedPrompter prompter;
        QWidget window;
        auto* field = new QLineEdit(&window);
        int ran = 0;
        onLeave(field, [&] { ++ran; });
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QApplication::sendEvent(field, &out);
        QCOMPARE(ran, checks);
        // nor does anything run for a field whose window is going (its signals held back)
        field->blockSignals(true);
        QApplication::sendEvent(field, &out);
        QCOMPARE(ran, checks);
    }

    // While a check of one window runs, another check of that window does not start; one of
    // another window (a dialog the check opened) does.
    void oneCheckAtATimeInAWindow() {
        QWidget window;
        auto* a = new QLineEdit(&window);
        auto* b = new QLineEdit(&window);
        QWidget dialog;
        auto* c = new QLineEdit(&dialog);
        QStringList ran;
        QVERIFY(!leaveCheckRunning(a));
        QVERIFY(asLeaveCheck(a, [&] {
            ran << QStringLiteral("a");
            QVERIFY(leaveCheckRunning(b));
            QVERIFY(!asLeaveCheck(b, [&] { ran << QStringLiteral("b"); }));
            QVERIFY(asLeaveCheck(c, [&] { ran << QStringLiteral("c"); }));
        }));
        QVERIFY(!leaveCheckRunning(a));
        QVERIFY(asLeaveCheck(b, [&] { ran << QStringLiteral("b"); }));
        QCOMPARE(ran, (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}));
    }
};

QTEST_MAIN(TestLeaveCheck)
#include "tst_leavecheck.moc"
