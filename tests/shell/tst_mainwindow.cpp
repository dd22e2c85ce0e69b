/*
 * Tests the main window without a login: the rights are put straight into the session, and each
 * form name leads to a plain label. init() registers these labels and sets the hooks, makeWindow()
 * stores the rights and builds the window, and cleanup() takes everything down again. The map
 * named created counts how often a form was built, which tells a reused window from a new one.
 * Tests that read the logout line first put a database into the session. Modal dialogs are
 * accepted at once, so none of them waits for a user.
 */
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"
#include "db/coreschema.h"
#include "reports/reportrunner.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/menutable.h"
#include "testdb.h"
#include "windowwaits.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace kelvora;

namespace {
QHash<QString, int> created;  // form name -> windows built

// The menu table supplies the forms of its entries. The five constants are added by hand, because
// the toolbar, the scanning choice and the mouse gesture open them. A name that occurs twice only
// gets the same kind of factory again.
QStringList allForms() {
    QStringList forms;
    for (const MenuBejegyzes& e : osszesMenuBejegyzes())
        if (!e.urlap.isEmpty()) forms << e.urlap;
    forms << urlapok::AjanlatBiztositoValaszto << urlapok::Nyomtat << urlapok::Szkenneles
          << urlapok::SzkennelesTobbOldal << urlapok::FrissitoSzkript;
    return forms;
}

// The factory keeps its own copy of the name, because it runs long after this call. It does the
// counting, so registering a form leaves created unchanged. The label shows the form name, which
// rightsAndBackupOpenModal() reads to learn what a dialog contains.
void registerDummy(const QString& form) {
    WindowRegistry::registerForm(form, [form]() -> QWidget* {
        ++created[form];
        auto* w = new QLabel(form);
        w->setWindowTitle(form);
        return w;
    });
}

void registerAllForms() {
    for (const QString& f : allForms()) registerDummy(f);
}

// Replaces the whole rights list with one row per code, so codes from an earlier call do not add
// up. An empty list gives a user without any right.
void setRights(const QStringList& codes) {
    QVector<QVector<QVariant>> rows;
    for (const QString& c : codes) rows.append({QVariant(c)});
    munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rows);
}

// A window that refuses to close (unsaved work).
class Stubborn : public QLabel {
  public:
    Stubborn() : QLabel(QStringLiteral("Nem zárható")) {}

  protected:
    // An ignored close event makes QWidget::close() return false and keeps the widget open, which
    // the main window has to respect.
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

int logoutLines() {
    return munkamenet()
        .fo()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM D_log WHERE Esemeny = ?"),
                {QStringLiteral("Sikeres kijelentkezés.")})
        .toInt();
}

// processEvents() alone does not carry out deleteLater() when it is called outside a running event
// loop, so the deferred deletions are sent by type first. The second call handles whatever they
// set off.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void layoutAndCaption();
    void menusFilteredByRights_data();
    void menusFilteredByRights();
    void everyEntryFollowsItsCodes();
    void windowNotBuiltDisablesEntry();
    void downloadButtonNeedsHandler();
    void entryChosenTwiceBringsSameWindowToFront();
    void rightsAndBackupOpenModal();
    void crmOnlyWithItsRight();
    void crmEnabledWithoutItsWindow();
    void firstShowFitsTheToolbar();
    void proposalForwardingStoresThree();
    void proposalForwardingButton();
    void scanningChoice_data();
    void scanningChoice();
    void maintenanceGesture_data();
    void maintenanceGesture();
    void gestureOpensUpdateWindow();
    void exitByCommandWritesOneLine();
    void exitByClosingWritesOneLine();
    void refusedClosingWritesNothing();
    void exitWithoutConnection();
    void statusPanelsHourglassAndHiding();

  private:
    FoAblak& makeWindow(const QStringList& codes);
    QTemporaryDir settingsDir_;
    int exits_ = 0;
};

