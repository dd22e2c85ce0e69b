// An edit started by "Új" or "Módosít" in any window puts the cursor into a field to type in: in
// every feature window opened in the main window, each such command that can be pressed as the
// window opens is clicked; when it starts an edit (it is no longer there to press), the focus is in
// a field of the window that takes typing, not on a check box, a button, a list or nowhere. And
// leaving the fields one after the other as they stand, in the window as it opens and in each edit
// begun, each field's check says what it says once: no two fields send the focus to and fro, each
// taking it back after its message.
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "testdb.h"
#include "windowsession.h"
#include "windowwaits.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace kelvora;

namespace {

// Whether the widget takes typing: a text field, a drop-down's text part or list, a spin box.
bool takesTyping(const QWidget* w) {
    if (!w || !w->isVisible() || !w->isEnabled()) return false;
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const TobboszlopKombo*>(w);
}

QString who(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return name + QStringLiteral(" \"%1\"").arg(b->text());
    return name;
}

}  // namespace

class TstEditFocus : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private Q_SLOTS:
    // The focus goes nowhere near the database: the embedded one is enough.
    void initTestCase_data() {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }

    void initTestCase() { test::beginWindowTests(dir_); }

    void init() { test::beginWindowTest(); }

    void cleanup() { test::endWindowTest(); }

    void anEditStartsInAField() {
        test::ScriptedPrompter prompter;
        prompter.answerAlways(Answer::Yes);  // closing a window with its edit begun drops the edit
        setModalHandler([](QDialog& d) { d.reject(); });
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitActive(&main));
        const QStringList commands{QStringLiteral("Új"), QStringLiteral("Módosít")};
        QStringList problems;
        int edits = 0;
        for (const QString& name : WindowRegistry::formNames()) {
            if (WindowRegistry::isModal(name)) continue;
            for (const QString& command : commands) {
                main.activateWindow();
                QPointer<QWidget> w = main.openForm(name, true);
                if (!w) break;
                QApplication::processEvents();
                // the fields as the window opens, left one after the other (once)
                if (command == commands.constFirst())
                    for (const QString& p : test::fieldsSendingTheFocusToAndFro(w))
                        problems << QStringLiteral("%1: %2").arg(name, p);
                QPointer<QPushButton> button;
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (b->isVisible() && b->isEnabled() &&
                        QString(b->text()).remove(QLatin1Char('&')) == command)
                        button = b;
                if (button) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    QApplication::processEvents();
                    const bool editing =
                        w && w->isVisible() && button && (!button->isVisible() || !button->isEnabled());
                    if (editing) {
                        ++edits;
                        QWidget* focused = QApplication::focusWidget();
                        if (!takesTyping(focused) || !w->isAncestorOf(focused))
                            problems << QStringLiteral("%1 \"%2\": the focus is on %3")
                                            .arg(name, command, who(focused));
                        // the edit's fields left as they stand, each after the other: each check
                        // says what it says once, no two send the focus to and fro
                        for (const QString& p : test::fieldsSendingTheFocusToAndFro(w))
                            problems << QStringLiteral("%1 \"%2\": %3").arg(name, command, p);
                    }
                }
                if (w)
                    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame->close();
                QApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        QVERIFY2(edits >= 5, qPrintable(QString::number(edits)));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstEditFocus)
#include "tst_editfocus.moc"
