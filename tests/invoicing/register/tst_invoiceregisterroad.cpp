// The invoice register and the commission invoice processing as an office reaches them: from the
// main window's menu, on a fresh database of either backend, to the stored rows and the written
// ledger file.
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "db/connection.h"
#include "invoicing/register/commissioninvoicing.h"
#include "invoicing/register/commissionwindow.h"
#include "invoicing/register/registerwindow.h"
#include "invoicing/register/reportparamsdialog.h"
#include "invoicing/register/settlementdialog.h"
#include "reports/reportrunner.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "testdb.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tst_invoiceregisterroad {

using namespace kelvora;
using namespace kelvora::invoicing;

namespace {

// Asks the session for the connection on every call. init() gives each test a new session and
// database, so a reference kept across tests would point at the old one.
db::Connection& fo() {
    return munkamenet().fo();
}
void ex(const QString& sql, const QVariantList& p = {}) {
    fo().execute(sql, p);
}
QVariant val(const QString& sql, const QVariantList& p = {}) {
    return fo().scalar(sql, p);
}

// Currency, VAT rate, unit, payment mode, the company, an insurer whose main insurer's statements
// load electronically, and one numbered invoice to it with one line of the given gross value.
void office(double gross) {
    // The AZON keys set here are the ones the later rows refer to: 10 is the VAT rate of the
    // invoice line, 20 its unit, 30 the invoice's payment mode and 50 the currency of both company
    // and invoice. Change one and its references must follow.
    ex(QStringLiteral(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (10, '1', '27', '27%', '27'), (20, "
        "'2', 'db', 'darab', NULL), (30, '4', 'U', 'Átutalás', '0'), (50, '5', 'HUF', 'Forint', '0')"));
    ex(QStringLiteral(
        "INSERT INTO CEG (NEV, VALUTA, PNZ, KEZDO, SZLPLD, FAFA, FME) VALUES ('Alkusz Kft.', 50, 'Ft', 0, "
        "0, 10, 20)"));
    // The short name 'TESZT' is the link used twice more: by the insurer inserted next and by the
    // fobiztkod of each commission item.
    ex(QStringLiteral(
        "INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", FloppyLista) VALUES (990, "
        "'TESZT', 'Teszt Biztosító', 1)"));
    // Key 7 is the insurer throughout: partner of the invoice, BIZTOSIT of the contracts, argument
    // of checkCommissionLine and expected choice of the report's partner box. 'U1' has to equal
    // the uzletkotokod that item() writes.
    ex(QStringLiteral(
        "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\", Ugynokkod) VALUES (7, 'Teszt Zrt.', "
        "'TESZT', 'U1')"));
    const QDate d = QDate::currentDate();
    // The gross value is bound to both NERT and BERT with AFA 0, so net and gross agree and the
    // tests can reason with one number.
    ex(QStringLiteral(
           "INSERT INTO SZLA (AZON, SZLATIP, SZLASZAM, GEP, PARTNER, PNEV, FIZMOD, SZKELT, SZTELJ, FIZHAT, "
           "VALUTA, ARFOLYAM, NERT, AFA, BERT) VALUES (1, 0, 'SZ/2026/00001', '1', 7, 'Teszt Zrt.', 30, ?, "
           "?, ?, 50, 1, ?, 0, ?)"),
       {d, d, d.addDays(8), gross, gross});
    ex(QStringLiteral(
           "INSERT INTO SZLASOR (AZON, SZLA, MEGN, ME, MENNY, AR, AFA, NERT, AERT, BERT) VALUES (11, 1, "
           "'Jutalék', 20, 1, ?, 10, ?, 0, ?)"),
       {gross, gross, gross});
}

// Only jutosszeg varies. The base 10000 and rate 10 stay fixed and so match the amount only when
// it is 1000. An item starts with betoltve 1; a completed load leaves it at 3.
void item(const char* policy, double amount) {
    ex(QStringLiteral(
           "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, "
           "uzletkotokod, betoltes, betoltve) VALUES (?, 'TESZT', 'Kiss Anna', 10000, 10, ?, 'U1', ?, 1)"),
       {QString::fromLatin1(policy), amount, QDate::currentDate()});
}

// The contract of a policy number, started 100 days ago, with its agents of system 8: agent 100
// alone, or 100 and 200 sharing 60/40.
void contract(int serial, const char* policy, bool shared) {
    // A test may call contract() twice, so each agent is inserted only when still absent. Both
    // agents are created even for an unshared contract.
    for (int uk : {100, 200})
        if (val(QStringLiteral("SELECT COUNT(*) FROM Uzkot WHERE UKKOD = ?"), {uk}).toInt() == 0)
            ex(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, UKJUTTAB) VALUES (?, ?, 8)"),
               {uk, QStringLiteral("Ügynök %1").arg(uk)});
    // Null variants that still carry a type, so that the empty second agent and shares are bound
    // as an integer and doubles rather than as untyped values.
    const QMetaType d = QMetaType::fromType<double>();
    const QMetaType i = QMetaType::fromType<int>();
    ex(QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, MODOZAT, BIZTOSIT, KEZDET, EDIJ, "
                      "UZKOTO1, UZKOTO2, JUTSZAZ1, JUTSZAZ2, JutSzFent1, JutSzFent2) VALUES (?, ?, 10, 7, ?, "
                      "120000, 100, ?, ?, ?, ?, ?)"),
       {serial, QString::fromLatin1(policy), QDate::currentDate().addDays(-100),
        shared ? QVariant(200) : QVariant(i), shared ? 60.0 : 100.0, shared ? QVariant(40.0) : QVariant(d),
        shared ? 60.0 : 100.0, shared ? QVariant(40.0) : QVariant(d)});
}

}  // namespace