void TestMainWindow::initTestCase() {
    qputenv("KELVORA_SETTINGS", (settingsDir_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
    test::freshDataFolder();
    db::registerCoreSchema();
    // the report window opens inside the main window, as the program has it
    reports::setReportWindowOpener([]() -> QWidget* {
        // Without a main window there is nowhere to open the report, and null is returned.
        // Otherwise the pending request's toFront flag decides whether the window is raised.
        FoAblak* w = FoAblak::instance();
        return w ? w->openForm(urlapok::Nyomtat, reports::pendingReportRequest().toFront) : nullptr;
    });
}

void TestMainWindow::init() {
    resetMunkamenet();
    // Clearing the registry drops what an earlier test registered, such as the window that refuses
    // to close, before the plain labels go in again.
    WindowRegistry::clear();
    registerAllForms();
    created.clear();
    exits_ = 0;
    FoAblak::setExitHook([this] { ++exits_; });
    FoAblak::setDocumentDownloadHandler(nullptr);
    setModalHandler([](QDialog& d) { d.accept(); });
}

void TestMainWindow::cleanup() {
    // The window is deleted while the session it works with is still filled. The session is
    // emptied last, after the deferred deletions have run.
    delete FoAblak::instance();
    setModalHandler(nullptr);
    FoAblak::setExitHook(nullptr);
    flushDeletes();
    resetMunkamenet();
}

// The rights are stored first, so that the new window finds them when it filters its menus.
// peldany() returns an existing window, so a test that wants a second one must delete the first
// before calling this again.
FoAblak& TestMainWindow::makeWindow(const QStringList& codes) {
    setRights(codes);
    return FoAblak::peldany();
}

void TestMainWindow::layoutAndCaption() {
    FoAblak& w = makeWindow({});
    QCOMPARE(&w, FoAblak::instance());
    QCOMPARE(munkamenet().FoAblakPeldany, &w);
    QCOMPARE(&FoAblak::peldany(), &w);
    QCOMPARE(w.objectName(), QStringLiteral("Kelvora"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Kelvora - nyilvántartó szoftver biztosítási brókerek számára"));
    QCOMPARE(FoAblak::designCaption(), w.windowTitle());

    // Eight menus, then the three commands, on the bar.
    const QList<QAction*> bar = w.menuBar()->actions();
    QCOMPARE(bar.size(), 11);
    const QStringList barNames{"Szerződések", "Ügyfelek",       "Jutalékok", "Örök", "Nyomtatv", "Szla",
                               "Stat",        "BeállításokMNU", "DokuScan",  "bkp",  "Kilépés"};
    for (int i = 0; i < bar.size(); ++i) QCOMPARE(bar[i]->objectName(), barNames[i]);
    QCOMPARE(w.entry(QStringLiteral("Szla"))->text(), QStringLiteral("Szá&mlázás"));
    QCOMPARE(tagOf(w.entry(QStringLiteral("Stat"))), QStringLiteral("[61]"));
    // This menu has no code, so it also shows for a user without rights, as the "no codes" row of
    // menusFilteredByRights_data() expects.
    QCOMPARE(tagOf(w.entry(QStringLiteral("BeállításokMNU"))), QString());

    int entries = 0;
    QSet<QString> names;
    for (const MenuDef& m : foMenuk()) {
        QMenu* menu = w.menu(m.vezerlo);
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), m.bejegyzesek.size());
        for (QAction* a : menu->actions()) {
            ++entries;
            // Names must be unique across all menus, because entry() and isReachable() are given
            // nothing but the name. With a doubled name they could reach only one of the two.
            QVERIFY2(!names.contains(a->objectName()), qPrintable(a->objectName()));
            names.insert(a->objectName());
            QCOMPARE(a->property(kControlNameProperty).toString(), a->objectName());
        }
    }
    QCOMPARE(entries, 69);
    QCOMPARE(tagOf(w.entry(QStringLiteral("Modosito"))), QStringLiteral("[10]"));
    QCOMPARE(w.entry(QStringLiteral("Modosito"))->text(), QStringLiteral("&Szerződés kezelés"));
    QCOMPARE(tagOf(w.entry(QStringLiteral("ÁllListNyomt"))), QStringLiteral("[216]"));
    // An entry without a code of its own depends on its menu alone, which the two commission rows
    // of menusFilteredByRights_data() try out.
    QCOMPARE(tagOf(w.entry(QStringLiteral("lstJutEllTavrin"))), QString());
    QCOMPARE(tagOf(w.entry(QStringLiteral("DokuScan"))), QStringLiteral("[9]"));
    // The crossed premium-notice entries.
    const auto formOf = [](const QString& control) {
        for (const MenuBejegyzes& e : osszesMenuBejegyzes())
            if (e.vezerlo == control) return e.urlap;
        return QString();
    };
    QCOMPARE(formOf(QStringLiteral("mnuKeziDijeloir")), QStringLiteral("FrmKeziDijeloir"));
    QCOMPARE(formOf(QStringLiteral("mnuDijElo")), QStringLiteral("FrmDijeloiras"));

    // Twenty buttons, the even ones separators.
    QCOMPARE(w.toolbar()->actions().size(), 20);
    // Buttons are counted from 1, so the real ones are 1, 3 and so on up to 19. Number 21 is past
    // the end and gives null.
    for (int n = 1; n <= 20; ++n) QCOMPARE(w.toolbarButton(n)->isSeparator(), n % 2 == 0);
    QCOMPARE(w.toolbarButton(19)->text(), QStringLiteral("Dokumentumok letöltése"));
    QCOMPARE(tagOf(w.toolbarButton(19)), QStringLiteral("[44]"));
    QCOMPARE(tagOf(w.toolbarButton(17)), QString());
    QVERIFY(!w.toolbarButton(21));

    QVERIFY(w.progressBar()->isHidden());
    QCOMPARE(w.statusPanel(4), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
    QVERIFY(!w.statusPanel(5).isEmpty());
    QCOMPARE(w.statusPanel(1), QString());
}

void TestMainWindow::menusFilteredByRights_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("reachable");
    QTest::addColumn<QStringList>("unreachable");
    QTest::addColumn<QStringList>("hiddenMenus");
    QTest::addColumn<QList<int>>("visibleButtons");

    // None of these menus opens with code 1 or 10. The row without codes adds Szerződések, which
    // code 1 would have opened.
    const QStringList tagged{"Ügyfelek", "Jutalékok", "Örök", "Nyomtatv", "Szla", "Stat"};
    QTest::newRow("codes 1 and 10") << QStringList{"1", "10"}
                                    << QStringList{"Szerződések", "Modosito", "BeállításokMNU",
                                                   "mnnuCRM",     "bkp",      "Kilépés"}
                                    << QStringList{"mnuFlotta",  "AjTovLap", "BiztFelt",       "DokuScan",
                                                   "jelszovalt", "Grant",    "lstJutEllTavrin"}
                                    << tagged << QList<int>{1, 17};
    QTest::newRow("no codes") << QStringList{} << QStringList{"BeállításokMNU", "mnnuCRM", "bkp", "Kilépés"}
                              << QStringList{"Szerződések", "Modosito", "DokuScan", "jelszovalt", "mnuBrokka"}
                              << (QStringList(tagged) << "Szerződések") << QList<int>{17};
    // Code 4 opens Jutalékok, and the entry that has no code comes with it. Modosito stays out of
    // reach because its own menu is closed.
    QTest::newRow("commission check with menu code")
        << QStringList{"4", "30"}
        << QStringList{"Jutalékok", "lstJutEllTavrin", "Zaras", "JutEll", "mnuJutEll"}
        << QStringList{"JutRögz", "Modosito"} << QStringList{"Szerződések", "Ügyfelek"} << QList<int>{9, 17};
    // Code 30 is held but 4 is not, so the hidden menu takes its entries with it, whatever their
    // codes are. A toolbar button belongs to no menu, so button 9 shows here as well.
    QTest::newRow("commission check without menu code")
        << QStringList{"1", "30", "44"} << QStringList{"Szerződések", "BankiOsszevezetes"}
        << QStringList{"lstJutEllTavrin", "Zaras", "Jutalékok"} << QStringList{"Jutalékok"}
        << QList<int>{7, 9, 17, 19};
}

void TestMainWindow::menusFilteredByRights() {
    QFETCH(QStringList, codes);
    QFETCH(QStringList, reachable);
    QFETCH(QStringList, unreachable);
    QFETCH(QStringList, hiddenMenus);
    QFETCH(QList<int>, visibleButtons);
    FoAblak::setDocumentDownloadHandler([](FoAblak&) {});
    FoAblak& w = makeWindow(codes);
    for (const QString& c : reachable) QVERIFY2(w.isReachable(c), qPrintable(c));
    for (const QString& c : unreachable) QVERIFY2(!w.isReachable(c), qPrintable(c));
    // A QAction keeps its own visible state, so these checks work although the window is never
    // shown.
    for (const QString& m : hiddenMenus) QVERIFY2(!w.entry(m)->isVisible(), qPrintable(m));
    for (int n = 1; n <= 19; n += 2)
        QVERIFY2(w.toolbarButton(n)->isVisible() == visibleButtons.contains(n),
                 qPrintable(QString::number(n)));
    if (codes.isEmpty()) {
        // Of "&Egyebek" only the untagged "CRM" remains.
        QStringList visible;
        for (QAction* a : w.menu(QStringLiteral("BeállításokMNU"))->actions())
            if (a->isVisible()) visible << a->objectName();
        QCOMPARE(visible, QStringList{"mnnuCRM"});
    }
}

void TestMainWindow::everyEntryFollowsItsCodes() {
    // This goes through the whole menu table and not just chosen names. It needs init() to have
    // registered every form, since an entry without its window would be disabled even when the
    // codes allow it.
    const QStringList codes{"1", "2", "10", "12", "19", "44", "55", "61", "71", "9"};
    FoAblak& w = makeWindow(codes);
    // Code 0 means that no code is needed. An entry needs both its menu's code and its own:
    // Modosito has 10 under a menu with 1, both are in the list, so it is reachable. A command on
    // the bar has no menu above it, so its own code decides.
    const auto allowed = [&codes](int code) { return code == 0 || codes.contains(QString::number(code)); };
    for (const MenuDef& m : foMenuk())
        for (const MenuBejegyzes& e : m.bejegyzesek)
            QVERIFY2(w.isReachable(e.vezerlo) == (allowed(m.jogKod) && allowed(e.jogKod)),
                     qPrintable(e.vezerlo));
    for (const MenuBejegyzes& e : savParancsok()) QCOMPARE(w.isReachable(e.vezerlo), allowed(e.jogKod));
}

void TestMainWindow::windowNotBuiltDisablesEntry() {
    WindowRegistry::clear();
    registerDummy(QStringLiteral("frmSzerzModosito"));
    FoAblak& w = makeWindow({"1", "10", "11", "9"});
    QVERIFY(w.isReachable(QStringLiteral("Modosito")));
    QAction* fleet = w.entry(QStringLiteral("mnuFlotta"));
    // Rights decide what is shown, and a registered window decides what is enabled. The user holds
    // the code of this entry but its form is not registered, so it is visible and grey. Exit opens
    // no window and stays enabled.
    QVERIFY(fleet->isVisible());
    QVERIFY(!fleet->isEnabled());
    QVERIFY(!w.entry(QStringLiteral("DokuScan"))->isEnabled());  // no scanning window at all
    QVERIFY(!w.entry(QStringLiteral("bkp"))->isEnabled());
    QVERIFY(w.entry(QStringLiteral("Kilépés"))->isEnabled());
    QVERIFY(w.toolbarButton(1)->isEnabled());
    QVERIFY(w.toolbarButton(17)->isEnabled());
    fleet->trigger();  // a disabled entry does nothing
    QVERIFY(created.isEmpty());
    delete &w;

    // A registered window does not bring back an entry that the rights disabled.
    registerAllForms();
    FoAblak& again = makeWindow({"1"});
    QVERIFY(!again.entry(QStringLiteral("Modosito"))->isEnabled());
    QVERIFY(!again.entry(QStringLiteral("Modosito"))->isVisible());
}

void TestMainWindow::downloadButtonNeedsHandler() {
    FoAblak& w = makeWindow({"44"});
    QAction* button = w.toolbarButton(19);
    QVERIFY(button->isVisible());
    QVERIFY(!button->isEnabled());
    int runs = 0;
    FoAblak* seen = nullptr;
    FoAblak::setDocumentDownloadHandler([&](FoAblak& f) {
        ++runs;
        seen = &f;
    });
    // No new window is built here: setting the handler must enable the button of the window that
    // already exists.
    QVERIFY(button->isEnabled());
    button->trigger();
    QCOMPARE(runs, 1);
    QCOMPARE(seen, &w);
    delete &w;

    FoAblak& without = makeWindow({"10"});  // no code 44: hidden, and a hidden button does nothing
    QVERIFY(!without.toolbarButton(19)->isVisible());
    without.toolbarButton(19)->trigger();
    QCOMPARE(runs, 1);
    // The handler refers to the local variables runs and seen, so it is taken away before they go
    // out of scope.
    FoAblak::setDocumentDownloadHandler(nullptr);
}

void TestMainWindow::entryChosenTwiceBringsSameWindowToFront() {
    FoAblak& w = makeWindow({"1", "10", "11"});
    w.resize(900, 700);
    w.show();
    QVERIFY(test::waitExposed(&w));
    w.entry(QStringLiteral("Modosito"))->trigger();
    QWidget* first = w.openWindow(QStringLiteral("frmSzerzModosito"));
    QVERIFY(first);
    // This property marks the widget. If it is found again later, the same object was kept; if it
    // is missing, as at the end of the test, a new one was built.
    first->setProperty("state", 42);
    w.entry(QStringLiteral("mnuFlotta"))->trigger();
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), w.openWindow(QStringLiteral("FrmFlotta")));

    w.entry(QStringLiteral("Modosito"))->trigger();
    QCOMPARE(w.openWindow(QStringLiteral("frmSzerzModosito")), first);
    QCOMPARE(first->property("state").toInt(), 42);
    QCOMPARE(created.value(QStringLiteral("frmSzerzModosito")), 1);
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), first);
    QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
    w.toolbarButton(1)->trigger();  // the toolbar opens the same window
    QCOMPARE(created.value(QStringLiteral("frmSzerzModosito")), 1);

    // Closed, it is built anew.
    w.mdiArea()->activeSubWindow()->close();
    // The deferred deletion has to run before the next line can expect the form to be gone.
    flushDeletes();
    QVERIFY(!w.openWindow(QStringLiteral("frmSzerzModosito")));
    w.entry(QStringLiteral("Modosito"))->trigger();
    QCOMPARE(created.value(QStringLiteral("frmSzerzModosito")), 2);
    QVERIFY(w.openWindow(QStringLiteral("frmSzerzModosito"))->property("state").isNull());
}

