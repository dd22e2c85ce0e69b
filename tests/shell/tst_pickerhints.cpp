// Every field of the program that searches agents, clients or partners on Ctrl+Enter tells a
// newcomer so: in every registered window, each drop-down and each typing box is given the start of
// a name and Ctrl+Enter; a field whose Ctrl+Enter lists the agent or the client of that name (in
// itself, or in the drop-down it types for) carries the hint "Ctrl+Enter: keresés".
#include "../common/pickerfixture.h"
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/windowregistry.h"
#include "scriptedprompter.h"
#include "shell/registration.h"
#include "testdb.h"
#include "windowsession.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvora;

namespace {

const QString kTyped = QStringLiteral("Kov");

// Whether the drop-down lists the agent or the client whose name begins with the typed text.
bool listsTheName(const TobboszlopKombo* k) {
    for (int r = 0; r < k->listCount(); ++r)
        for (int c = 0; c < k->columnCount(); ++c)
            if (k->listText(r, c).startsWith(QStringLiteral("Kovács"))) return true;
    return false;
}

QSet<const TobboszlopKombo*> listing(QWidget* window) {
    QSet<const TobboszlopKombo*> out;
    for (const TobboszlopKombo* k : window->findChildren<TobboszlopKombo*>())
        if (listsTheName(k)) out.insert(k);
    return out;
}

// A typing box of the window's own: not the text part of a drop-down or a spin box, nor a box of a
// Qt dialog the window shows inside it (a file list's, which answers Enter itself).
bool ownTypingBox(const QLineEdit* e) {
    const QWidget* parent = e->parentWidget();
    if (qobject_cast<const TobboszlopKombo*>(parent) || qobject_cast<const QComboBox*>(parent) ||
        qobject_cast<const QAbstractSpinBox*>(parent) || e->isReadOnly())
        return false;
    for (const QWidget* p = parent; p; p = p->parentWidget())
        if (qobject_cast<const QFileDialog*>(p)) return false;
    return true;
}

QString who(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Ctrl pressed and then Enter, as a clerk does it: the key-down events the old windows read
// (Ctrl alone, then Enter with Ctrl), or the key events of a typing box.
void ctrlEnter(TobboszlopKombo* k) {
    qint16 ctrl = 17, shift = 2;
    Q_EMIT k->keyDown(ctrl, shift);
    qint16 enter = 13;
    shift = 2;
    Q_EMIT k->keyDown(enter, shift);
}

void ctrlEnter(QLineEdit* e) {
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(e, &ctrl);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"));
    QApplication::sendEvent(e, &enter);
}

}  // namespace

class TstPickerHints : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private Q_SLOTS:
    // The searches read the embedded database as the server's do: one backend is enough.
    void initTestCase_data() {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }

    void initTestCase() { test::beginWindowTests(dir_); }

    void init() {
        test::beginWindowTest();
        munkamenet().Beallitas1 = 1;  // agents by name
        test::addAgent(munkamenet().fo(), 100, QStringLiteral("Kovács Ödön"), QStringLiteral("Kov1"));
        test::addClient(munkamenet().fo(), 1, QStringLiteral("Kovács Kázmér"));
    }

    void cleanup() {
        setModalHandler({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetMunkamenet();
    }

    void everyCtrlEnterSearchSaysSo() {
        test::ScriptedPrompter prompter;  // what the windows say to the typed name
        setModalHandler([](QDialog& d) { d.reject(); });
        QStringList unmarked;
        int searches = 0;
        for (const QString& name : WindowRegistry::formNames()) {
            std::unique_ptr<QWidget> w(WindowRegistry::create(name));
            if (!w) continue;
            QApplication::processEvents();
            for (QPointer<TobboszlopKombo> k : w->findChildren<TobboszlopKombo*>()) {
                if (!k || k->isLocked() || listsTheName(k)) continue;
                k->setText(kTyped);
                ctrlEnter(k);
                if (!k || !listsTheName(k)) continue;
                ++searches;
                if (!ctrlEnterKeresesJelolve(*k)) unmarked << QStringLiteral("%1: %2").arg(name, who(k));
            }
            for (QPointer<QLineEdit> e : w->findChildren<QLineEdit*>()) {
                if (!e || !ownTypingBox(e)) continue;
                const QSet<const TobboszlopKombo*> before = listing(w.get());
                e->setText(kTyped);
                ctrlEnter(e);
                if (!e || listing(w.get()).subtract(before).isEmpty()) continue;
                ++searches;
                if (!ctrlEnterKeresesJelolve(*e)) unmarked << QStringLiteral("%1: %2").arg(name, who(e));
            }
        }
        // the agent editor's, the client editor's, the contract window's and many more
        QVERIFY2(searches >= 20, qPrintable(QString::number(searches)));
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstPickerHints)
#include "tst_pickerhints.moc"