// initTestCase_data supplies global rows, so Qt Test runs each test function once per backend, and
// the functions with rows of their own once for each pairing of backend and row. init() and
// cleanup() surround each such run, so no run sees the rows of another.
class TestInvoiceRegisterRoad : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // Set before the registration and before any window exists, so that settings go to the
        // temporary folder, which is removed together with the test object.
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        programRegisztracio();
    }
    void init() {
        test::freshDataFolder();
        resetMunkamenet();
        Munkamenet& m = munkamenet();
        m.FoKapcsolat = test::openFresh();
        // The rights are put into the session directly, one row per right, in place of a login.
        // Both menu tests check that their entry is enabled before triggering it, so they depend
        // on this list.
        m.JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("58"))},
                                                             {QVariant(QStringLiteral("31"))},
                                                             {QVariant(QStringLiteral("321700"))}});
        m.FelhasznaloKod = 7;
    }
    void cleanup() {
        // Runs after a failed test too. The handler goes first so that it cannot answer a dialog
        // of the next test, and the main window goes before the session its windows work with. A
        // null pointer is fine for delete, as commissionLoadRefused opens no main window.
        setModalHandler({});
        delete FoAblak::instance();
        resetMunkamenet();
    }

    void registerFromTheMenu() {
        office(12700);
        test::ScriptedPrompter prompts;
        FoAblak& main = FoAblak::peldany();
        QAction* entry = main.entry(QStringLiteral("szlakarb"));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        auto* w = qobject_cast<FrmSzla*>(main.openWindow(FrmSzla::formName()));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Számla karbantartás"));
        QCOMPARE(w->FGSped[0]->rows(), 2);
        QCOMPARE(w->FGSped[0]->textMatrix(1, 1), QStringLiteral("Teszt Zrt."));
        // the settlement: "Teljesítve", the gross amount by a double-click, OK
        setModalHandler([](QDialog& d) {
            // The handler plays the user and must be installed before mnuPr1_Click(0) opens the
            // dialog. A failing check in here returns from the handler only, not from the test.
            auto* dlg = qobject_cast<FrmDatumbe*>(&d);
            QVERIFY(dlg);
            dlg->CmbTelj->setCurrentIndex(1);
            QTest::mouseDClick(dlg->txtOsszeg, Qt::LeftButton);
            QCOMPARE(dlg->txtOsszeg->text(), QStringLiteral("12700"));
            dlg->CmdB[0]->click();
        });
        w->FGSped[0]->setRow(1);
        w->mnuPr1_Click(0);
        QCOMPARE(val(QStringLiteral("SELECT TELJ FROM SZLA WHERE AZON = 1")).toInt(), 1);
        QCOMPARE(val(QStringLiteral("SELECT BefizOsszeg FROM SZLA WHERE AZON = 1")).toDouble(), 12700.0);
        QCOMPARE(w->FGSped[0]->textMatrix(1, 11), QStringLiteral("0"));
        // the ledger export writes the invoice once
        QDir().mkpath(KimenetiMappa());
        QTest::mouseClick(w->cmbFokonyvFelad, Qt::LeftButton);
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("Feldolgozás sikerült! (FokonyviFeladasSzamlak0.txt létrehozva)"));
        QVERIFY(QFile::exists(QDir(KimenetiMappa()).filePath(QStringLiteral("FokonyviFeladasSzamlak0.txt"))));
        // The same button with the same single invoice: nothing may be left to export after the
        // first run.
        QTest::mouseClick(w->cmbFokonyvFelad, Qt::LeftButton);
        QCOMPARE(prompts.lastText(), QStringLiteral("Nincs feldolgozható adat!"));
        // "Számla -> Pdf": a copy as a PDF named by the invoice number
        w->FGSped[0]->setRow(1);
        w->mnuPr1_Click(5);
        const QStringList pdfs = QDir(KimenetiMappa()).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(pdfs.size(), 1);
        // Only parts of the number are compared, because the slashes of SZ/2026/00001 cannot stand
        // in a file name and the test leaves open what replaces them.
        QVERIFY2(
            pdfs.first().contains(QLatin1String("2026")) && pdfs.first().contains(QLatin1String("00001")),
            qPrintable(pdfs.first()));
        // "Másolat": the copy print asks for the chosen invoice in its request, not through the session
        w->FGSped[0]->setRow(1);
        w->mnuPr1_Click(2);
        const reports::ReportRequest copy = reports::pendingReportRequest();
        QCOMPARE(copy.code, 10000);
        // The request carries 1, the AZON of the invoice in the chosen row, while the session's
        // field of the same name must stay 0.
        QCOMPARE(copy.value(QStringLiteral("SzamlaErtek4")).toInt(), 1);
        QCOMPARE(munkamenet().SzamlaErtek4, 0);
        QCOMPARE(munkamenet().SzamlaPeldany, 1);
        // the invoice lists: the report menu opens the parameter window
        w->mnuSzla_Click(7);
        FrmNymtPar* par = nullptr;
        // The menu call returns no window, so the parameter window is looked for among the
        // top-level widgets; par stays null if none is of that type.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<FrmNymtPar*>(t)) par = p;
        QVERIFY(par);
        QCOMPARE(par->reportCode, 502);
        QCOMPARE(par->TxtD[0]->value().toDate(), QDate::currentDate().addDays(-31));
        QCOMPARE(par->cmbPartner->currentText(), QStringLiteral("(Mind)"));
        par->cmbPartner->setCurrentIndex(par->cmbPartner->findText(QStringLiteral("Teszt Zrt.")));
        par->CmdB_Click(0);
        const reports::ReportRequest req = reports::pendingReportRequest();
        QCOMPARE(req.code, 502);
        // The test never touches this date, so the request must carry the window's own default,
        // today, as formatted text.
        QCOMPARE(req.text(QStringLiteral("TxtD1")),
                 QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        // The choice is the insurer's key 7, not the position in the box or the name shown there.
        QCOMPARE(req.choice(QStringLiteral("cmbPartner")), 7);
    }

    void commissionLoad_data() {
        // Column names and types must match the QFETCH calls below. Against a line of 1500 the
        // rows give 1000 + 500 = 1500, which loads, and 1000 + 499.99 = 1499.99, which does not.
        QTest::addColumn<double>("second");
        QTest::addColumn<bool>("loads");
        QTest::newRow("exact total") << 500.0 << true;
        QTest::newRow("a fillér off") << 499.99 << false;
    }
    void commissionLoad() {
        QFETCH(double, second);
        QFETCH(bool, loads);
        office(1500);
        item("K-1", 1000);
        item("K-2", second);
        contract(1, "K-1", true);
        contract(2, "K-2", false);
        test::ScriptedPrompter prompts;
        FoAblak& main = FoAblak::peldany();
        QAction* entry = main.entry(QStringLiteral("mnuSzlaFeldolgozas"));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        auto* w = qobject_cast<frmSzlaFeldolg*>(main.openWindow(frmSzlaFeldolg::formName()));
        QVERIFY(w);
        QCOMPARE(w->grdSzamlak->rows(), 2);
        w->grdSzamlak_Click(1);
        // The header and the two items. On failure the messages shown so far are printed, since a
        // refusal would explain a missing row.
        QVERIFY2(w->grdJutalekTetelek->rows() == 3, qPrintable(prompts.texts().join(QLatin1Char('|'))));
        QCOMPARE(w->cmdBetoltes->isEnabled(), loads);
        QCOMPARE(w->lblOsszesenOsszeg->styleSheet().contains(QLatin1String("#008000")), loads);
        // With a wrong total the disabled button is the whole expectation; the rest needs a load.
        if (!loads) return;
        QTest::mouseClick(w->cmdBetoltes, Qt::LeftButton);
        QCOMPARE(prompts.lastText(), QStringLiteral("A betöltés befejeződött."));
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM jutprinc WHERE SzlasorID = 11")).toInt(), 2);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE betoltve = 3")).toInt(), 2);
        // the posting's rules: each received row tied to its contract, the agents' items by share
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM jutprinc WHERE SzlasorID = 11 AND "
                                    "\"SzerződésSorszáma\" IS NOT NULL"))
                     .toInt(),
                 2);
        // Ordering by amount fixes the positions checked below. K-1 is shared 60/40, so its 1000
        // gives 600 and 400; K-2 belongs to agent 100 alone and gives 500, three items from two
        // received rows.
        const db::ResultSet agents = munkamenet().fo().query(QStringLiteral(
            "SELECT J.JuUkKod, J.JuOssz FROM Jutalek J JOIN jutprinc P ON P.\"Sorszám\" = J.\"JPriSorszám\" "
            "WHERE P.SzlasorID = 11 ORDER BY J.JuOssz"));
        QCOMPARE(agents.recordCount(), 3);
        QCOMPARE(agents.at(0, 1).toDouble(), 400.0);  // agent 200's 40 % of 1000
        QCOMPARE(agents.at(1, 1).toDouble(), 500.0);  // agent 100 alone on K-2
        QCOMPARE(agents.at(2, 1).toDouble(), 600.0);
        // The loaded invoice has moved from one grid to the other: only the header is left here,
        // header and invoice there.
        QCOMPARE(w->grdSzamlak->rows(), 1);
        QCOMPARE(w->grdRegiSzamlak->rows(), 2);
        w->grdRegiSzamlak_Click(1);
        QCOMPARE(w->grdFeldolgozottJutalekTetelek->rows(), 3);
        QVERIFY(w->lblOsszesenOsszegBetoltott->styleSheet().contains(QLatin1String("#008000")));
        // The total of a loaded invoice matches as well, yet the button must stay off, so a match
        // alone does not permit a second load.
        QVERIFY(!w->cmdBetoltes->isEnabled());
    }

    // A load refused after its check writes nothing: an item changed by a fillér since the check,
    // or an item the posting cannot post (no contract).
    void commissionLoadRefused_data() {
        QTest::addColumn<bool>("withContract");
        QTest::addColumn<double>("later");
        QTest::newRow("a fillér changed") << true << 499.99;
        QTest::newRow("no contract") << false << 500.0;
    }
    void commissionLoadRefused() {
        QFETCH(bool, withContract);
        QFETCH(double, later);
        office(1500);
        item("K-1", 1000);
        item("K-2", 500);
        contract(1, "K-1", true);
        if (withContract) contract(2, "K-2", false);
        // Calls the check and the load directly, without the window, so that the data can be
        // changed between the two.
        db::Connection& conn = munkamenet().fo();
        const CommissionCheck check = checkCommissionLine(conn, 7, 1500);
        QVERIFY(check.matches);
        // Runs for both rows. In "no contract" it writes the same 500 again, so the total still
        // fits and the missing contract is the only ground for refusal.
        ex(QStringLiteral("UPDATE D_BiztJutalek SET jutosszeg = ? WHERE ktvszam = 'K-2'"), {later});
        const QString refusal = loadCommissionLine(conn, check, 1, 11, 1);
        // The refusal comes back as text, and each row expects its own. The 1 stands for K-2, the
        // one item without a contract.
        QCOMPARE(refusal, withContract ? QStringLiteral(
                                             "A jutalékok összege nem egyezik a számlasor bruttó értékével!")
                                       : commissionItemsWaitingText(1));
        // K-1 has its contract in both rows and could be posted by itself. Empty tables and no
        // item at 3 show that the load is all or nothing.
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM jutprinc")).toInt(), 0);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM Jutalek")).toInt(), 0);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE betoltve = 3")).toInt(), 0);
    }
};

}  // namespace tst_invoiceregisterroad

// Supplies main() with an application object, which the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(tst_invoiceregisterroad::TestInvoiceRegisterRoad)
#include "tst_invoiceregisterroad.moc"