void TestMainWindow::rightsAndBackupOpenModal() {
    QStringList shown;
    // Takes the place of the modal run. The first label in the dialog is the form itself, so its
    // text gives the form name. A dialog without a label adds an empty text, which makes the
    // comparison below fail.
    setModalHandler([&](QDialog& d) {
        const auto labels = d.findChildren<QLabel*>();
        shown << (labels.isEmpty() ? QString() : labels.first()->text());
        d.accept();
    });
    FoAblak& w = makeWindow({"55"});
    w.entry(QStringLiteral("Grant"))->trigger();
    w.entry(QStringLiteral("bkp"))->trigger();
    QCOMPARE(shown, (QStringList{"FrmGrant", "frmBackup"}));
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
}

void TestMainWindow::crmEnabledWithoutItsWindow() {
    WindowRegistry::clear();
    test::ScriptedPrompter prompter;
    FoAblak& w = makeWindow({"CRM"});
    // This entry differs from the others: without its window it stays enabled and answers with a
    // message.
    QAction* crm = w.entry(QStringLiteral("mnnuCRM"));
    QVERIFY(crm->isVisible());
    QVERIFY(crm->isEnabled());
    crm->trigger();  // the right, but nothing to open
    QCOMPARE(prompter.texts(), QStringList{"Fejlesztés alatt"});
}

