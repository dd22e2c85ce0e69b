// The agents' statements and the commission lists of a closing, on both backends: which agents a
// run takes and which report each gets, every agent's statement printed and written as its PDF
// file (read back), the per-agent list files in the closing's folder, and the single lists.
#include "../reports/pdftext.h"
#include "closingfixture.h"
#include "commission/closing/closingwindow.h"
#include "commission/closing/commissionlists.h"
#include "commission/closing/periodclosing.h"
#include "commission/closing/statements.h"
#include "commission/closing/statementspanel.h"
#include "commission/commissionregistration.h"
#include "common/rules/listexport.h"
#include "common/rules/workstation.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "db/clock.h"
#include "db/paths.h"
#include "db/procedures.h"
#include "reports/reportoutput.h"
#include "reports/reportrunner.h"
#include "reports/reportwindow.h"
#include "scriptedprompter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;
using namespace kelvora::commission::closing;
using test::ex;
using test::ScriptedPrompter;

namespace {

const QString kClosingText = QStringLiteral("2014.03 - március");
// Written out by hand instead of computed from kClosingText, so a change in how folders are named
// shows up as a failing test.
const QString kFolderName = QStringLiteral("201403-március");

// Four agents: two active with current-account items of closing 7, one who has left (with items),
// one active without items; each of the first three has one commission item in the closing.
void brokerage() {
    // System 4 and the VAT mark 1 set this agent apart from the others, who are of system 0: the
    // split installation's run gives agent 100 report 511 and agent 200 report 15.
    ex("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS, UKJUTTAB, afaszoveg) VALUES "
       "(100, 'Kovács Éva', 'K1', 'dr.', 4, 1)");
    // The point in the visible code is there on purpose: the PDF tests expect it dropped from the
    // file name, so N.2 becomes N2.
    ex("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS, UKJUTTAB) VALUES (200, 'Nagy Ödön', "
       "'N.2', '', 0)");
    // The leaving date lies before the closing of March 2014, so this agent has items of the
    // closing and still counts as no longer active.
    ex("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS, UKJUTTAB, UKKILEP) VALUES "
       "(300, 'Bíró Béla', 'B3', '', 0, ?)",
       {QDate(2013, 12, 31)});
    ex("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS, UKJUTTAB) VALUES (400, 'Zala Zoé', 'Z4', "
       "'', 0)");
    ex("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (1000, 'Szabó Ágnes')");
    ex("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (1001, 'Tóth Gergő')");
    // The policy number is what the tests search for in the PDF files and lists: KTV-5000 marks
    // agent 100's output, KTV-5001 agent 200's.
    ex("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, UZKOTO1, KEZDET, EDIJ) VALUES "
       "(5000, 'KTV-5000', 1000, 100, ?, 120000)",
       {QDate(2014, 2, 1)});
    ex("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, UZKOTO1, KEZDET, EDIJ) VALUES "
       "(5001, 'KTV-5001', 1001, 200, ?, 80000)",
       {QDate(2014, 2, 2)});
    // Agent 300's item is on agent 200's contract, so a search for KTV-5001 alone does not tell
    // these two agents apart.
    const struct {
        int agent;
        const char* policy;
        int contract;
        double amount;
    } items[] = {{100, "KTV-5000", 5000, 15000}, {200, "KTV-5001", 5001, 8000}, {300, "KTV-5001", 5001, 500}};
    // The same amount goes in twice, as a commission item and as a current-account item, both
    // under closing 7. Closing 8 stays without items and serves the tests as the empty closing.
    for (const auto& i : items) {
        ex("INSERT INTO Jutalek (JuUkKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, JuSzfDat, JuAlap, "
           "\"szerződéssorszáma\", zaras_id) VALUES (?, ?, 100000, 10, ?, ?, 100000, ?, 7)",
           {i.agent, QString::fromLatin1(i.policy), i.amount, QDate(2014, 3, 10), i.contract});
        ex("INSERT INTO \"ÜKFolyószla\" (\"ÜkKódja\", \"Megjegyzés\", \"Összeg\", zaras_id, \"Jogcím\", "
           "Tipus) "
           "VALUES (?, 'Jutalék', ?, 7, '0', 'Kifizethető jutalék')",
           {i.agent, i.amount});
    }
}

// The names come sorted, so a test can compare the whole folder with a fixed list. A folder that
// does not exist gives an empty list, which then fails the comparison.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The list files are read as Windows-1250 text despite their .xls ending. A file that cannot be
// opened gives an empty text, so the caller's search for a policy number fails.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QStringDecoder("Windows-1250")(f.readAll());
}

}  // namespace

// Drives the statements panel, the closing window and the functions beneath them against the small
// brokerage above. QTest calls init before and cleanup after each test row, so the rows share
// nothing but the registrations. Prompts are caught by a ScriptedPrompter, opened files by the
// member opened, and the PDF output is read back as text.
class TestAgentStatements : public QObject {
    Q_OBJECT

