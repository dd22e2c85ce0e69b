// The report window's print button and its question, and the list windows, driven under the
// offscreen platform.
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "db/clock.h"
#include "db/paths.h"
#include "fieldtablecheck.h"
#include "pdftext.h"
#include "reportfixture.h"
#include "reports/holdingswindow.h"
#include "reports/holdingswindowfields.h"
#include "reports/invoiceprinting.h"
#include "reports/invoicerequests.h"
#include "reports/printconfirmation.h"
#include "reports/reportdefinition.h"
#include "reports/reportlayout.h"
#include "reports/reportwindow.h"
#include "reports/smalllistwindowfields.h"
#include "reports/smalllistwindows.h"
#include "scriptedprompter.h"
#include "windowwaits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace kelvora;
using namespace kelvora::reports;

// Drives the windows through the controls a user would press, then reads back the database, the
// written PDF, the session or the prompts the ScriptedPrompter recorded. The rows made in
// initTestCase_data are global data in Qt Test, so the test functions run once for each row, with
// init() before each run. Answers, dialog handlers and output files are set before a click,
// because the click asks, prints and returns in one go.
class TestReportWindows : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // Set before the schema is registered and before a session or window exists, so that
        // whatever looks the folder up later finds the test's own one.
        qputenv("KELVORA_DATA", test::freshDataFolder().toUtf8());
        test::registerReportTestSchema();
    }
    // Several tests change munkamenet() and leave it changed, such as CsakSajatAdat or
    // SzamlaErtek4, so they depend on this call to start from a known session.
    void init() { test::freshReportSession(); }

    // The answer decides only whether the print is recorded in d_intervencio. The paper itself
    // comes out with No as well, which is why the PDF is read after the No and before the Yes.
    void printButtonAsksAndRecordsOnYesOnly() {
        test::ScriptedPrompter prompter;
        ReportRequest r;
        r.code = 21;
        auto* w = qobject_cast<Nyomtat*>(openReport(r));
        QVERIFY(w);
        QVERIFY(w->shown());
        QCOMPARE(w->windowTitle(), QStringLiteral("Nyomtatási kép"));
        QTemporaryDir dir;
        // A file name on the window's own printer sends the print to that file, so the click needs
        // neither a real printer nor a file dialog.
        w->printer()->setOutputFileName(dir.filePath(QStringLiteral("n.pdf")));
        auto* print = w->findChild<QPushButton*>(QStringLiteral("Command1"));
        // Given before the click, as the question is put and answered inside mouseClick.
        prompter.answer(Answer::No);
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), kPrintQuestion);
        db::Connection& conn = *munkamenet().FoKapcsolat;
        // Counted straight after the No: had the print recorded anything, rows with status 1 would
        // already be here.
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM d_intervencio WHERE elintezesstatusz = 1"))
                     .toInt(),
                 0);
        QVERIFY(test::readPdf(dir.filePath(QStringLiteral("n.pdf")))
                    .all()
                    .contains(QStringLiteral("Díjhátralékos lista")));
        prompter.answer(Answer::Yes);
        QTest::mouseClick(print, Qt::LeftButton);
        // The same count goes from 0 to 2 on Yes, so the two rows come from this second print
        // alone.
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM d_intervencio WHERE elintezesstatusz = 1"))
                     .toInt(),
                 2);
        // a second report replaces the first; codes without paperwork only print
        prompter.clear();
        r.code = 14;
        // The second openReport must hand back the same window; the print pointer found earlier is
        // used again below and would otherwise belong to another window.
        QCOMPARE(openReport(r), w);
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY(prompter.requests().isEmpty());
        // a failing load is told, and the window keeps what it showed
        r.code = 4242;
        openReport(r);
        QVERIFY(prompter.lastText().contains(QStringLiteral("Ismeretlen jelentéskód: 4242")));
        QVERIFY(w->shown());
        w->close();
        // Closing has to leave SzamlaPeldany at 0, since the session outlives the window and the
        // next report would read a leftover value.
        QCOMPARE(munkamenet().SzamlaPeldany, 0);
    }

    // The viewer opens on the first page's top, and Esc closes the window.
    void viewerOpensAtTheTopAndEscCloses() {
        test::ScriptedPrompter prompter;
        ReportRequest r;
        r.code = 21;
        auto* w = qobject_cast<Nyomtat*>(openReport(r));
        QVERIFY(w && w->shown());
        // Kept small so that a page cannot fit in the view. With no scroll range the value would
        // equal the minimum wherever the viewer opened, so the maximum is checked first.
        w->resize(700, 500);
        QVERIFY(test::waitExposed(w));
        // Runs the event loop a little longer after the exposure, so that scrolling queued by the
        // first layout has happened before the scroll bar is read.
        QTest::qWait(50);
        auto* view = w->crv->findChild<QGraphicsView*>();
        QVERIFY(view);
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->minimum());
        w->activateWindow();
        w->crv->setFocus();
        // The key goes to the viewer, not to the window, so Esc has to work while the focus is in
        // the child widget, where it normally is when reading.
        QTest::keyClick(w->crv, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // A long report shows its first pages at once and builds the others only after those have
    // been painted: a window not yet on the screen holds two pages, and all of them once shown.
    void longReportBuildsItsOtherPagesAfterTheFirstPaint() {
        QVector<QVector<QVariant>> lines;
        for (int i = 0; i < 400; ++i) lines.append(QVector<QVariant>{i});
        ReportData data;
        data.main = db::ResultSet({QStringLiteral("n")}, lines);
        auto produced = std::make_unique<ProducedReport>();
        produced->layout = layoutReport(
            parseReportDefinition(
                R"({"title": "Lista", "columns": [{"field": "n", "heading": "Szám", "width": 30}]})",
                QStringLiteral("T")),
            data);
        const int pages = produced->layout.pageCount();
        // Two pages are expected before the first paint. With more than three in all, a count of 2
        // can't be mistaken for the whole report.
        QVERIFY(pages > 3);
        Nyomtat w;
        w.showReport(std::move(produced));
        // Gives queued work its chance to run while the window is still hidden. Without it the
        // count of 2 would only show that the event loop had not turned yet.
        QCoreApplication::processEvents();
        QCOMPARE(w.crv->pageCount(), 2);
        w.show();
        QVERIFY(test::waitExposed(&w));
        // The remaining pages arrive from the event loop after the paint, so the count is polled
        // until it matches or the time runs out, not compared once.
        QTRY_COMPARE(w.crv->pageCount(), pages);
    }

    // A long report is shown when its first pages are laid out: the others are laid out once those
    // have been painted, and a print before then still prints every page.
    void longReportIsShownBeforeItsOtherPagesAreLaidOut() {
        QVector<QVector<QVariant>> lines;
        for (int i = 0; i < 400; ++i) lines.append(QVector<QVariant>{i});
        const ReportDefinition def = parseReportDefinition(
            R"({"title": "Lista", "columns": [{"field": "n", "heading": "Szám", "width": 30}]})",
            QStringLiteral("T"));
        // Makes a fresh, partly laid out report for each use, as showReport takes ownership of the
        // one it is given. The report keeps the address of def, so def is declared before the
        // windows and outlives them.
        auto begun = [&] {
            auto produced = std::make_unique<ProducedReport>();
            produced->report.definition = &def;
            produced->report.data.main = db::ResultSet({QStringLiteral("n")}, lines);
            beginLayout(*produced, Nyomtat::kFirstPages);
            return produced;
        };
        // The expected count comes from laying out the same definition and rows in one go, so the
        // split layout is held to the result of the whole one.
        const int pages = layoutReport(def, begun()->report.data).pageCount();
        QVERIFY(pages > Nyomtat::kFirstPages + 2);

        Nyomtat w;
        auto produced = begun();
        // After beginLayout, rest holds the work still to do and the layout has fewer pages than
        // the full count. If the first step did everything, the checks below would prove nothing.
        QVERIFY(produced->rest && produced->layout.pageCount() < pages);
        w.showReport(std::move(produced));
        QCoreApplication::processEvents();
        // Still only the first pages, although events have run: the window is not shown, so
        // nothing has been painted that could start the rest. pagesKnown stays false for as long
        // as the total is open.
        QCOMPARE(w.crv->pageCount(), Nyomtat::kFirstPages);
        QVERIFY(!w.shown()->layout.pagesKnown);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.crv->pageCount(), pages);
        // Both signs of a finished layout must change together: rest is given up and the page
        // total counts as known.
        QVERIFY(!w.shown()->rest && w.shown()->layout.pagesKnown);

        // This window is never shown, so no paint can finish its layout. The print has to lay out
        // the missing pages itself before it writes the file.
        Nyomtat unpainted;
        unpainted.showReport(begun());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lista.pdf"));
        unpainted.printer()->setOutputFileName(path);
        QTest::mouseClick(unpainted.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        const test::PdfText pdf = test::readPdf(path);
        QCOMPARE(pdf.pages, pages);
        // Both %1 places take the same number, so with 9 pages the text would be "Oldal: 9 / 9". A
        // print begun with an unfinished total would show a wrong number after the slash.
        QVERIFY2(pdf.pageTexts.last().contains(QStringLiteral("Oldal: %1 / %1").arg(pages)),
                 qPrintable(pdf.pageTexts.last()));
        // The rows count from 0 to 399, so 399 on the last page shows that the data was printed to
        // its end.
        QVERIFY(pdf.pageTexts.last().contains(QStringLiteral("399")));
    }

    // Without a printer, printing asks for a PDF file and writes it there; a file chosen in the
    // printer set-up takes the next print without a question.
    void withoutAPrinterPrintsGoToAPdfFile() {
        if (!noPrinterInstalled()) QSKIP("this machine has a printer");
        test::ScriptedPrompter prompter;
        QTemporaryDir dir;
        QString answer;
        int asked = 0;
        // Stands in for the user at modal dialogs. Only file dialogs are counted and accepted, so
        // asked tells how often a file was requested; answer is captured by reference and read
        // when the dialog opens.
        setModalHandler([&](QDialog& d) {
            auto* files = qobject_cast<QFileDialog*>(&d);
            if (!files) return;
            ++asked;
            files->selectFile(answer);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object. The direct connection runs it at once, while the handler still has the
            // dialog.
            QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
        });
        ReportRequest r;
        r.code = 14;
        auto* w = qobject_cast<Nyomtat*>(openReport(r));
        QVERIFY(w && w->shown());
        w->printer()->setOutputFileName(QString());  // the window as it opens on such a machine
        // The precondition for the rest: with an empty output file name and no printer, the window
        // must see that it needs a file.
        QVERIFY(needsPdfFile(*w->printer()));
        auto* print = w->findChild<QPushButton*>(QStringLiteral("Command1"));
        answer = dir.filePath(QStringLiteral("asked.pdf"));
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QVERIFY(test::readPdf(answer).pages > 0);
        // After the print the user is told where the file went, with the platform's own
        // separators, so the expected path is converted in the same way.
        QVERIFY2(prompter.lastText().contains(QDir::toNativeSeparators(answer)),
                 qPrintable(prompter.lastText()));
        // A new name before the set-up button is pressed, so that the PDF read at the end can only
        // come from the path chosen there and not from the first print.
        answer = dir.filePath(QStringLiteral("setup.pdf"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdB")), Qt::LeftButton);
        QCOMPARE(asked, 2);
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(asked, 2);  // the set-up's file, not asked again
        QVERIFY(test::readPdf(answer).pages > 0);
        // The handler refers to this function's locals, so it is taken out before they go.
        setModalHandler(nullptr);
        w->close();
    }

    // Without a printer every print of an invoice offers a file named after its number: a credit
    // note printed after its invoice gets its own file, naming the invoice it credits, and the
    // invoice's file stays; a file chosen that exists is replaced only after the question.
    void invoicePrintsGoToFilesOfTheirOwn() {
        if (!noPrinterInstalled()) QSKIP("this machine has a printer");
        const QString folder = test::freshDataFolder();
        qputenv("KELVORA_DATA", folder.toUtf8());
        test::ScriptedPrompter prompter;
        db::Connection& conn = *munkamenet().FoKapcsolat;
        // a credit note of invoice 2, not printed yet
        conn.execute(QStringLiteral("INSERT INTO SZLA (AZON, FIZMOD, VALUTA, SZLATIP, PARTNER, PNEV, SZKELT, "
                                    "SZTELJ, FIZHAT, NERT, AFA, "
                                    "BERT, KOVETEL, STATUSZ, TELJ) VALUES (3, 40, 41, 1, 10, 'Allianz "
                                    "Hungária Zrt.', ?, ?, ?, -2000, "
                                    "-540, -2540, 0, 2, 0)"),
                     {QDate(2014, 3, 7), QDate(2014, 3, 6), QDate(2014, 3, 6)});
        // Copies the lines of invoice 2 to document 3 with quantity and amounts negated, while AR
        // and AFA stay as they are. Adding 90 keeps the keys apart: a line with AZON 4 becomes 94.
        conn.execute(QStringLiteral(
            "INSERT INTO SZLASOR (AZON, ME, SZLA, MEGN, MENNY, AR, AFA, NERT, AERT, BERT, ALAPNERT, "
            "ALAPAERT) "
            "SELECT 90 + AZON, ME, 3, MEGN, -MENNY, AR, AFA, -NERT, -AERT, -BERT, -ALAPNERT, -ALAPAERT FROM "
            "SZLASOR WHERE SZLA = 2"));
        QString offered, answer;
        setModalHandler([&](QDialog& d) {
            auto* files = qobject_cast<QFileDialog*>(&d);
            if (!files) return;
            // Read before selectFile, which would replace the program's proposal with the test's
            // choice. While answer is empty the proposal itself is accepted.
            offered = files->selectedFiles().value(0);
            if (!answer.isEmpty()) files->selectFile(answer);
            QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
        });
        // Asks the database each time, because a document gets its number only when it is printed;
        // before that the null comes back as an empty string.
        auto numberOf = [&](int azon) {
            return conn.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {azon}).toString();
        };
        // one report window, shown again for each print, as the main window keeps it
        std::unique_ptr<Nyomtat> window;
        // The first call makes the window and later ones go through shownAgain(), so state left
        // over from one print would show up in the next.
        setReportWindowOpener([&]() -> QWidget* {
            if (window)
                window->shownAgain();
            else
                window = std::make_unique<Nyomtat>();
            window->show();
            return window.get();
        });
        // The opener refers to the local window, so it must be gone before the window is. Declared
        // after it, the guard runs first on leaving, also when a failed check returns early.
        auto dropOpener = qScopeGuard([] { setReportWindowOpener(nullptr); });
        // The number, the file dialog and the PDF are all finished when this returns, so offered
        // and numberOf() can be read straight after it.
        auto print = [&](int invoice) {
            auto* w = qobject_cast<Nyomtat*>(openReport(keyedRequest(kInvoiceCode, invoice)));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            return w;
        };
        Munkamenet& m = munkamenet();
        print(2);
        const QString invoice = numberOf(2);
        QVERIFY(!invoice.isEmpty());
        // The number contains characters a file name may not hold, such as the slash in "ST/", so
        // the expected name goes through safeFileName as well.
        QCOMPARE(QFileInfo(offered).fileName(), safeFileName(invoice) + QStringLiteral(".pdf"));
        const QString invoiceText = test::readPdf(offered).all();
        QVERIFY(invoiceText.contains(invoice));
        // An ordinary invoice must not carry the credit note's wording; the session fields that
        // bring it in are filled only further down.
        QVERIFY(!invoiceText.contains(QStringLiteral("Stornózott")));
        // Path and text of the first print are kept, to show later that neither the credit note's
        // print nor a refused replacement touched the file.
        const QString invoiceFile = offered;
        // the credit note, as the invoice editor hands it over
        m.SzamlaErtek2 = 2;
        m.SzamlaSzoveg2 = invoice;
        print(3);
        const QString credit = numberOf(3);
        QVERIFY(credit.startsWith(QStringLiteral("ST/")));
        QCOMPARE(QFileInfo(offered).fileName(), safeFileName(credit) + QStringLiteral(".pdf"));
        QVERIFY(offered != invoiceFile);
        QVERIFY(test::readPdf(offered).all().contains(creditedInvoiceText(invoice)));
        // Compared by content, since an existing file alone would not show that it had been
        // overwritten.
        QCOMPARE(test::readPdf(invoiceFile).all(), invoiceText);
        // Both prints went to new files, so no replace question may have come up yet. The texts()
        // comparison below relies on this too: it expects exactly one question in the whole list.
        QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join('|')));
        // the credit note's copy pointed at the invoice's file: No keeps the file and prints nothing
        m.SzamlaPeldany = -1;
        // From here the handler overrides the proposed name and picks the invoice's existing file.
        answer = invoiceFile;
        prompter.answer(Answer::No);
        Nyomtat* w = print(3);
        QCOMPARE(prompter.texts(), QStringList{kReplaceFileQuestion});
        QCOMPARE(test::readPdf(invoiceFile).all(), invoiceText);
        // A refused replacement must leave the window open and its button usable, as the next step
        // prints again from the same window without opening the report anew.
        QVERIFY(w->isVisible());
        QVERIFY(w->Command1->isEnabled());
        // Yes replaces it
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // The file at the invoice's path now holds the credit note's number, so Yes really wrote
        // over it.
        QVERIFY(test::readPdf(invoiceFile).all().contains(credit));
        setModalHandler(nullptr);
    }

    // The invoice prints itself from the window: it takes its number, asks nothing, and the window
    // closes. The invoice is the one the request names, whatever another window left in the session.
    void invoicePrintsItselfAndCloses() {
        test::ScriptedPrompter prompter;
        // A misleading value on purpose: the session points to invoice 3 while the request names
        // 2. A window that trusted the session would give the number to the wrong invoice.
        munkamenet().SzamlaErtek4 = 3;  // the collective invoice picker's hand-over
        auto* w = qobject_cast<Nyomtat*>(openReport(keyedRequest(kInvoiceCode, 2)));
        QVERIFY(w && w->shown());
        QTemporaryDir dir;
        w->printer()->setOutputFileName(dir.filePath(QStringLiteral("i.pdf")));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(prompter.requests().isEmpty());
        const QString number =
            munkamenet()
                .FoKapcsolat->scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = 2"))
                .toString();
        QVERIFY(!number.isEmpty());
        QVERIFY(test::readPdf(dir.filePath(QStringLiteral("i.pdf"))).all().contains(number));
        QVERIFY(!w->isVisible());
        QCOMPARE(munkamenet().SzamlaErtek2, -1555);  // the print's run, left in the session
        // Invoice 3 still has no number, so the value left in the session had no effect on the
        // print.
        QVERIFY(munkamenet()
                    .FoKapcsolat->scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = 3"))
                    .isNull());
    }

    // The holdings, no-commission and client contract windows are built from their field tables:
    // every field made and named as its row says, reached by Tab in the table's order, the
    // windows' own option buttons between the fields before and after them.
    void listWindowsBuiltFromTheirFieldTables() {
        // The tables are checked by themselves before a window is built, so a bad row is reported
        // as such and not as a problem of the window made from it. The helper returns its findings
        // as texts; an empty list means none.
        for (const FieldTable* t :
             {&holdingsWindowFields(), &noCommissionWindowFields(), &clientContractsWindowFields()}) {
            const QStringList table = test::fieldTableCheck(*t);
            QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        }
        frmAllListaParameterek_Uj holdings;
        JutalekNelkuliSzerzodesek noCommission;
        frmUgyfelSzerzodesei clientContracts;
        // The windows have different types, so each is paired with its own form and handled as a
        // plain QWidget. The tab order is taken from the table and compared with the one the
        // window really has.
        for (const auto& [w, form] :
             {std::pair<QWidget*, const FieldForm*>{&holdings, &holdings.mezok()},
              std::pair<QWidget*, const FieldForm*>{&noCommission, &noCommission.mezok()},
              std::pair<QWidget*, const FieldForm*>{&clientContracts, &clientContracts.mezok()}}) {
            const QStringList problems = test::windowFieldProblems(w, *form);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
            const QList<QWidget*> order = test::controlsInTableOrder(*form);
            QCOMPARE(test::inFocusOrder(w, order), order);
        }
        // The table check covers only the fields made from rows. The option buttons are placed by
        // the window itself, so their position between the neighbouring fields is checked here.
        QList<QWidget*> order = {holdings.chkCsakElo};
        for (QRadioButton* b : holdings.optEgyszerid) order << b;
        order << holdings.JutListNyom;
        QCOMPARE(test::inFocusOrder(&holdings, order), order);
        QCOMPARE(holdings.ranges.size(), 8);
        QCOMPARE(holdings.ranges[7].check->text(), QStringLiteral("Évforduló:"));
        QCOMPARE(holdings.ranges[7].toLabel->text(), QStringLiteral("-ig"));
        order = {clientContracts.Text2};
        for (QRadioButton* b : clientContracts.RDatra) order << b;
        order << clientContracts.Torolt;
        QCOMPARE(test::inFocusOrder(&clientContracts, order), order);
        QCOMPARE(clientContracts.Label1->objectName(), QStringLiteral("Label1"));
        // Choosing an option changes the caption of the date field, so Label1 must be the label
        // made from the table, still reachable through the window's member.
        clientContracts.RDatra[2]->setChecked(true);
        QCOMPARE(clientContracts.Label1->text(), QStringLiteral("Lízing lejárata:"));
        QCOMPARE(noCommission.txtNapok2->text(), QStringLiteral("400"));
    }

    void holdingsWindowDefaultsAndRanges() {
        // With the clock fixed at 5 August 2014 a range starts on the first day of that year and
        // ends on the fixed day: 2014.01.01 to 2014.08.05.
        clock::Fixed morning(QDateTime(QDate(2014, 8, 5), QTime(10, 0)));
        frmAllListaParameterek_Uj w;
        w.show();
        for (const auto& r : w.ranges) {
            QCOMPARE(r.from->text(), QStringLiteral("2014.01.01"));
            QCOMPARE(r.to->text(), QStringLiteral("2014.08.05"));
            QVERIFY(!r.check->isChecked());
            // Means something only because w is shown: children of a window that is not shown are
            // never visible, whatever the check box says.
            QVERIFY(!r.from->isVisible());
        }
        {
            // On 1 January the start of the year and today are the same day, so both ends must
            // read 2015.01.01 and the start may not slip into the year before.
            clock::Fixed newYear(QDateTime(QDate(2015, 1, 1), QTime(8, 0)));
            frmAllListaParameterek_Uj first;
            for (const auto& r : first.ranges) {
                QCOMPARE(r.from->text(), QStringLiteral("2015.01.01"));
                QCOMPARE(r.to->text(), QStringLiteral("2015.01.01"));
            }
        }
        QCOMPARE(w.BiztositoCB->currentIndex(), -1);
        QCOMPARE(w.BiztositoCB->count(), 1);
        QVERIFY(!w.chkEvfordEvvel->isVisible());
        auto* rec = w.findChild<QCheckBox*>(QStringLiteral("chkRogzitesDatuma"));
        rec->setChecked(true);
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("txtRogzDatTol"))->isVisible());
        w.findChild<QLineEdit*>(QStringLiteral("txtRogzDatTol"))->setText(QStringLiteral("2014.01.01"));
        rec->setChecked(false);
        rec->setChecked(true);
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtRogzDatTol"))->text(),
                 QStringLiteral("2014.01.01"));
        // Ticking chkTorlesDatuma must both hide chkCsakElo and untick it, or a condition the user
        // can no longer see would still go into the request. Unticking brings the box back.
        w.chkCsakElo->setChecked(true);
        w.findChild<QCheckBox*>(QStringLiteral("chkTorlesDatuma"))->setChecked(true);
        QVERIFY(!w.chkCsakElo->isVisible());
        QVERIFY(!w.chkCsakElo->isChecked());
        w.findChild<QCheckBox*>(QStringLiteral("chkTorlesDatuma"))->setChecked(false);
        QVERIFY(w.chkCsakElo->isVisible());
        const ReportRequest r = w.request();
        QCOMPARE(r.check(QStringLiteral("chkRogzitesDatuma")), 1);
        // Nothing chosen in a list is sent as -1, whereas an option group gives the index of its
        // checked button, here 0 for the first.
        QCOMPARE(r.choice(QStringLiteral("ÜK1")), -1);
        QCOMPARE(r.choice(QStringLiteral("optEgyszerid")), 0);
        // the Daroder export needs an agent
        test::ScriptedPrompter prompter;
        QTest::mouseClick(w.cmbDaroderExport, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("Először válassz ki egy üzletkötőt!!!"));
    }

    void holdingsWindowKeepsToOwnData() {
        // The window takes its limits from the session while it is built, so the value is set
        // first. With 100 the agent list holds that agent selected and locked.
        munkamenet().CsakSajatAdat = 100;
        frmAllListaParameterek_Uj own;
        QCOMPARE(own.UK1->listIndex(), 0);
        QCOMPARE(own.UK1->value().toInt(), 100);
        QVERIFY(!own.UK1->isEnabled());
        // isHidden() and not isVisible(), since the window is never shown and isVisible() would be
        // false in both cases.
        QVERIFY(own.imgListaPDFbe->isHidden());
        munkamenet().CsakSajatAdat = 0;
        // SajatUkKod only preselects the agent: the list stays enabled, so another can be picked,
        // and the PDF button is there.
        munkamenet().SajatUkKod = 200;
        frmAllListaParameterek_Uj above;
        QCOMPARE(above.UK1->value().toInt(), 200);
        QVERIFY(above.UK1->isEnabled());
        QVERIFY(!above.imgListaPDFbe->isHidden());
    }

    void noCommissionWindow() {
        test::ScriptedPrompter prompter;
        JutalekNelkuliSzerzodesek w;
        const QDate t = QDate::currentDate();
        // The default period runs from 400 to 60 days before today. If today were 5 August 2014,
        // it would be 1 July 2013 to 6 June 2014.
        QCOMPARE(w.lblDatum2->text(),
                 QStringLiteral("Időszak: %1 - %2")
                     .arg(legacy::shortDateText(t.addDays(-400)), legacy::shortDateText(t.addDays(-60))));
        // Swapped on purpose: a period from 60 days ago back to 400 days ago would end before it
        // starts, so it is refused.
        w.txtNapok1->setText(QStringLiteral("400"));
        w.txtNapok2->setText(QStringLiteral("60"));
        QTest::mouseClick(w.cmdListaKeszites, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("Nem jól vannak megadva az időszakok!"));
        w.txtNapok1->setText(QStringLiteral("90 nap"));
        w.txtNapok2->setText(QStringLiteral("szó"));
        QTest::mouseClick(w.cmdListaKeszitesExcelbe, Qt::LeftButton);
        // One message for each refused click, so the Excel button checks the input as the list
        // button does.
        QCOMPARE(prompter.requests().size(), 2);
        QString opened;
        // Receives the path of the finished file in place of opening it, so no spreadsheet program
        // starts. It writes to a local, hence the reset right after the click.
        setListaFajlMegnyito([&](const QString& p) { opened = p; });
        w.txtNapok1->setText(QStringLiteral("60"));
        w.txtNapok2->setText(QStringLiteral("400"));
        QTest::mouseClick(w.cmdListaKeszitesExcelbe, Qt::LeftButton);
        setListaFajlMegnyito(nullptr);
        QVERIFY(opened.contains(QStringLiteral("Jutalék nélküli szerződések")) &&
                opened.endsWith(QStringLiteral(".xls")));
    }

    void clientContractsWindow() {
        test::ScriptedPrompter prompter;
        frmUgyfelSzerzodesei w;
        QCOMPARE(w.Text1->text(), QStringLiteral("2000.01.01"));
        QCOMPARE(w.Label1->text(), QStringLiteral("Szerződés kezdete:"));
        w.RDatra[1]->setChecked(true);
        QCOMPARE(w.Label1->text(), QStringLiteral("Rögzítés dátuma:"));
        w.Torolt->setChecked(true);
        w.chkExcelbe->setChecked(true);
        // The client is checked before the list is made, also when it is meant for Excel.
        QTest::mouseClick(w.JutListNyom, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("Először ki kell választani az ügyfelet!"));
        // A row put in by hand in place of a search. The 1000 in its fifth column is the value
        // that request() later gives for the client.
        w.Szerzodo->addRow({QStringLiteral("Szabó Ágnes"), {}, {}, {}, 1000, {}, {}});
        w.Szerzodo->setListIndex(0);
        QCOMPARE(w.Text3->text(), w.Szerzodo->text());
        QCOMPARE(w.request().value(QStringLiteral("Szerződő")).toInt(), 1000);
        w.RDatra[0]->setChecked(true);
        QString opened;
        setListaFajlMegnyito([&](const QString& p) { opened = p; });
        QTest::mouseClick(w.JutListNyom, Qt::LeftButton);
        setListaFajlMegnyito(nullptr);
        QVERIFY(opened.contains(QStringLiteral("KelvoraAdatok")));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