void TestMainWindow::firstShowFitsTheToolbar() {
    FoAblak& w = makeWindow({"1", "10", "11", "9", "44"});
    w.show();
    QVERIFY(test::waitExposed(&w));
    // A toolbar wider than the screen cannot fit, so the smaller of the two widths is the one
    // required.
    const int wanted = std::min(w.toolbar()->sizeHint().width(), w.screen()->availableGeometry().width());
    QVERIFY2(w.width() >= wanted, qPrintable(QStringLiteral("%1 < %2").arg(w.width()).arg(wanted)));
}

void TestMainWindow::crmOnlyWithItsRight() {
    test::ScriptedPrompter prompter;
    FoAblak& w = makeWindow({});
    w.entry(QStringLiteral("mnnuCRM"))->trigger();
    QCOMPARE(prompter.texts(), QStringList{"Nincs joga a CRM ablak megnyitásához."});
    QVERIFY(!w.openWindow(QStringLiteral("frmCRM")));
    // The user's name plays no part, only the right.
    munkamenet().FelhasznaloNev = QStringLiteral("Kiss Anna");
    // The rights change while the window is open, so this entry must read them when it is chosen
    // and not when the menus were built. The one message counted below is from the first try; the
    // second adds none.
    setRights({"CRM"});
    w.entry(QStringLiteral("mnnuCRM"))->trigger();
    QCOMPARE(prompter.texts().size(), 1);
    QVERIFY(w.openWindow(QStringLiteral("frmCRM")));
    QCOMPARE(created.value(QStringLiteral("frmCRM")), 1);
}

