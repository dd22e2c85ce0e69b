// Every registered window closes, and the program ends, while one of its fields holds the focus:
// the field's own steps never run on a window that is being destroyed.
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"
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
        // each window on its own, destroyed while shown with each of its text fields focused in turn
        int destroyed = 0;
        for (const QString& name : WindowRegistry::formNames()) {
            for (int i = 0;; ++i) {
                std::unique_ptr<QWidget> w(WindowRegistry::create(name));
                if (!w) break;
                w->show();
                w->activateWindow();
                const QList<QLineEdit*> fields = fieldsOf(w.get());
                if (test::waitActive(w.get()) && i < fields.size() && focus(w.get(), fields[i])) ++destroyed;
                w.reset();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (i + 1 >= fields.size()) break;
            }
        }
        QVERIFY(destroyed > 0);
        // then inside the main window, and the program ends with every window open
        FoAblak& main = FoAblak::peldany();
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
