// The road of a new office through the cheque payments, offscreen, on a fresh database: cheque
// forms numbered from the stationery menu's window and handed to the report window; a postal
// payment file picked on the first-premium bank window's second tab and loaded against the
// statement item that brought its money; the payments then waiting for forwarding, out of balance
// and found by the payment search, also from the contract window.
#include "bankfixture.h"
#include "common/rules/listexport.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "contracts/editor/contracteditor.h"
#include "db/procedures.h"
#include "layoutcheck.h"
#include "payments/bank/bankwindow.h"
#include "payments/cheques/chequeissue.h"
#include "payments/cheques/chequewindows.h"
#include "payments/cheques/forwardpanel.h"
#include "payments/cheques/pendinglistpanel.h"
#include "reports/printconfirmation.h"
#include "reports/reportcatalogue.h"
#include "reports/reportrunner.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace tst_chequeroad {

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::ex;

// Two tests drive the program through its main window: init() gives each run a fresh data folder,
// bank session, rights list and agent, and cleanup() removes the main window again. The tests
// share no rows: chequeForms() issues 1020100000014 itself, while postalFileLoad() merely carries
// that number in its file.
class TestChequeRoad : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;
    QTemporaryDir files_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // Set before programRegisztracio() and before a window exists, so that whatever reads the
        // variable later finds the temporary folder's path.
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        programRegisztracio();
        // The opener handed over ignores its path, so nothing is opened through it during an
        // offscreen run.
        setListaFajlMegnyito([](const QString&) {});
    }
    void init() {
        test::freshDataFolder();
        test::freshBankSession();
        // The rights stand in the session before a test makes the main window; the tests later
        // require the menu entry and the editor's search button to be enabled.
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("40"))},
                                                                        {QVariant(QStringLiteral("44"))},
                                                                        {QVariant(bankDeletionRight())}});
        munkamenet().Beallitas1 = 1;
        test::bankBasics();
        // Key 5 is what chequeForms() expects in "NyÜzletkötő" after it has typed no more than the
        // start of this name.
        ex("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (5, 'Kovács Péter', 'K5', "
           "'úr')");
    }
    void cleanup() {
        // The handler set in postalFileLoad() captures that function's locals by reference, so it
        // must not outlive the test. QTest calls cleanup() after a failed check too, which a reset
        // at the end of the test would miss.
        setModalHandler({});
        delete FoAblak::instance();
    }

    // Goes from the menu entry to the numbered rows, then to the request left for the report
    // window, and last to the state change that follows a confirmed print.
    void chequeForms() {
        test::ScriptedPrompter prompts;
        FoAblak& main = FoAblak::peldany();
        QAction* entry = main.entry(QStringLiteral("CsekNyomt"));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        auto* w = qobject_cast<ChequeFormIssue*>(main.openWindow(ChequeFormIssue::formName()));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Csekk kiadás"));
        // The entry is matched by its ending, the short code; a failed search would give index -1
        // and leave the box without a choice.
        w->insurer()->setCurrentIndex(w->insurer()->findText(QStringLiteral("AXA"), Qt::MatchEndsWith));
        w->mode()->setCurrentIndex(w->mode()->findData(21));
        w->agent()->setText(QStringLiteral("Kov"));
        w->agentSearch();
        QCOMPARE(w->agent()->text(), QStringLiteral("Kovács Péter úr"));  // the name with the title
        w->count()->setText(QStringLiteral("2"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmbNyomtat")), Qt::LeftButton);
        // The last digit is a check digit, so neighbouring cheques are not neighbouring numbers:
        // serial 1 ends in 4 and serial 2 in 2, giving ...0014 and ...0022. Mode 21 shows in the
        // prefix 10201, while the row itself carries -3.
        QCOMPARE(count("\"Nyomtatványok\"",
                       "\"NySzáma\" IN (1020100000014, 1020100000022) AND NyModozat = -3 AND "
                       "\"NyÁllapot\" = 7 AND \"NyÜzletkötő\" = 5"),
                 2);
        // The button leaves its request behind for the report window; the first and last number of
        // the batch travel in it, check digits included.
        const reports::ReportRequest r = reports::pendingReportRequest();
        QCOMPARE(r.code, 16);
        QCOMPARE(r.NyomtSzamaTol.toString(), QStringLiteral("1020100000014"));
        QCOMPARE(r.NyomtSzamaIg.toString(), QStringLiteral("1020100000022"));
        // the print reads the batch by its whole identifiers
        QVariantList range{r.NyomtSzamaTol, r.NyomtSzamaIg};
        // Both ends of the range belong to the batch: two rows come back, and the second is the
        // upper limit itself.
        const db::ResultSet printed =
            db::Procedures::call(test::fo(), QStringLiteral("D_CsekkKiadas"), range);
        QCOMPARE(printed.recordCount(), 2);
        // Thirteen digits do not fit into 32 bits, hence the 64-bit read.
        QCOMPARE(printed.at(1, 0).toLongLong(), 1020100000022);
        QVERIFY(!printed.at(0, 1).toString().isEmpty());
        // a confirmed print marks the batch's cheques, not another insurer's in the same range
        ex("INSERT INTO \"Nyomtatványok\" (\"NySzáma\", NyBiztosit, NyModozat, \"NyÁllapot\") VALUES "
           "(1020100000018, 'MÁS', -3, 7)");
        // The foreign row 1020100000018 lies between ...0014 and ...0022 with the same mode and
        // state, so a result of 2 instead of 3 shows that the insurer counts as well as the range.
        QCOMPARE(reports::recordPaperwork(test::fo(), nullptr, reports::loadReport(test::fo(), r), r).rows,
                 2);
        QCOMPARE(count("\"Nyomtatványok\"", "\"NyÁllapot\" = 2 AND NyModozat = -3"), 2);
        QCOMPARE(count("\"Nyomtatványok\"", "NyBiztosit = 'MÁS' AND \"NyÁllapot\" = 7"), 1);
    }

    // Follows one payment of 8000 from a bank statement item and a one-line file through the load,
    // the forwarding list, the balance check and the search. The steps build on each other, so
    // their order matters.
    void postalFileLoad() {
        // the item of the post office's transfer on statement 12 of account 1
        const qint64 s = test::addStatement(1, "12", QDate(2014, 3, 5));
        // The item's 8000 equals the total of the file below, which has a single line with the
        // amount 000008000.
        test::addItem(s, 1, 8000, 26, QDate(2014, 3, 5));
        QString line = QStringLiteral(
            "140305117000001234567800000000000001           1020100000014000000800010111403"
            "04120030000000101BELSO-AZON-123452014030520140305");
        const QString path = files_.filePath(QStringLiteral("posta.pek"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringEncoder("windows-1250").encode(line + QStringLiteral("\r\n")));
        f.close();

        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* w = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(w);
        // A load needs a chosen item; the newer window has one right after opening, thanks to the
        // statement stored above.
        QVERIFY(w->chosenItem() > 0);
        w->tabs()->setCurrentIndex(1);
        auto* panel = w->findChild<PendingListPanel*>();
        // Must be in place before the click, because the picker's dialog appears during it and the
        // handler plays the user there. A QVERIFY that fails in here leaves the handler alone, not
        // the whole test.
        setModalHandler([&](QDialog& d) {
            auto* picker = d.findChild<PekFilePicker*>();
            QVERIFY(picker);
            picker->selectFile(path);
            picker->cmdKivalaszt_Click();
            d.accept();
        });
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("cmbPEKvalaszt")), Qt::LeftButton);
        QCOMPARE(count("BefizLista", "FileNeve = 'posta.pek'"), 1);
        QCOMPARE(panel->pendingTotal(), 8000.0);
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("cmdBetoltes")), Qt::LeftButton);
        // One load leaves three traces: the payment row, the mark on the statement item, and the
        // window back on its first tab.
        QCOMPARE(count("d_befizetesek", "CsekkAzon = '1020100000014' AND Befizetett = 8000 AND Lezart = -1"),
                 1);
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "Betoltve = 1"), 1);
        QCOMPARE(w->tabs()->currentIndex(), 0);
        // Row 0 is the heading, so two rows mean one waiting payment.
        QCOMPARE(w->findChild<ForwardPanel*>()->premiums()->rows(), 2);
        // every tab of both bank windows, opened from the menu, shows its texts whole
        main.entry(QStringLiteral("BankiOsszevezetes"))->trigger();
        auto* older = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Older)));
        QVERIFY(older);
        // The texts are joined into one string so that a failure prints the cut-off ones instead
        // of a bare count.
        for (BankWindow* bank : {w, older})
            for (int tab = 0; tab < bank->tabs()->count(); ++tab) {
                bank->tabs()->setCurrentIndex(tab);
                QCOMPARE(test::clippedTextsWhenShown(bank).join(QLatin1Char('\n')), QString());
            }
        w->tabs()->setCurrentIndex(1);

        // the waiting row's cheque names no contract
        Racs* waiting = w->findChild<ForwardPanel*>()->premiums();
        waiting->setRow(1);
        emit waiting->dblClick();
        QCOMPARE(prompts.lastText(), QStringLiteral("nem szerepel a szerződéskek között"));
        // the cheque paid and not forwarded is out of balance
        w->tabs()->setCurrentIndex(2);
        // The grid has a heading and one row: 8000 came in for the cheque and nothing was
        // forwarded.
        QTest::mouseClick(w->form().as<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
        QCOMPARE(w->grid(5)->rows(), 2);
        QCOMPARE(w->grid(5)->textMatrix(1, 4), QStringLiteral("1020100000014"));
        QCOMPARE(w->grid(5)->textMatrix(1, 7), QStringLiteral("8000"));
        // what came in for the cheque, searched on the last tab
        w->tabs()->setCurrentIndex(4);
        w->form().as<QComboBox>(QStringLiteral("KerAdat"))->setCurrentIndex(0);
        auto* box = w->form().as<TobboszlopKombo>(QStringLiteral("Keresendő"));
        box->lineEdit()->setText(QStringLiteral("1020100000014"));
        // Ctrl+Enter in the box starts the search.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        auto* payments = w->tabs()->findChild<Racs*>(QStringLiteral("grdBefizetesek"));
        QCOMPARE(payments->rows(), 2);
        QCOMPARE(payments->textMatrix(1, 2), QStringLiteral("8000"));
        QCOMPARE(w->form().as<QLabel>(QStringLiteral("lblOsszBefiz"))->text(),
                 QStringLiteral("Összes befizetés: 8000"));
        QCOMPARE(w->form().as<QLabel>(QStringLiteral("lblOsszUtalas"))->text(),
                 QStringLiteral("Összes utalás: 0"));
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());

        // the contract window opens the same search for its cheque
        std::unique_ptr<QWidget> created(WindowRegistry::create(QStringLiteral("frmSzerzModosito")));
        // The editor comes straight from the registry, not through the main window; the unique_ptr
        // owns it until the test ends.
        auto* editor = qobject_cast<contracts::frmSzerzModosito*>(created.get());
        QVERIFY(editor);
        auto* search = qobject_cast<QPushButton*>(editor->vezerlo(QStringLiteral("CmdB(3)")));
        QVERIFY(search && search->isEnabled());
        qobject_cast<QLineEdit*>(editor->vezerlo(QStringLiteral("EDCsekk")))
            ->setText(QStringLiteral("1020100000014"));
        QTest::mouseClick(search, Qt::LeftButton);
        BankWindow* opened = nullptr;
        // The editor opens the bank window itself and hands back no pointer, so the window is
        // looked for among the visible top-level ones, leaving out w.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<BankWindow*>(t); b && b != w && b->isVisible()) opened = b;
        QVERIFY(opened);
        QCOMPARE(opened->tabs()->findChild<Racs*>(QStringLiteral("grdBefizetesek"))->rows(), 2);
        opened->close();
    }
};

}  // namespace tst_chequeroad

// Supplies main() with the QApplication that widgets need; the moc include after it is required
// because the Q_OBJECT class lives in a .cpp.
QTEST_MAIN(tst_chequeroad::TestChequeRoad)
#include "tst_chequeroad.moc"