void TestMainWindow::proposalForwardingStoresThree() {
    FoAblak& w = makeWindow({"1", "16"});
    // In mode 1 the toolbar button would open AjanlatBiztositoValaszto, as
    // proposalForwardingButton() shows. The menu entry opens its own list whatever the mode and
    // stores 3, which sends the same button to the report window.
    munkamenet().AjanlatTovabbitasMod = 1;
    munkamenet().NyomtatasTipus = 0;
    w.entry(QStringLiteral("AjTovLap"))->trigger();
    QVERIFY(untypedEquals(munkamenet().AjanlatTovabbitasMod, 3));
    QVERIFY(w.openWindow(QStringLiteral("frmAjTovLista")));
    QCOMPARE(created.value(urlapok::AjanlatBiztositoValaszto), 0);
    QCOMPARE(created.value(urlapok::Nyomtat), 0);
    QCOMPARE(munkamenet().NyomtatasTipus, 0);

    // From then on the toolbar button shows the report window with report code 7.
    w.toolbarButton(11)->trigger();
    QCOMPARE(munkamenet().NyomtatasTipus, 7);
    QVERIFY(w.openWindow(urlapok::Nyomtat));
    QCOMPARE(created.value(urlapok::AjanlatBiztositoValaszto), 0);
}

void TestMainWindow::proposalForwardingButton() {
    FoAblak& w = makeWindow({"16"});
    munkamenet().AjanlatTovabbitasMod = 1;
    w.toolbarButton(11)->trigger();
    QVERIFY(w.openWindow(urlapok::AjanlatBiztositoValaszto));
    QCOMPARE(munkamenet().NyomtatasTipus, 0);
    // Mode 1 left NyomtatasTipus at 0. Mode 2 sets it to 7 and opens the report window, just as
    // mode 3 does in proposalForwardingStoresThree().
    munkamenet().AjanlatTovabbitasMod = 2;
    w.toolbarButton(11)->trigger();
    QCOMPARE(munkamenet().NyomtatasTipus, 7);
    QVERIFY(w.openWindow(urlapok::Nyomtat));
    QVERIFY(!reports::pendingReportRequest().toFront);  // the button leaves it where it is
}

