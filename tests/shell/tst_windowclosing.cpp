// Every registered window closes, and the program ends, while one of its fields holds the focus:
// the field's own steps never run on a window that is being destroyed.
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "testdb.h"
#include "windowwaits.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvora;

class TstWindowClosing : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }

    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (dir_.path() + QStringLiteral("/ws.conf")).toUtf8());
        programRegisztracio();
    }

    void init() {
        resetMunkamenet();
        test::freshDataFolder();
        munkamenet().FoKapcsolat = test::openFresh();
        munkamenet().FelhasznaloKod = 5;
        munkamenet().JogSzint = 3;
    }

    // Every window is destroyed while shown with each of its text fields, in turn, holding the
    // focus; inside the main window each closes with a field focused; then the program ends with
    // every window open and a field of the last one focused.
    void everyWindowClosesAndTheProgramEndsWithAFieldFocused() {
        test::ScriptedPrompter prompter;
        setModalHandler([](QDialog& d) { d.reject(); });
        // the field shown (its tab pages brought to the front) and focused; false when it cannot be
        const auto focus = [](QWidget* window, QLineEdit* field) {
            for (QWidget* page = field; page && page != window; page = page->parentWidget()) {
                QWidget* stack = page->parentWidget();
                auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
                if (tabs && tabs->indexOf(page) >= 0 && tabs->isTabEnabled(tabs->indexOf(page)))
                    tabs->setCurrentIndex(tabs->indexOf(page));
            }
            QApplication::processEvents();
            if (!field->isVisible() || !field->isEnabled() || field->focusPolicy() == Qt::NoFocus)
                return false;
            field->setFocus();
            QApplication::processEvents();
            return field->hasFocus();
        };
        const auto fieldsOf = [&](QWidget* w) {
            QList<QLineEdit*> out;
            for (QLineEdit* e : w->findChildren<QLineEdit*>())
                if (!e->isReadOnly()) out << e;
            return out;
        };
        // whether the field could hold the focus once its tab pages are brought to the front: it
        // stands in no hidden frame and no disabled tab, and takes the focus
        const auto couldTakeFocus = [](QWidget* window, QWidget* field) {
            for (QWidget* page = field; page && page != window; page = page->parentWidget()) {
                QWidget* stack = page->parentWidget();
                auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
                const int tab = tabs ? tabs->indexOf(page) : -1;
                if (tab >= 0 && tabs->isTabEnabled(tab)) continue;  // hidden only while another is in front
                if (page->isHidden() || (tab >= 0 && tabs->currentIndex() != tab)) return false;
            }
            return field->isEnabled() && field->focusPolicy() != Qt::NoFocus;
        };
        const auto shownAndActive = [](QWidget* w) {
            w->show();
            w->activateWindow();
            return test::waitActive(w);
        };
        // Each window on its own, destroyed while shown with each of its text fields focused in turn.
        // Destroying is the check, so each field that can hold the focus has a window of its own; a
        // first window of each tells which can: those that stand where they can be shown, enabled,
        // and any other that takes the focus there. (A field hidden or disabled as its window opens
        // would leave its window with no field of its own focused, as the first one is left.) A first
        // window that needed no field focused to tell is as a new one and is the first field's own.
        // No window is drawn: what is focused and destroyed does not depend on it.
        int destroyed = 0;
        for (const QString& name : WindowRegistry::formNames()) {
            QList<int> focusable;
            // the field the first window was destroyed with, when it was one of its own (-1: none)
            int firstDone = -1;
            {
                std::unique_ptr<QWidget> w(WindowRegistry::create(name));
                if (!w) continue;
                test::lookWithoutDrawing(w.get());
                const bool active = shownAndActive(w.get());
                const QList<QLineEdit*> fields = fieldsOf(w.get());
                for (int i = 0; i < fields.size(); ++i)
                    if (couldTakeFocus(w.get(), fields[i])) focusable << i;
                const int standing = int(focusable.size());
                for (int i = 0; i < fields.size(); ++i)
                    if (active && !focusable.contains(i) && focus(w.get(), fields[i])) focusable << i;
                // A first window no field of which was focused yet stands as a window of its own
                // would: it is destroyed with its first field focused, as that field's window.
                if (active && standing == focusable.size() && !focusable.isEmpty() &&
                    focus(w.get(), fields[focusable.first()])) {
                    firstDone = focusable.first();
                    ++destroyed;
                }
                w.reset();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            for (int i : focusable) {
                if (i == firstDone) continue;
                std::unique_ptr<QWidget> w(WindowRegistry::create(name));
                QVERIFY2(w, qPrintable(name));
                test::lookWithoutDrawing(w.get());  // not drawn, as the first one was not
                const bool active = shownAndActive(w.get());
                const QList<QLineEdit*> fields = fieldsOf(w.get());
                if (active && i < fields.size() && focus(w.get(), fields[i])) ++destroyed;
                w.reset();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        QVERIFY(destroyed > 0);
        // then inside the main window, and the program ends with every window open
        FoAblak& main = FoAblak::peldany();
        test::lookWithoutDrawing(&main);
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        main.activateWindow();
        QVERIFY(test::waitActive(&main));
        // each window closed by its frame while a field has the focus, then opened again and left
        // open, a field of each focused in turn
        QStringList opened;
        for (const QString& name : WindowRegistry::formNames()) {
            if (WindowRegistry::isModal(name)) continue;
            QWidget* w = main.openForm(name, true);
            if (!w) continue;
            if (const QList<QLineEdit*> fields = fieldsOf(w); !fields.isEmpty()) focus(w, fields.first());
            if (QMdiSubWindow* sub = main.mdiArea()->activeSubWindow()) sub->close();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w = main.openForm(name, true);
            if (!w) continue;
            opened << name;
            if (const QList<QLineEdit*> fields = fieldsOf(w); !fields.isEmpty()) focus(w, fields.last());
        }
        QVERIFY(!opened.isEmpty());
        delete FoAblak::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setModalHandler({});
    }
};

QTEST_MAIN(TstWindowClosing)
#include "tst_windowclosing.moc"
