// Enter on a button that has the focus presses it, once, in every window of the program: each
// feature window opened inside the main window and each modal window opened from it gets it from
// the registry or the modal step, Return and the keypad's Enter alike, and a window's exit command
// closes it on Enter as on a click. Where a field uses Enter itself (a list's command, a box that
// stores the edit, a dialog box's default answer) Enter keeps that meaning.
#include "common/rules/session.h"
#include "common/widgets/buttonenter.h"
#include "common/widgets/duplicateclient.h"
#include "common/widgets/duplicateclientdialog.h"
#include "common/widgets/emailrecipient.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"
#include "invoicing/codetablewindow.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "testdb.h"
#include "windowsession.h"
#include "windowwaits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace kelvora;

namespace {

// How many times `button` was clicked while `press` ran.
int clicksOf(QAbstractButton* button, const std::function<void()>& press) {
    int clicks = 0;
    const auto counted = QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    press();
    QObject::disconnect(counted);
    return clicks;
}

// Return and the keypad's Enter on the focused button: each clicks it once, and a held key's
// repeat adds nothing. Empty when it was so, else what went otherwise.
QString enterPresses(QAbstractButton* button) {
    button->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != button)
        return QStringLiteral("%1 takes no focus").arg(button->metaObject()->className());
    const int clicks = clicksOf(button, [button] {
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(button, &held);
    });
    if (clicks == 2) return {};
    return QStringLiteral("%1 clicked %2 times by Return, keypad Enter and a repeat")
        .arg(button->metaObject()->className())
        .arg(clicks);
}

// Whether the button is the window's own: not one of a Qt dialog the window shows inside it (a
// file list's), which takes Enter as that dialog's own answer.
bool ownButton(const QWidget* window, const QWidget* button) {
    for (const QWidget* p = button->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QDialog*>(p)) return false;
    return true;
}

// Two buttons of the test's own (a push button and a tool button, clicking does nothing) beside
// the window's first push button that can be pressed now, where its own buttons take their keys;
// what went wrong.
QStringList probeButtons(QWidget* window) {
    QWidget* beside = window;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && ownButton(window, b)) {
            beside = b->parentWidget();
            break;
        }
    QStringList out;
    auto* push = new QPushButton(QStringLiteral("Próba"), beside);
    auto* tool = new QToolButton(beside);
    tool->setText(QStringLiteral("Próba"));
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(push), static_cast<QAbstractButton*>(tool)}) {
        b->show();
        if (const QString p = enterPresses(b); !p.isEmpty()) out << p;
    }
    delete push;
    delete tool;
    return out;
}

// The window's exit command in view ("Kilépés", "Bezár"), or nullptr.
QPushButton* exitCommand(QWidget* window) {
    const QStringList exits{QStringLiteral("Kilépés"), QStringLiteral("Bezár"), QStringLiteral("Bezárás")};
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && exits.contains(QString(b->text()).remove(QLatin1Char('&'))))
            return b;
    return nullptr;
}

}  // namespace