void TestMainWindow::scanningChoice_data() {
    // An empty menuForm means that the menu entry opens nothing. In these rows the entry and the
    // button differ only for 0, 5, empty and null, where the button falls back to the window in
    // multi. Text is read as a number, so "3" acts like 3.
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<QString>("menuForm");
    QTest::addColumn<QString>("buttonForm");
    const QString single = urlapok::Szkenneles, multi = urlapok::SzkennelesTobbOldal;
    QTest::newRow("0") << QVariant(0) << QString() << multi;
    QTest::newRow("5") << QVariant(5) << QString() << multi;
    QTest::newRow("empty") << QVariant() << QString() << multi;
    QTest::newRow("null") << QVariant(QMetaType::fromType<int>()) << QString() << multi;
    QTest::newRow("1") << QVariant(1) << single << single;
    QTest::newRow("2") << QVariant(2) << multi << multi;
    QTest::newRow("text 3 from the command line") << QVariant(QStringLiteral("3")) << multi << multi;
    QTest::newRow("4") << QVariant(4) << multi << multi;
}

void TestMainWindow::scanningChoice() {
    QFETCH(QVariant, mode);
    QFETCH(QString, menuForm);
    QFETCH(QString, buttonForm);
    test::ScriptedPrompter prompter;
    FoAblak& w = makeWindow({"9"});
    munkamenet().SzkennelesMod = mode;
    w.entry(QStringLiteral("DokuScan"))->trigger();
    // A choice that opens nothing is silent, so no message may have been asked for in any row.
    QVERIFY(prompter.requests().isEmpty());
    if (menuForm.isEmpty()) {
        QVERIFY(created.isEmpty());
        QVERIFY(w.mdiArea()->subWindowList().isEmpty());
    } else {
        QCOMPARE(created.keys(), QStringList{menuForm});
    }
    // The toolbar button reads the same choice its own way.
    w.toolbarButton(13)->trigger();
    QVERIFY(w.openWindow(buttonForm));
    const QString other =
        buttonForm == urlapok::Szkenneles ? urlapok::SzkennelesTobbOldal : urlapok::Szkenneles;
    QVERIFY(!w.openWindow(other));
}