  private slots:
    // These rows form QTest's global table: a test runs once for each backend, and a test with
    // rows of its own runs once for each pairing of the two.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::registerCommissionTestModules();
        commission::registerCommission();
    }
    // The order matters: brokerage inserts through the session's connection, so the session has to
    // be set up before it.
    void init() {
        // the report code of an agent reads no database: one backend
        if (QByteArrayView(QTest::currentTestFunction()) == "reportCodeOfAnAgentInARun") {
            // A skip raised in init also skips the test function that would follow.
            if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
            // Returns before brokerage, which would need a database connection.
            return resetMunkamenet();
        }
        // Several tests compare the whole content of a folder or expect file numbers to start at
        // 0, so files left by an earlier test would break them.
        test::freshDataFolder();
        test::freshCommissionSession();
        brokerage();
        // Takes the place of opening a finished list: the path is only noted, so tests can check
        // which files would have been opened and in what order.
        setListaFajlMegnyito([this](const QString& p) { opened << p; });
        opened.clear();
    }
    // The opener set in init captures this object, so it is taken away again after each test.
    void cleanup() { setListaFajlMegnyito(nullptr); }

    // The rows pin down three outcomes. For two of the keys, systems 4 and 9 give 510, raised to
    // 511 by the VAT mark 1, while system 0 gives 15. Two further keys give 515, and a key not
    // listed gives 15. Letter case must make no difference.
    void reportCodeOfAnAgentInARun_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<int>("code");
        QTest::newRow("XQJ system 4 with VAT") << "XQJ" << 4 << "1" << 511;
        QTest::newRow("brisel system 4 without VAT") << "brisel" << 4 << "" << 510;
        QTest::newRow("brisel system 9 with VAT") << "brisel" << 9 << "1" << 511;
        QTest::newRow("brisel system 0") << "brisel" << 0 << "1" << 15;
        QTest::newRow("Brisel in any letter case") << "Brisel" << 4 << "1" << 511;
        QTest::newRow("xqj in lower case") << "xqj" << 9 << "" << 510;
        QTest::newRow("Quenbarr") << "Quenbarr" << 4 << "1" << 515;
        QTest::newRow("vorkentasil") << "VORKENTASIL" << 0 << "" << 515;
        QTest::newRow("any other") << "kelvora" << 4 << "1" << 15;
    }
    void reportCodeOfAnAgentInARun() {
        QFETCH(QString, key);
        QFETCH(int, system);
        QFETCH(QString, vat);
        QFETCH(int, code);
        // Just the two fields the rows vary are filled in; the agent's code and name stay empty.
        StatementAgent a;
        a.ukjuttab = system;
        a.afaszoveg = vat;
        QCOMPARE(runReportCode(key, a), code);
    }

    // An invalid QVariant in the agent column stands for no agent chosen. One row expects that to
    // be refused, with code 0, while two others accept it because their report does not need an
    // agent.
    void chosenAgentsStatement_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("agent");
        QTest::addColumn<bool>("overCommission");
        QTest::addColumn<int>("listKind");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("refused");
        QTest::newRow("brisel without agent") << "brisel" << QVariant() << false << 0 << 0 << true;
        QTest::newRow("brisel system 4") << "brisel" << QVariant(100) << false << 0 << 516 << false;
        // Differs from the row before in two ways, the over-commission record and list kind 1, and
        // the expected code changes from 516 to 2.
        QTest::newRow("brisel system 4 receiving over-commission")
            << "brisel" << QVariant(100) << true << 1 << 2 << false;
        QTest::newRow("XQJ system 0") << "XQJ" << QVariant(200) << false << 0 << 1 << false;
        QTest::newRow("ostravind") << "Ostravind" << QVariant(100) << false << 0 << 513 << false;
        QTest::newRow("quenbarr") << "quenbarr" << QVariant() << false << 0 << 514 << false;
        QTest::newRow("other, dealers") << "" << QVariant() << false << 1 << 2 << false;
    }
    void chosenAgentsStatement() {
        QFETCH(QString, key);
        QFETCH(QVariant, agent);
        QFETCH(bool, overCommission);
        QFETCH(int, listKind);
        QFETCH(int, code);
        QFETCH(bool, refused);
        // Agent 100 receives 1 % after agent 200 from the start of 2014. The record has no end
        // date.
        if (overCommission)
            ex("INSERT INTO D_FelulJutSzazalekok (UkKodKap, UkKodAd, Szazalek, ErvTol) VALUES (100, 200, 1, "
               "?)",
               {QDate(2014, 1, 1)});
        const SingleStatement s = singleStatement(test::fo(), key, agent, listKind);
        // A refusal is told by its text: empty means that the statement can be made.
        QCOMPARE(s.refusal.isEmpty(), !refused);
        if (refused) QCOMPARE(s.refusal, QStringLiteral("Először ki kell választani az üzletkötőt!"));
        QCOMPARE(s.code, code);
        // Report 516 is the one among these rows that asks for the invoice note to be set.
        QCOMPARE(s.setsInvoiceNote, code == 516);
    }

    // Agent 300 has items but has left, and agent 400 is active but has none, so two of the four
    // remain. They are checked by position, which makes the order by agent code part of the
    // expectation.
    void aRunTakesTheActiveAgentsWithItemsOfTheClosing() {
        const QVector<StatementAgent> agents = agentsOfClosing(test::fo(), 7);
        QCOMPARE(agents.size(), 2);
        QCOMPARE(agents[0].ukkod, 100);
        QCOMPARE(agents[0].titulus, QStringLiteral("dr."));
        QCOMPARE(agents[1].ukkod, 200);
        QVERIFY(agentsOfClosing(test::fo(), 8).isEmpty());
    }

    // The panel stands alone here, without the closing window, so it has to bring its own closing
    // box and text field.
    void closingTextFollowsTheChosenClosing() {
        StatementsPanel panel;
        panel.cmbZarasIdMKER->addItem(kClosingText, 7);
        panel.cmbZarasIdMKER->addItem(QStringLiteral("2014.02 - február"), 6);
        panel.cmbZarasIdMKER->setCurrentIndex(0);
        QCOMPARE(panel.Text3->text(), kClosingText);
        panel.cmbZarasIdMKER->setCurrentIndex(1);
        QCOMPARE(panel.Text3->text(), QStringLiteral("2014.02 - február"));
        QCOMPARE(panel.choice().closing, 6);
        // The panel is not shown in this test, so isVisible would be false for both installations.
        // isHidden tells whether the button itself was hidden.
        QVERIFY(panel.cmdLyoness->isHidden());  // only the loyalty network's installation has it
        // The key is changed before the second panel is built; the first panel is not asked again.
        munkamenet().CegKulcs = QStringLiteral("Zemplurok");
        StatementsPanel zemplurok;
        QVERIFY(!zemplurok.cmdLyoness->isHidden());
        // a closing with no commission of the loyalty agent: the message names the closing and the
        // agent looked at
        Workstation::setValue(QStringLiteral("HusegUzletkotoKod"), QStringLiteral("900"));
        // Has to exist before the click, so that the message goes to it and not to a dialog
        // waiting for a user.
        ScriptedPrompter prompter;
        zemplurok.cmbZarasIdMKER->addItem(kClosingText, 7);
        zemplurok.cmbZarasIdMKER->setCurrentIndex(0);
        QTest::mouseClick(zemplurok.cmdLyoness, Qt::LeftButton);
        // Cleared before the comparison, because a failing QCOMPARE leaves the function at once
        // and the setting would stay behind for later tests.
        Workstation::setValue(QStringLiteral("HusegUzletkotoKod"), QString());
        QCOMPARE(prompter.lastText(), QStringLiteral("Nincs átadandó adat!\nZárás: ") + kClosingText +
                                          QStringLiteral("\nÜzletkötő: 900 (a hűségprogram üzletkötője)"));
        // With nothing to hand over, no export file name may be left in the session.
        QVERIFY(munkamenet().ExportFajlNev.isEmpty());
    }

    // The closing window hosts the buttons: its own closing box, agent box and hidden fields.
    void closingWindowHostsTheButtons() {
        // The row has to be there before the window is built, since the window picks the newest
        // closing while loading.
        ex("INSERT INTO D_Zaras_idoszakok (Zaras_ID, IdoszakNev, IdoszakTol, idoszakig) VALUES (7, ?, ?, ?)",
           {kClosingText, QDate(2014, 3, 1), QDate(2014, 3, 31)});
        ScriptedPrompter prompter;
        ClosingWindow w;
        QCOMPARE(w.Text3->text(), kClosingText);  // the newest closing chosen on loading
        auto* panel = w.findChild<StatementsPanel*>();
        // Stops the test here if the panel is missing, before the pointer is used.
        QVERIFY(panel);
        // Pointers are compared, not contents: the panel has to work on the window's own fields,
        // so that a choice made in the window reaches the statements without copying.
        QCOMPARE(panel->Text3, w.Text3);
        QCOMPARE(panel->ÜK2, w.ÜK2);
        QCOMPARE(panel->cmdLyoness, w.cmdLyoness);
        // indexOf gives -1 for a widget the layout does not hold, so zero or more proves the
        // button sits in that part of the window.
        QVERIFY(w.slot(ClosingWindow::Slot::AwaitingListButtons)->indexOf(panel->cmdBerogzitettLista) >= 0);
        QVERIFY(w.slot(ClosingWindow::Slot::MultiLevelTab)->indexOf(panel->Command2) >= 0);
        QTest::mouseClick(panel->cmdJutListPDF1, Qt::LeftButton);
        QVERIFY2(prompter.lastText().startsWith(QStringLiteral("2 lista elkészült PDF-fájlként")),
                 qPrintable(prompter.lastText()));
        QCOMPARE(filesIn(dataPath(QStringLiteral("JutalekListak/") + kFolderName)).size(), 2);
        // The run leaves the last agent it handled chosen in the agent box, here the second of the
        // two.
        QCOMPARE(w.ÜK2->value().toInt(), 200);
    }

    // Goes through the button, so the closing choice, the file names, the message and the agent
    // box are checked along with the files. The click is handled synchronously: when mouseClick
    // returns, the files are written and the message has been given.
    void everyStatementAsItsPdfFile() {
        ScriptedPrompter prompter;
        StatementsPanel panel;
        panel.cmbZarasIdMKER->addItem(kClosingText, 7);
        panel.cmbZarasIdMKER->setCurrentIndex(0);
        QTest::mouseClick(panel.cmdJutListPDF1, Qt::LeftButton);
        const QString folder = dataPath(QStringLiteral("JutalekListak/") + kFolderName);
        QCOMPARE(prompter.lastText(), QStringLiteral("2 lista elkészült PDF-fájlként ebben a mappában:\n") +
                                          QDir::toNativeSeparators(QDir(folder).absolutePath()));
        // the visible code names the file (points and slashes removed), the heading without points and blanks
        QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("K1_201403-március_Jutalék.pdf"),
                                               QStringLiteral("N2_201403-március_Jutalék.pdf")}));
        const QString first =
            test::readPdf(QDir(folder).filePath(QStringLiteral("K1_201403-március_Jutalék.pdf"))).all();
        QVERIFY2(first.contains(QStringLiteral("KTV-5000")), qPrintable(first));
        // The other agent's policy must be missing as well, which shows that the report was
        // narrowed to one agent and does not carry the whole closing.
        QVERIFY(!first.contains(QStringLiteral("KTV-5001")));
        const QString second =
            test::readPdf(QDir(folder).filePath(QStringLiteral("N2_201403-március_Jutalék.pdf"))).all();
        QVERIFY2(second.contains(QStringLiteral("KTV-5001")), qPrintable(second));
        QVERIFY(!second.contains(QStringLiteral("KTV-5000")));
        // the agent box holds the run's agents, the last one chosen
        QCOMPARE(panel.ÜK2->listCount(), 2);
        QCOMPARE(panel.ÜK2->value().toInt(), 200);
        // The text is the name, a blank and the title. This agent's title is empty, so the blank
        // stays at the end.
        QCOMPARE(panel.ÜK2->text(), QStringLiteral("Nagy Ödön "));
    }

    // Two agents whose files would have one name each get a file of their own.
    void agentsNamedAlikeGetFilesOfTheirOwn() {
        // Both visible codes are now K1, and since the closing is the same, the two file names
        // would be equal.
        ex("UPDATE Uzkot SET \"ÜkKódRégi\" = 'K1' WHERE UKKOD = 200");
        StatementChoice c;
        c.closing = 7;
        c.closingText = kClosingText;
        // A default StatementRun does not print: it writes PDF files into the closing's folder.
        const StatementRunOutcome out = runAllStatements(test::fo(), c, StatementRun{});
        QCOMPARE(out.written, 2);
        const QString folder = dataPath(QStringLiteral("JutalekListak/") + kFolderName);
        // Sorted by name, the numbered file comes first, because a blank sorts before a point. It
        // still belongs to the second agent, as the order of out.files shows below.
        QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("K1_201403-március_Jutalék (2).pdf"),
                                               QStringLiteral("K1_201403-március_Jutalék.pdf")}));
        QVERIFY(test::readPdf(out.files[0]).all().contains(QStringLiteral("KTV-5000")));
        QVERIFY(test::readPdf(out.files[1]).all().contains(QStringLiteral("KTV-5001")));
        // Two files in the same folder give that folder once.
        QCOMPARE(out.folders(), QStringList{QDir(folder).absolutePath()});
    }

    void everyStatementPrintedAtOnce() {
        QTemporaryDir dir;
        // A printer with PDF output stands in for a real one, so what was printed can be read
        // back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("0.pdf")));
        QStringList printed;
        StatementRun run;
        run.print = true;
        run.printer = &printer;
        // Called after each report has gone to the printer. The file just finished is read, then
        // the printer gets a new name so that the next report does not overwrite it: agent 100
        // goes to 0.pdf, agent 200 to 1.pdf, and the last name set, 2.pdf, stays unused.
        run.produced = [&](const StatementAgent& a, const reports::ProducedReport& p) {
            // Inside the lambda a failing QVERIFY leaves the lambda but not the test. The entry is
            // then missing from printed, and the size check after the run fails too.
            QVERIFY(p.written);
            printed << QString::number(a.ukkod) + QLatin1Char(':') +
                           test::readPdf(printer.outputFileName()).all();
            printer.setOutputFileName(dir.filePath(QStringLiteral("%1.pdf").arg(printed.size())));
        };
        StatementChoice c;
        c.closing = 7;
        c.closingText = kClosingText;
        const StatementRunOutcome out = runAllStatements(test::fo(), c, run);
        QCOMPARE(out.agents, 2);
        // Printed statements count as written, although the list of files stays empty.
        QCOMPARE(out.written, 2);
        QVERIFY(out.files.isEmpty());
        QCOMPARE(printed.size(), 2);
        QVERIFY2(
            printed[0].startsWith(QStringLiteral("100:")) && printed[0].contains(QStringLiteral("KTV-5000")),
            qPrintable(printed[0]));
        QVERIFY2(
            printed[1].startsWith(QStringLiteral("200:")) && printed[1].contains(QStringLiteral("KTV-5001")),
            qPrintable(printed[1]));
        QVERIFY(!QDir(dataPath(QStringLiteral("JutalekListak"))).exists(kFolderName));  // no PDF file written
    }

    // Without a printer "Összes lista nyomtatása" asks for a PDF file and prints each agent's
    // statement into a file of its own beside it.
    void printingAllWithoutAPrinterGoesToPdfFiles() {
        if (!reports::noPrinterInstalled()) QSKIP("this machine has a printer");
        QTemporaryDir dir;
        // Answers the file dialog in the user's place. Other dialogs pass through without an
        // answer.
        setModalHandler([&](QDialog& d) {
            if (auto* files = qobject_cast<QFileDialog*>(&d)) {
                files->selectFile(dir.filePath(QStringLiteral("Jutaléklista.pdf")));
                // QFileDialog declares accept as protected while QDialog has it public, so the
                // call goes through the base class. It is virtual and still reaches the file
                // dialog's own version.
                static_cast<QDialog*>(files)->accept();
            }
        });
        ScriptedPrompter prompter;
        StatementsPanel panel;
        panel.cmbZarasIdMKER->addItem(kClosingText, 7);
        panel.cmbZarasIdMKER->setCurrentIndex(0);
        QTest::mouseClick(panel.cmdJutListPDF2, Qt::LeftButton);
        // The handler refers to the local folder and has to go before the first comparison that
        // could leave the function.
        setModalHandler(nullptr);
        // The chosen name serves as a pattern: Jutaléklista.pdf becomes Jutaléklista, a blank and
        // the agent's name for each statement.
        QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral("Jutaléklista Kovács Éva.pdf"),
                                                   QStringLiteral("Jutaléklista Nagy Ödön.pdf")}));
        QVERIFY(test::readPdf(dir.filePath(QStringLiteral("Jutaléklista Kovács Éva.pdf")))
                    .all()
                    .contains(QStringLiteral("KTV-5000")));
        QVERIFY(test::readPdf(dir.filePath(QStringLiteral("Jutaléklista Nagy Ödön.pdf")))
                    .all()
                    .contains(QStringLiteral("KTV-5001")));
        QVERIFY2(prompter.lastText().startsWith(QStringLiteral("2 lista elkészült PDF-fájlként")),
                 qPrintable(prompter.lastText()));
    }

    void splitInstallationRunsTheSplitStatement() {
        // Collects the report codes in the order the statements are produced, one entry for each
        // agent of the run.
        QList<int> codes;
        StatementRun run;
        run.cegKulcs = QStringLiteral("brisel");           // the window's installation key, not the session's
        run.invoiceNote = &munkamenet().SzamlaMegjegyzes;  // where the window keeps the agent's code
        run.produced = [&](const StatementAgent&, const reports::ProducedReport& p) {
            codes << p.report.work.code;
        };
        StatementChoice c;
        c.closing = 7;
        c.closingText = kClosingText;
        runAllStatements(test::fo(), c, run);
        // Agent 100 is of system 4 with the VAT mark 1 and gets 511; agent 200 is of system 0 and
        // gets 15.
        QCOMPARE(codes, (QList<int>{511, 15}));
        QCOMPARE(munkamenet().SzamlaMegjegyzes, QStringLiteral("200"));  // the last agent's code
    }

    // Each agent's code is in the run's invoice note when its report is produced; a run without a
    // note leaves the session's alone.
    void eachAgentsCodeGoesIntoTheRunsNote() {
        StatementChoice c;
        c.closing = 7;
        c.closingText = kClosingText;
        QString note;
        QStringList seen;
        StatementRun run;
        run.invoiceNote = &note;
        run.produced = [&](const StatementAgent& a, const reports::ProducedReport&) {
            // The note is read while the report is being handed over. Were the code stored too
            // late, the first entry would read 100= with nothing after it.
            seen << QString::number(a.ukkod) + QLatin1Char('=') + note;
        };
        runAllStatements(test::fo(), c, run);
        QCOMPARE(seen, (QStringList{QStringLiteral("100=100"), QStringLiteral("200=200")}));
        QVERIFY(munkamenet().SzamlaMegjegyzes.isEmpty());
        // The same run without a note pointer: the codes have nowhere to go, and the session's
        // field must stay empty.
        runAllStatements(test::fo(), c, StatementRun{});
        QVERIFY(munkamenet().SzamlaMegjegyzes.isEmpty());
    }

    void perAgentListFilesInTheClosingsFolder() {
        const QString folder = dataPath(QStringLiteral("JutalekListak/") + kFolderName);
        munkamenet().Beallitas4 = 1;
        // The last argument leaves out agents who have left; with false, further down, they are
        // included.
        QCOMPARE(writePerAgentLists(test::fo(), 7, kClosingText, true).size(), 2);
        // A second run does not overwrite the first: it takes the next free number, so dr0 is
        // joined by dr1. The point of the title dr. is dropped from the file name.
        writePerAgentLists(test::fo(), 7, kClosingText, true);
        QCOMPARE(filesIn(folder),
                 (QStringList{QStringLiteral("Kovács Éva dr0.xls"), QStringLiteral("Kovács Éva dr1.xls"),
                              QStringLiteral("Nagy Ödön 0.xls"), QStringLiteral("Nagy Ödön 1.xls")}));
        // with agents who have left shown, the one who left gets his file; an agent without rows none
        writePerAgentLists(test::fo(), 7, kClosingText, false);
        QVERIFY(filesIn(folder).contains(QStringLiteral("Bíró Béla 0.xls")));
        QVERIFY(!filesIn(folder).join(QLatin1Char(' ')).contains(QStringLiteral("Zala")));
        // Reads the file from the first run; the later runs wrote to higher numbers.
        const QString text = readText(QDir(folder).filePath(QStringLiteral("Kovács Éva dr0.xls")));
        QVERIFY2(text.contains(QStringLiteral("KTV-5000")) && !text.contains(QStringLiteral("KTV-5001")),
                 qPrintable(text));
    }

    // The box and the files follow different rules: the box lists agents 100, 200 and 400, while
    // files are written just for the two who have rows.
    void perAgentButtonFillsTheAgentBox() {
        munkamenet().Beallitas4 = 1;
        StatementsPanel panel;
        panel.cmbZarasIdMKER->addItem(kClosingText, 7);
        panel.cmbZarasIdMKER->setCurrentIndex(0);
        QTest::mouseClick(panel.cmdJutListXLS_id, Qt::LeftButton);
        QCOMPARE(panel.ÜK2->listCount(), 3);  // every active named agent, Zala Zoé without rows included
        // The third row carries 2 in its fifth column, equal to the row's own index.
        QCOMPARE(panel.ÜK2->list(2, 4).toInt(), 2);
        QCOMPARE(filesIn(dataPath(QStringLiteral("JutalekListak/") + kFolderName)).size(), 2);
        // A run that writes several files opens none of them, unlike the single lists.
        QVERIFY(opened.isEmpty());
    }

    // Works by dates instead of a closing: the items are dated 2014-03-10 and fall inside the
    // month typed in. The files go straight into the data folder, and the box filled is ÜK1, not
    // ÜK2.
    void periodListsOfTheActiveAgents() {
        StatementsPanel panel;
        panel.Text1->setText(QStringLiteral("2014.03.01"));
        panel.Text2->setText(QStringLiteral("2014.03.31"));
        panel.JutaleklistakUzletkotonkentExcelbe();
        // Filtered by ending, so that other files in the data folder do not disturb the count.
        const QStringList files = filesIn(dataFolder()).filter(QStringLiteral(".xls"));
        QCOMPARE(files.size(), 2);  // the agent who left and the one without rows get none
        QVERIFY2(files.join(QLatin1Char('|')).contains(QStringLiteral("Kovács Éva dr0.xls")),
                 qPrintable(files.join('|')));
        // a name without title keeps its blank before the number
        QVERIFY2(files.contains(QStringLiteral("Nagy Ödön 0.xls")), qPrintable(files.join('|')));
        QCOMPARE(panel.ÜK1->listCount(), 3);
        QVERIFY(opened.isEmpty());
    }

    // An empty box, a zero and a text that is no number all mean every agent. The three rows
    // include the item of agent 300, who has left: this list does not look at whether an agent is
    // active.
    void closingListOfEveryAgentOrOne_data() {
        QTest::addColumn<QVariant>("agent");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty box") << QVariant() << 3;
        QTest::newRow("zero") << QVariant(QStringLiteral("0")) << 3;
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 3;
        QTest::newRow("one agent") << QVariant(100) << 1;
    }
    void closingListOfEveryAgentOrOne() {
        QFETCH(QVariant, agent);
        QFETCH(int, rows);
        // The row count also tells which code to expect: one row belongs to agent 100, three rows
        // to code 0, which stands for no restriction.
        QCOMPARE(listAgentCode(agent), rows == 1 ? 100 : 0);
        QCOMPARE(closingCommissionList(test::fo(), 7, agent).recordCount(), rows);
    }

    void singleListsAreWrittenAndOpened() {
        ScriptedPrompter prompter;
        // The table is otherwise empty of groups made by this test, so MAX(id) in the next insert
        // finds this one.
        ex("INSERT INTO d_csoport (nev, tipus, aktiv) VALUES ('Észak', 1, 1)");
        // the group settlement's item carries its group; the agent's own item does not count
        ex("INSERT INTO Jutalek (JuUkKod, JuKtvKod, JuAlap, JuSzazal, JuOssz, zaras_id, CsoportKod) SELECT "
           "200, "
           "'KTV-5001', 100000, 2, 2000, 7, MAX(id) FROM d_csoport");
        StatementsPanel panel;
        panel.cmbZarasIdMKER->addItem(kClosingText, 7);
        panel.cmbZarasIdMKER->setCurrentIndex(0);
        QTest::mouseClick(panel.cmbJutListExcelbe, Qt::LeftButton);
        QTest::mouseClick(panel.cmdTeljesJutListNyomtIDVEL1, Qt::LeftButton);
        QTest::mouseClick(panel.cmdCsoportJutalek, Qt::LeftButton);
        // The three clicks each open one file, noted in the order of the clicks.
        QCOMPARE(opened.size(), 3);
        QCOMPARE(QFileInfo(opened[0]).fileName(), QStringLiteral("KelvoraAdatok0.xls"));
        QCOMPARE(QFileInfo(opened[1]).fileName(), QStringLiteral("TeljesJutLista0.xls"));
        QCOMPARE(QFileInfo(opened[2]).fileName(), QStringLiteral("Csoportjutalek0.xls"));
        const QString group = readText(opened[2]);
        QVERIFY2(group.contains(QStringLiteral("Észak")) && group.contains(QStringLiteral("KTV-5001")),
                 qPrintable(group));
        // Each line ends with CR LF, so two of them mean two lines. The items from brokerage carry
        // no group and must not add a third.
        QCOMPARE(group.count(QStringLiteral("\r\n")), 2);  // the heading and the one agent's item
        // A successful single list opens its file without a message.
        QVERIFY(prompter.requests().isEmpty());
    }

    void emptyListOpensNothing() {
        ScriptedPrompter prompter;
        StatementsPanel panel;
        // Closing 8 has no items, so both buttons below find nothing to write.
        panel.cmbZarasIdMKER->addItem(QStringLiteral("2014.04"), 8);
        panel.cmbZarasIdMKER->setCurrentIndex(0);
        QTest::mouseClick(panel.cmdCsoportJutalek, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("Nincs átadandó adat!"));
        QVERIFY(opened.isEmpty());
        // a closing without agents: the run of all statements writes nothing and says so
        QTest::mouseClick(panel.cmdJutListPDF1, Qt::LeftButton);
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("Nem készült lista: a zárásban nincs jutaléka egy aktív üzletkötőnek sem."));
        // Not even the folder may be created when the run has nothing to put in it.
        QVERIFY(!QDir(dataPath(QStringLiteral("JutalekListak/201404"))).exists());
    }

    void awaitingDistributionListsTheRowsWithoutClosing() {
        // With neither KIFIZDAT nor zaras_id filled this row is still waiting. The next one has
        // both and must be left out.
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, OSSZEG) VALUES (5000, 'KTV-VAR', 700)");
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, OSSZEG, KIFIZDAT, zaras_id) VALUES "
           "(5000, 'KTV-KESZ', 900, ?, 7)",
           {QDate(2014, 3, 31)});
        const db::ResultSet rows = awaitingDistributionList(test::fo());
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.value(QStringLiteral("ktvszam")).toString(), QStringLiteral("KTV-VAR"));
        // The client's name is not in the received row; it comes through contract 5000, whose
        // client is 1000.
        QCOMPARE(rows.value(QStringLiteral("ugnev")).toString(), QStringLiteral("Szabó Ágnes"));
    }

    // A new office's first closing through the closing procedure: agents keyed from 1 without
    // visible codes, each with a contract and received commission. The chosen agent's statement
    // shows that agent's items only, and the run of all statements writes one PDF per agent,
    // each carrying its own agent, and says how many it wrote where.
    void statementsOfAFreshOfficesClosing() {
        // Without a visible code the file has to be named by the agent's name, which the loop at
        // the end relies on to tell the two files apart.
        test::addAgent(1, QStringLiteral("Kovács Béla"), QString());
        test::addAgent(2, QStringLiteral("Nagy Anna"), QString());
        // Agent 1 stands alone in the first slot with 100 %, and agent 2 likewise on the next
        // contract, so each policy number belongs to one agent.
        test::addSlotContract(11, QStringLiteral("R-11"), QDate(2014, 1, 1), {1, {}, {}, 100.0});
        test::addSlotContract(12, QStringLiteral("R-12"), QDate(2014, 1, 1), {2, {}, {}, 100.0});
        test::addReceived(11, QStringLiteral("R-11"), 30000, 1, QDate(2014, 7, 10));
        test::addReceived(12, QStringLiteral("R-12"), 20000, 1, QDate(2014, 7, 10));
        // The closing takes commission up to the date given, and the second argument becomes its
        // name. Both rows are dated 2014-07-10, before that limit.
        db::Procedures::call(test::fo(), QStringLiteral("D_JutalekKiosztas"),
                             QVariantList{QDate(2014, 7, 31), QStringLiteral("2014.07")});
        // The test does not set the id of the new closing, so it is read back as the highest one.
        const int closing =
            test::fo().scalar(QStringLiteral("SELECT MAX(Zaras_ID) FROM D_Zaras_idoszakok")).toInt();

        ScriptedPrompter prompter;
        StatementsPanel panel;
        panel.cmbZarasIdMKER->addItem(QStringLiteral("2014.07"), closing);
        panel.cmbZarasIdMKER->setCurrentIndex(0);
        StatementAgent first;
        first.ukkod = 1;
        first.uknev = QStringLiteral("Kovács Béla");
        // The agent box is normally filled by a run. None has taken place yet, so the row is put
        // in by hand and selected for choice() to pick up.
        panel.ÜK2->addRow(agentBoxRow(first, 0), 0);
        panel.ÜK2->setListIndex(0);
        const StatementChoice c = panel.choice();
        const SingleStatement single = singleStatement(test::fo(), QString(), c.agent, c.listKind);
        // Produced in two steps, the code from singleStatement and the request from the same
        // choice, and then written to a PDF file so that the content can be read as text.
        const reports::ProducedReport shown =
            reports::produceReport(test::fo(), statementRequest(single.code, c));
        QTemporaryDir dir;
        reports::writePdf(shown.layout, dir.filePath(QStringLiteral("shown.pdf")));
        const QString text = test::readPdf(dir.filePath(QStringLiteral("shown.pdf"))).all();
        QVERIFY2(text.contains(QStringLiteral("R-11")) && !text.contains(QStringLiteral("R-12")),
                 qPrintable(text));

        QTest::mouseClick(panel.cmdJutListPDF1, Qt::LeftButton);
        const QString folder = dataPath(QStringLiteral("JutalekListak/201407"));
        const QStringList files = filesIn(folder);
        QCOMPARE(files.size(), 2);
        QVERIFY2(prompter.lastText().contains(QStringLiteral("2")) &&
                     prompter.lastText().contains(QDir::toNativeSeparators(QDir(folder).absolutePath())),
                 qPrintable(prompter.lastText()));
        for (const QString& f : files) {
            const QString pdf = test::readPdf(QDir(folder).filePath(f)).all();
            // The expected name follows from the file's own name, so the order of the files does
            // not matter. The other agent's name must be missing, which would reveal a file
            // carrying the wrong statement.
            const bool kovacs = f.contains(QStringLiteral("Kovács Béla"));
            QVERIFY2(kovacs || f.contains(QStringLiteral("Nagy Anna")), qPrintable(f));
            QVERIFY2(pdf.contains(kovacs ? QStringLiteral("Üzletkötő: Kovács Béla")
                                         : QStringLiteral("Üzletkötő: Nagy Anna")),
                     qPrintable(f + QLatin1Char(':') + pdf));
            QVERIFY2(!pdf.contains(kovacs ? QStringLiteral("Nagy Anna") : QStringLiteral("Kovács Béla")),
                     qPrintable(f + QLatin1Char(':') + pdf));
        }
    }

    // A new office's first closing, made and printed from the closing window on its closing day:
    // every statement of the closing and its whole list carry the period the closing settled,
    // from the first day of the commission it took to its until date, and the day they are issued.
    void firstClosingsStatementsCarryItsPeriod() {
        // Fixes today's date for the whole test. It has to come before the window, which offers
        // the current day as the until date.
        const clock::Fixed day(QDateTime(QDate(2026, 12, 25), QTime(10, 0)));
        // Replaces the session that init set up, so the agent, the contract and the commission
        // have to be added after this line.
        test::freshCommissionSession({closingRight()});                             // a clerk who may close
        test::addAgent(1, QStringLiteral("Kovács Béla"), QStringLiteral("KB"), 8);  // paid by the contract
        test::addSlotContract(11, QStringLiteral("R-11"), QDate(2026, 1, 1), {1, {}, {}, 100.0});
        // the commission of the year's two halves, both recorded before the closing day
        for (const auto& [from, until] : {std::pair{QDate(2026, 1, 1), QDate(2026, 6, 30)},
                                          std::pair{QDate(2026, 7, 1), QDate(2026, 12, 31)}})
            ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, MODKOD, BIZTOSITO, EVESDIJ, SZAZALEK, "
               "JUTALAP, OSSZEG, TERHKEZD, TERHVEGE, SZAMFDAT, JUTTIPUS) VALUES (11, 'R-11', 10, 5, 120000, "
               "10, "
               "60000, 6000, ?, ?, ?, 1)",
               {from, until, QDate(2026, 12, 20)});
        ScriptedPrompter prompter;
        // The closing asks before it runs; without a standing yes it would not go through.
        prompter.answerAlways(Answer::Yes);  // the closing's questions
        ClosingWindow w;
        w.show();
        QCOMPARE(w.Text4->text(), QStringLiteral("2026.12.25"));  // no closing yet: until today
        QTest::mouseClick(w.cmdJutSzamfejtes, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("A zárás befejeződött..."));
        auto* panel = w.findChild<StatementsPanel*>();
        QVERIFY(panel);
        // The closing's name is the year and month of the until date, and the folder below is the
        // same without the point.
        QCOMPARE(panel->cmbZarasIdMKER->currentText(), QStringLiteral("2026.12"));

        QTest::mouseClick(panel->cmdJutListPDF1, Qt::LeftButton);
        const QString folder = dataPath(QStringLiteral("JutalekListak/202612"));
        const QStringList files = filesIn(folder);
        QVERIFY2(files.size() == 1, qPrintable(prompter.texts().join(QLatin1Char('|'))));
        const QString statement = test::readPdf(QDir(folder).filePath(files.first())).all();
        // The start is the earliest period start among the commission taken, 2026-01-01. The end
        // is the closing's until date, not the 31 December where the second period ends nor the 20
        // December when both were recorded.
        QVERIFY2(statement.contains(QStringLiteral("Időszak: 2026.01.01 - 2026.12.25")),
                 qPrintable(statement));
        QVERIFY2(statement.contains(QStringLiteral("Kelt: 2026.12.25")), qPrintable(statement));
        // The day after the until date must not appear, as it would if an exclusive upper limit of
        // the period found its way into the heading.
        QVERIFY2(!statement.contains(QStringLiteral("2026.12.26")), qPrintable(statement));

        // the closing's statement of the chosen agent and the closing's whole list, as the window's
        // buttons ask them
        QTemporaryDir dir;
        const StatementChoice c = panel->choice();
        // Code 1 is the chosen agent's statement and code 10 the whole list. Both are built from
        // one choice, so they have to show the same period.
        for (int code : {1, 10}) {
            const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(code));
            reports::writePdf(reports::produceReport(test::fo(), statementRequest(code, c)).layout, pdf);
            const QString text = test::readPdf(pdf).all();
            QVERIFY2(text.contains(QStringLiteral("Időszak: 2026.01.01 - 2026.12.25")),
                     qPrintable(QString::number(code) + QLatin1Char(':') + text));
            QVERIFY2(!text.contains(QStringLiteral("2026.12.26")),
                     qPrintable(QString::number(code) + QLatin1Char(':') + text));
        }
    }

  private:
    // Paths passed to the file opener during the current test; init empties it.
    QStringList opened;
};

// Supplies main with an application object, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAgentStatements)
#include "tst_agentstatements.moc"
