// Every registered window closes, and the program ends, while one of its fields holds the focus:
// the field's own steps never run on a window that is being destroyed. Besides the windows as they
// open on an empty database, a few are also destroyed in a state their work brings them to (an
// invoice printed and shown read-only).
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "invoicing/invoiceeditor.h"
#include "invoicing/invoicewindow.h"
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
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace kelvora;

namespace {

// A window in a state of its own: what the database holds first, and what brings the new window there.
struct WindowState {
    QString form;
    QString state;
    std::function<void()> prepare;
    std::function<void(QWidget*)> bring;
};

void execute(const QString& sql, const QVariantList& values = {}) {
    munkamenet().fo().execute(sql, values);
}

// A printed invoice to an insurer with one line: numbered, so its dates are shown read-only.
void printedInvoice() {
    execute(QStringLiteral(
        "INSERT INTO CEG (NEV, VALUTA, PNZ, KEZDO, SZLPLD) VALUES ('Alkusz Kft.', 0, 'Ft', 0, 0)"));
    execute(
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim, FIDO) VALUES (7, 'Biztos Zrt.', "
                       "'1000 Budapest, Fő út 1.', 8)"));
    invoicing::InvoiceEditor e(munkamenet().fo(), QStringLiteral("másik gép"));
    QVERIFY(e.newInvoice(clock::today()).ok());
    e.chooseBuyer(7);
    execute(QStringLiteral("UPDATE SZLA SET SZLASZAM = 'SZ/2026/00001' WHERE AZON = ?"), {e.SzamlaAzon});
}

// The invoice window as a print leaves it: the printed invoice shown read-only.
void showPrintedInvoice(QWidget* w) {
    auto* f = qobject_cast<invoicing::FrmInvoice*>(w);
    QVERIFY(f);
    f->editor().SzamlaAzon = munkamenet().fo().scalar(QStringLiteral("SELECT MAX(AZON) FROM SZLA")).toInt();
    f->editor().SzerkesztesiMod = invoicing::InvoiceEditor::kPrintOffset;
    f->nyomtatasVege();
    QVERIFY(f->DTPKelt->isEnabled() && f->DTPKelt->isReadOnly());
}

const QList<WindowState>& windowStates() {
    static const QList<WindowState> states{
        {QStringLiteral("FrmInvoice"), QStringLiteral("printed"), printedInvoice, showPrintedInvoice},
    };
    return states;
}

}  // namespace

class TstWindowClosing : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }

    void initTestCase() { test::beginWindowTests(dir_); }

    void init() { test::beginWindowTest(); }

    // Every window is destroyed while shown with each of its fields, in turn, holding the focus
    // (also in the states of windowStates()); inside the main window each closes with a field focused; then
    // the program ends with every window open and a field of the last one focused.
    void everyWindowClosesAndTheProgramEndsWithAFieldFocused() {
        test::ScriptedPrompter prompter;
        setModalHandler([](QDialog& d) { d.reject(); });
        // the field shown (its tab pages brought to the front) and focused; false when it cannot be
        const auto focus = [](QWidget* window, QWidget* field) {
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
        // every control a clerk can put the focus in, read-only ones too (an issued invoice's dates):
        // text fields, spin and date boxes, drop-downs, note boxes; the text field inside a box is
        // the box's own
        const auto fieldsOf = [&](QWidget* w) {
            QList<QWidget*> out;
            for (QWidget* c : w->findChildren<QWidget*>()) {
                const bool inner =
                    qobject_cast<QLineEdit*>(c) && (qobject_cast<QAbstractSpinBox*>(c->parentWidget()) ||
                                                    qobject_cast<QComboBox*>(c->parentWidget()));
                if (!inner && (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractSpinBox*>(c) ||
                               qobject_cast<QComboBox*>(c) || qobject_cast<QPlainTextEdit*>(c)))
                    out << c;
            }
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
        // destroying a window asks nothing and tells nothing (a field's leaving step would)
        const auto destroy = [&](std::unique_ptr<QWidget>& w, const QString& name) {
            const qsizetype asked = prompter.requests().size();
            w.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(prompter.requests().size() == asked,
                     qPrintable(name + QStringLiteral(": ") + prompter.lastText()));
        };
        const auto destroyWithEachFieldFocused = [&](const QString& name,
                                                     const std::function<void(QWidget*)>& bring) {
            QList<int> focusable;
            // the field the first window was destroyed with, when it was one of its own (-1: none)
            int firstDone = -1;
            {
                std::unique_ptr<QWidget> w(WindowRegistry::create(name));
                if (!w) return;
                if (bring) bring(w.get());
                test::lookWithoutDrawing(w.get());
                const bool active = shownAndActive(w.get());
                const QList<QWidget*> fields = fieldsOf(w.get());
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
                destroy(w, name);
            }
            for (int i : focusable) {
                if (i == firstDone) continue;
                std::unique_ptr<QWidget> w(WindowRegistry::create(name));
                QVERIFY2(w, qPrintable(name));
                if (bring) bring(w.get());
                test::lookWithoutDrawing(w.get());  // not drawn, as the first one was not
                const bool active = shownAndActive(w.get());
                const QList<QWidget*> fields = fieldsOf(w.get());
                if (active && i < fields.size() && focus(w.get(), fields[i])) ++destroyed;
                destroy(w, name);
            }
        };
        for (const QString& name : WindowRegistry::formNames()) destroyWithEachFieldFocused(name, {});
        QVERIFY(destroyed > 0);
        // the windows in the states their work brings them to, each on a database of its own
        for (const WindowState& s : windowStates()) {
            QVERIFY2(WindowRegistry::has(s.form), qPrintable(s.form));
            init();
            s.prepare();
            const int before = destroyed;
            destroyWithEachFieldFocused(s.form, s.bring);
            QVERIFY2(destroyed > before, qPrintable(s.form + QLatin1Char(' ') + s.state));
        }
        // then inside the main window, and the program ends with every window open
        FoAblak& main = FoAblak::peldany();
        QVERIFY(test::showMainWindow(&main));
        // each window closed by its frame while a field has the focus, then opened again and left
        // open, a field of each focused in turn
        QStringList opened;
        for (const QString& name : WindowRegistry::formNames()) {
            if (WindowRegistry::isModal(name)) continue;
            QWidget* w = main.openForm(name, true);
            if (!w) continue;
            if (const QList<QWidget*> fields = fieldsOf(w); !fields.isEmpty()) focus(w, fields.first());
            if (QMdiSubWindow* sub = main.mdiArea()->activeSubWindow()) sub->close();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w = main.openForm(name, true);
            if (!w) continue;
            opened << name;
            if (const QList<QWidget*> fields = fieldsOf(w); !fields.isEmpty()) focus(w, fields.last());
        }
        QVERIFY(!opened.isEmpty());
        delete FoAblak::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setModalHandler({});
    }
};

QTEST_MAIN(TstWindowClosing)
#include "tst_windowclosing.moc"