class TstButtonEnter : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private Q_SLOTS:
    // The keys go nowhere near the database: the embedded one is enough.
    void initTestCase_data() {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }

    void initTestCase() { test::beginWindowTests(dir_); }

    void init() { test::beginWindowTest(); }

    void cleanup() { test::endWindowTest(); }

    // Every registered window, opened as the menu opens it (inside the main window, or modal in a
    // dialog box of its own): Enter presses a focused push button and tool button of its own; and
    // its exit command, focused, closes it on Enter.
    void everyWindowPressesItsFocusedButton() {
        test::ScriptedPrompter prompter;  // messages a window shows while it loads
        FoAblak& main = FoAblak::peldany();
        QVERIFY(test::showMainWindow(&main));
        QStringList problems;
        int opened = 0, exited = 0;
        const auto look = [&](const QString& name, QWidget* window, const std::function<bool()>& closed) {
            ++opened;
            if (!pressesFocusedButtonOnEnter(window)) problems << name + QStringLiteral(": not watched");
            for (const QString& p : probeButtons(window)) problems << name + QStringLiteral(": ") + p;
            QPushButton* exit = exitCommand(window);
            if (!exit) return;
            exit->setFocus();
            QApplication::processEvents();
            if (QApplication::focusWidget() != exit) {
                problems << name + QStringLiteral(": \"%1\" takes no focus").arg(exit->text());
                return;
            }
            QTest::keyClick(exit, Qt::Key_Return);
            // a dialog box closes at once (and goes once its modal step is over); a frame inside
            // the main window with the events the close posts
            if (!qobject_cast<QDialog*>(window)) QApplication::processEvents();
            if (closed())
                ++exited;
            else
                problems << name + QStringLiteral(": Enter on \"%1\" left it open").arg(exit->text());
        };
        for (const QString& name : WindowRegistry::formNames()) {
            if (WindowRegistry::isModal(name)) {
                setModalHandler([&](QDialog& d) {
                    d.activateWindow();
                    if (!test::waitActive(&d)) return;
                    look(name, &d, [&d] { return !d.isVisible(); });
                    if (d.isVisible()) d.reject();
                });
                main.openForm(name, true);
                setModalHandler({});
                continue;
            }
            main.activateWindow();
            if (!test::waitActive(&main)) problems << name + QStringLiteral(": the main window inactive");
            QWidget* w = main.openForm(name, true);
            if (!w) continue;
            QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            QApplication::processEvents();
            if (!frame || main.mdiArea()->activeSubWindow() != frame) {
                if (frame) frame->close();
                continue;
            }
            look(name, w, [&] { return !frame || frame->isHidden() || !main.openWindow(name); });
            if (frame) frame->close();
            QApplication::processEvents();
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(opened, int(WindowRegistry::formNames().size()));  // every one opened and looked at
        QVERIFY2(exited >= 5, qPrintable(QString::number(exited)));
    }

    // The code tables inside the main window: Enter on "Új" with the focus starts a new entry (once:
    // the window asks nothing); Enter in the entry's box stores it as "OK" does; Enter in the list of
    // entries opens the entry for a change.
    void enterInTheCodeTables() {
        munkamenet().fo().execute(QStringLiteral("DELETE FROM szotar"));  // the kinds kept, no entry
        test::ScriptedPrompter prompter;
        FoAblak& main = FoAblak::peldany();
        main.show();
        QVERIFY(test::waitActive(&main));
        auto* w = qobject_cast<invoicing::FrmSzotar*>(main.openForm(invoicing::FrmSzotar::formName(), true));
        QVERIFY(w);
        QApplication::processEvents();
        Racs* kinds = w->FGAdat[0];
        int row = -1;
        for (int r = kinds->fixedRows(); r < kinds->rows(); ++r)
            if (kinds->textMatrix(r, 1) == QStringLiteral("Pénznemek")) row = r;
        QVERIFY(row > 0);
        kinds->setRow(row);
        w->racsKattintas(1);
        QCOMPARE(w->uzemmod(), 0);
        w->CmdB[0]->setFocus();
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), w->CmdB[0]);
        QCOMPARE(clicksOf(w->CmdB[0], [w] { QTest::keyClick(w->CmdB[0], Qt::Key_Return); }), 1);
        QCOMPARE(w->uzemmod(), 2);  // a new entry, begun by the key
        QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join('|')));
        w->TxtKód->setText(QStringLiteral("EUR"));
        w->TxtÉrték->setText(QStringLiteral("0"));
        w->TxtNév->setFocus();
        QTest::keyClicks(w->TxtNév, QStringLiteral("eur"));
        QTest::sendKeyEvent(QTest::Click, w->TxtNév, Qt::Key_Oacute, QStringLiteral("ó"), Qt::NoModifier);
        QTest::keyClick(w->TxtNév, Qt::Key_Return);
        QCOMPARE(w->uzemmod(), 0);
        QCOMPARE(
            munkamenet().fo().scalar(QStringLiteral("SELECT NEV FROM szotar WHERE KOD = 'EUR'")).toString(),
            QStringLiteral("euró"));

        w->FGAdat[1]->table()->setFocus();
        QTest::keyClick(w->FGAdat[1]->table(), Qt::Key_Return);
        QCOMPARE(w->uzemmod(), 2);
        QCOMPARE(w->TxtKód->text(), QStringLiteral("EUR"));
    }

    // The modal question of a client already stored, whose buttons are no default ones: Enter on the
    // focused "Szerepel a listán" answers that (not the default "Nincs a listában"); Enter in the
    // list answers the default.
    void enterInTheDuplicateClientDialog_data() {
        QTest::addColumn<bool>("onTheButton");
        QTest::addColumn<int>("answer");
        QTest::newRow("the focused button") << true << 7;
        QTest::newRow("the list: the default button") << false << -1;
    }
    void enterInTheDuplicateClientDialog() {
        QFETCH(bool, onTheButton);
        QFETCH(int, answer);
        LetezoUgyfelAblak d;
        d.ListaTolt(munkamenet().fo().query(
            QStringLiteral("SELECT 7, 'Kiss Anna', '9021', 'Győr', 'Fő u. 1.', NULL")));
        letezoUgyfel().Kivalasztott = 0;
        bool shown = false;
        setModalHandler([&](QDialog& dialog) {
            dialog.activateWindow();
            shown = test::waitActive(&dialog);
            QWidget* target = onTheButton ? static_cast<QWidget*>(d.CancelButton) : d.UgyfelLista->table();
            target->setFocus();
            QApplication::processEvents();
            QTest::keyClick(target, Qt::Key_Return);
        });
        execModal(d);
        QVERIFY(shown);
        QVERIFY(d.valaszolt());
        QCOMPARE(letezoUgyfel().Kivalasztott, answer);
    }

    // The e-mail dialog, which declares its commands ("E-mail küldése" the default, "Kilép" the
    // cancel one; no default buttons of Qt's) and is shown modal of its own: Enter on the focused
    // "Kilép" leaves without sending; Enter in the subject sends, as the default command; Enter in
    // the mail's text is a new line of it.
    void enterInTheMailDialog_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("send");  // -1: still open
        QTest::addColumn<QString>("text");
        QTest::newRow("the focused Kilép") << "cmdMegsem" << 0 << "";
        QTest::newRow("the subject: the default command") << "txtTargy" << 1 << "";
        QTest::newRow("the text: a new line") << "txtUzenet" << -1 << "\n";
    }
    void enterInTheMailDialog() {
        QFETCH(QString, field);
        QFETCH(int, send);
        QFETCH(QString, text);
        EmailAtadas a;
        a.EmailKuldheto = -1;
        frmEmailCimzettje d(a);
        d.show();
        d.activateWindow();
        QVERIFY(test::waitActive(&d));
        auto* target = d.findChild<QWidget*>(field);
        QVERIFY(target);
        target->setFocus();
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(a.EmailKuldheto, send);
        QCOMPARE(d.isVisible(), send < 0);
        QCOMPARE(d.txtUzenet->toPlainText(), text);
    }
};

QTEST_MAIN(TstButtonEnter)
#include "tst_buttonenter.moc"