void TestMainWindow::maintenanceGesture_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<bool>("opens");
    const int all = int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int left = int(Qt::LeftButton);
    // One pixel is 15 twips, and the limits themselves are outside: x must be under 600, y above
    // 4000 and under 6000. So x 39 (585) passes and 40 (600) fails; y 267 (4005) passes and 266
    // (3990) fails; y 399 (5985) passes and 400 (6000) fails.
    QTest::newRow("inside") << left << all << QPointF(10, 300) << true;
    QTest::newRow("first pixel row after 4000 twips") << left << all << QPointF(0, 267) << true;
    QTest::newRow("last pixel before 600 twips") << left << all << QPointF(39, 399) << true;
    // Shift, Ctrl and Alt must all be down, but a further modifier does not spoil the gesture.
    QTest::newRow("with Meta as well") << left << (all | int(Qt::MetaModifier)) << QPointF(10, 300) << true;
    QTest::newRow("only Ctrl and Alt")
        << left << int(Qt::ControlModifier | Qt::AltModifier) << QPointF(10, 300) << false;
    QTest::newRow("no Shift+Ctrl") << left << int(Qt::AltModifier) << QPointF(10, 300) << false;
    QTest::newRow("right button") << int(Qt::RightButton) << all << QPointF(10, 300) << false;
    QTest::newRow("600 twips from the left") << left << all << QPointF(40, 300) << false;
    // No whole pixel gives 4000 twips, as 4000 / 15 is about 266.67, so this limit needs a
    // fractional position.
    QTest::newRow("exactly 4000 twips") << left << all << QPointF(10, 4000.0 / 15.0) << false;
    QTest::newRow("3990 twips") << left << all << QPointF(10, 266) << false;
    QTest::newRow("exactly 6000 twips") << left << all << QPointF(10, 400) << false;
}

void TestMainWindow::maintenanceGesture() {
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QPointF, pos);
    QFETCH(bool, opens);
    QCOMPARE(FoAblak::isMaintenanceGesture(Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), pos),
             opens);
}

void TestMainWindow::gestureOpensUpdateWindow() {
    FoAblak& w = makeWindow({});
    w.resize(900, 700);
    QWidget* viewport = w.mdiArea()->viewport();
    // The event goes to the viewport, the widget that receives the mouse over the empty background
    // of an MDI area. No button is reported as still held, as in a real release. sendEvent()
    // returns after the handling, so the event can live on the stack.
    const auto release = [viewport](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) {
        QMouseEvent e(QEvent::MouseButtonRelease, p, viewport->mapToGlobal(p), b, Qt::NoButton, m);
        QCoreApplication::sendEvent(viewport, &e);
    };
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Two near misses come first, one without Shift and one on the excluded limit of 6000 twips.
    // If either opened the window, the check before the full gesture would fail.
    release(Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, QPointF(10, 300));
    release(Qt::LeftButton, all, QPointF(10, 400));
    QVERIFY(!w.openWindow(urlapok::FrissitoSzkript));
    release(Qt::LeftButton, all, QPointF(10, 300));
    QVERIFY(w.openWindow(urlapok::FrissitoSzkript));
    QCOMPARE(created.value(urlapok::FrissitoSzkript), 1);
}

void TestMainWindow::exitByCommandWritesOneLine() {
    munkamenet().FoKapcsolat = test::openFresh();
    munkamenet().FelhasznaloNev = QStringLiteral("Teszt Elek");
    munkamenet().FelhasznaloKod = 7;
    FoAblak& w = makeWindow({});
    // The hook only counts, so the window is still there after the exit and can be closed below to
    // try for a second line.
    w.entry(QStringLiteral("Kilépés"))->trigger();
    QCOMPARE(exits_, 1);
    QCOMPARE(logoutLines(), 1);
    const db::ResultSet row = munkamenet().fo().query(
        QStringLiteral("SELECT Felhasznalo, FelhID, Idopont FROM D_log WHERE Esemeny = ?"),
        {QStringLiteral("Sikeres kijelentkezés.")});
    QCOMPARE(row.value(QStringLiteral("Felhasznalo")).toString(), QStringLiteral("Teszt Elek"));
    QCOMPARE(row.value(QStringLiteral("FelhID")).toInt(), 7);
    QVERIFY(!row.isNull(QStringLiteral("Idopont")));
    // The window's own closing step does not write a second line.
    w.close();
    QCOMPARE(logoutLines(), 1);
}

void TestMainWindow::exitByClosingWritesOneLine() {
    munkamenet().FoKapcsolat = test::openFresh();
    munkamenet().FelhasznaloNev = QStringLiteral("Teszt Elek");
    munkamenet().FelhasznaloKod = 7;
    FoAblak& w = makeWindow({"1", "10"});
    w.show();
    QVERIFY(test::waitExposed(&w));
    w.entry(QStringLiteral("Modosito"))->trigger();
    // QPointer turns null when the widget is deleted, so it can be tested after the flush, where a
    // plain pointer would dangle.
    QPointer<QWidget> feature = w.openWindow(QStringLiteral("frmSzerzModosito"));
    QVERIFY(feature);
    w.toolbarButton(17)->trigger();  // the toolbar's exit button closes the window
    flushDeletes();
    QVERIFY(!feature);  // the feature windows close with it
    QVERIFY(w.isHidden());
    QCOMPARE(exits_, 1);
    QCOMPARE(logoutLines(), 1);
    w.close();
    QCOMPARE(logoutLines(), 1);
}

void TestMainWindow::refusedClosingWritesNothing() {
    munkamenet().FoKapcsolat = test::openFresh();
    WindowRegistry::registerForm(QStringLiteral("frmSzerzModosito"), [] { return new Stubborn; });
    FoAblak& w = makeWindow({"1", "10"});
    w.show();
    QVERIFY(test::waitExposed(&w));
    w.entry(QStringLiteral("Modosito"))->trigger();
    // One inner window that refuses is enough to stop the whole exit: close() returns false, no
    // line is written, the hook is not called and the inner window stays open.
    QVERIFY(!w.close());
    QCOMPARE(logoutLines(), 0);
    QCOMPARE(exits_, 0);
    QVERIFY(w.openWindow(QStringLiteral("frmSzerzModosito")));
}

void TestMainWindow::exitWithoutConnection() {
    FoAblak& w = makeWindow({});
    // Exit must also work when there is nowhere to write the line, and the hook still has to be
    // called.
    QVERIFY(!munkamenet().FoKapcsolat);
    w.entry(QStringLiteral("Kilépés"))->trigger();
    QCOMPARE(exits_, 1);
    // This connection exists but was never opened, which is a different case from the null one
    // above.
    auto closed = std::make_unique<db::Connection>();
    munkamenet().FoKapcsolat = std::move(closed);
    FoAblak::writeLogoutLine();  // a closed connection: nothing written, nothing thrown
}

void TestMainWindow::statusPanelsHourglassAndHiding() {
    FoAblak& w = makeWindow({"9", "1", "10"});
    w.setStatusPanel(2, QStringLiteral("Bejelentkezett felhasználó: Teszt Elek"));
    w.setStatusPanel(3, QStringLiteral("Szerver:  - Adatbázis: kelvora"));
    // There is no panel 6 or 0: writing to the one has no effect on the others, and reading the
    // other gives an empty text.
    w.setStatusPanel(6, QStringLiteral("nincs ilyen"));
    QCOMPARE(w.statusPanel(2), QStringLiteral("Bejelentkezett felhasználó: Teszt Elek"));
    QCOMPARE(w.statusPanel(3), QStringLiteral("Szerver:  - Adatbázis: kelvora"));
    QCOMPARE(w.statusPanel(0), QString());

    w.setHourglass(true);
    w.setHourglass(true);  // asked twice, undone once
    QVERIFY(w.hourglass());
    QCOMPARE(w.cursor().shape(), Qt::WaitCursor);
    // over the inner windows too, whose fields keep pointers of their own
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt keeps override cursors on a stack, so two pushes would need two restores. A single reset
    // must leave none behind, which means the second request may not push again.
    w.setHourglass(false);
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!QApplication::overrideCursor());

    QVERIFY(w.isReachable(QStringLiteral("DokuScan")));
    w.hideEntry(QStringLiteral("DokuScan"));
    QVERIFY(!w.entry(QStringLiteral("DokuScan"))->isVisible());
    // Hiding a menu also cuts off its entries: Modosito was not hidden itself and its codes 1 and
    // 10 are held, yet it is no longer reachable. An unknown name, as used below, is passed over.
    w.hideEntry(QStringLiteral("Szerződések"));
    QVERIFY(!w.isReachable(QStringLiteral("Modosito")));
    w.hideEntry(QStringLiteral("nincs-ilyen"));
    QVERIFY(!w.entry(QStringLiteral("nincs-ilyen")));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
