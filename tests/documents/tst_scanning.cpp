// Scanning through SANE's test backend: single pages and multi-page runs into the store, with the
// stop button, failures of the device and the prompts of the handling modes.
#include "common/rules/documentnames.h"
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "db/paths.h"
#include "documents/documentsregistration.h"
#include "documents/scanning/multipagerun.h"
#include "documents/scanning/multipagewindow.h"
#include "documents/scanning/policyholderline.h"
#include "documents/scanning/sanescanner.h"
#include "documents/scanning/scanfields.h"
#include "documents/scanning/scanwindow.h"
#include "documents/scanning/singlepagescan.h"
#include "documentsfixture.h"
#include "fieldtablecheck.h"
#include "quickexit.h"
#include "saneconfig.h"
#include "scriptedprompter.h"
#include "services/servicesschema.h"
#include "testdb.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace tst_scanning {

using namespace kelvora;
using namespace kelvora::documents;

namespace {
// Creates an empty file together with its missing folders, or empties a file already there. The
// QVERIFY leaves only this helper: a failure is recorded, but the calling test carries on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

QString storeFile(const QString& relative) {
    return docstore::storeRoot() + QLatin1Char('/') + relative;
}

// The format is asked for first, while the reader still stands at the start of the file. A missing
// or broken file gives an empty format and a null image of width 0, so the answer is simply false.
// The exact size also catches a page that was cropped or scaled on its way into the store.
bool isJpeg(const QString& path) {
    QImageReader r(path);
    const QByteArray format = r.format();
    const QImage page = r.read();
    return format == "jpeg" && page.width() == 157 && page.height() == 196;
}

// The condition goes into the SQL as it stands, so callers write complete literals. The default is
// true for each row and counts the whole table.
int rows(const QString& where = QStringLiteral("1 = 1")) {
    return munkamenet().fo().scalar(QStringLiteral("SELECT COUNT(*) FROM D_IKTAT WHERE ") + where).toInt();
}

// What the test backend does to each opened device.
struct DeviceBehaviour {
    bool slow = false;
    // "Default" lets reads succeed; a name such as SANE_STATUS_JAMMED makes them end with that
    // status.
    QString status = QStringLiteral("Default");
};
// Read by the preparation callback when a device is opened, so a test sets it before its scan
// starts. init() puts the defaults back, which keeps one test's slow or jammed device out of the
// next.
DeviceBehaviour behaviour;

// A page source that counts what the run asked of it, around SANE.
class CountingSource final : public PageSource {
  public:
    explicit CountingSource(SaneScanner& s) : real_(s) {}
    bool available() override {
        // Counted before the call is passed on, so a refusal counts as a question too.
        ++availability;
        return real_.available();
    }
    bool chooseDevice() override {
        ++choices;
        return real_.chooseDevice();
    }
    bool takePage(const QString& path) override {
        // Noted before the page is taken, so an empty list proves that the run never got as far as
        // asking for one, even unsuccessfully.
        events << QStringLiteral("page");
        return real_.takePage(path);
    }
    int availability = 0;
    int choices = 0;
    QStringList events;

  private:
    SanePageSource real_;
};
}  // namespace

class TestScanning : public QObject {
    Q_OBJECT
  private slots:
    // A global data table: Qt Test repeats the tests below for each of its rows, and init() and
    // cleanup() run around every repetition.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::useSaneTestBackend();
        test::freshDataFolder();
        test::registerDocumentModules();
        // The callback captures nothing and looks at the global behaviour each time it is called,
        // so one registration here serves all the tests.
        setScannerPreparation([](SaneScanner& s) {
            // Both switches are written on every opening, also when off, so no slowness is left
            // from an earlier use of the device.
            QVERIFY(s.setOption(QStringLiteral("read-delay"), behaviour.slow));
            QVERIFY(s.setOption(QStringLiteral("read-limit"), behaviour.slow));
            // The test backend keeps these two options inactive until their switches are on, so
            // they come after the switches and only for a slow device. The delay is in
            // microseconds: a tenth of a second for each read of at most 1000 bytes, long enough
            // for timers to fire in the middle of a page.
            if (behaviour.slow) {
                QVERIFY(s.setOption(QStringLiteral("read-delay-duration"), 100000));
                QVERIFY(s.setOption(QStringLiteral("read-limit-size"), 1000));
            }
            QVERIFY(s.setOption(QStringLiteral("read-return-value"), behaviour.status));
        });
        // Nobody sits at the test to close a dialog, so those that reach this handler are accepted
        // at once.
        setModalHandler([](QDialog& d) { d.accept(); });
    }
    // The session is cleared before it is filled, since clearing it afterwards would drop the new
    // connection and the storage setting. The new data folder matters as much as the new database:
    // page numbers come from the files already in the store, and leftovers would shift the
    // expected names.
    void init() {
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        munkamenet().DokTarolas = 1;
        test::freshDataFolder();
        QVERIFY(QDir().mkpath(docstore::storeRoot()));
        behaviour = {};
    }
    void cleanup() { resetMunkamenet(); }

    void devicesAreTheTestBackendsOnly();
    void singlePageNamesAndRegisters();
    void singlePageRefusals();
    void stopEndsAScan();
    void windowsBuiltFromTheirFieldTables();
    void deviceFailureLeavesNoPage();
    void failedAcquisitionMessage_data();
    void failedAcquisitionMessage();
    void multiPageModes_data();
    void multiPageModes();
    void multiPageBadModeAndPresets();
    void policyholderLines_data();
    void policyholderLines();
};

void TestScanning::devicesAreTheTestBackendsOnly() {
    const auto devices = scannerDevices();
    // Without this check an empty device list would pass, as the loop below would have nothing to
    // look at.
    QVERIFY(!devices.isEmpty());
    for (const auto& d : devices) QVERIFY2(d.name.startsWith(QStringLiteral("test:")), qPrintable(d.name));
}

// Works through the file name as well as the register. Contract 12345 with type 3 gives
// 2003001234501: main type 2, type 003, number 0012345, page 01. The folder 0012 is the first four
// digits of the padded number. The steps build on one another, because the same scan object and
// store are used to the end.
void TestScanning::singlePageNamesAndRegisters() {
    test::ScriptedPrompter prompts;
    SinglePageScan scan;
    scan.registersPages = true;
    scan.contract = 12345;
    scan.computeTarget();
    QVERIFY(!scan.scanEnabled);  // no type yet
    scan.typeCode = 3;
    // The target and the switch for the button are worked out only on this call, so it is repeated
    // after a field changes.
    scan.computeTarget();
    QCOMPARE(scan.target, storeFile(QStringLiteral("0012/2003001234501.jpg")));
    QVERIFY(scan.scanEnabled);
    SaneScanner scanner;
    QCOMPARE(scan.scan(scanner, munkamenet().fo()), storeFile(QStringLiteral("0012/2003001234501.jpg")));
    QVERIFY(isJpeg(scan.target));
    QCOMPARE(
        rows(QStringLiteral("SZERZ = 12345 AND UGYFELKOD = 0 AND TIPUS = 3 AND OLDAL = 1 AND DTIPUS = 2")),
        1);
    // The register holds the folder with its closing slash, not the full path of the page.
    QCOMPARE(munkamenet().fo().scalar(QStringLiteral("SELECT ELERESI_UT FROM D_IKTAT")).toString(),
             storeFile(QStringLiteral("0012/")));
    // No computeTarget() stands between the two scans: the scan itself has to notice that page 01
    // exists and move on to 02.
    QCOMPARE(scan.scan(scanner, munkamenet().fo()), storeFile(QStringLiteral("0012/2003001234502.jpg")));
    // after a ".tif" page 01 the scan takes page 02; with the switch off no row is written
    touch(storeFile(QStringLiteral("0012/2004001234501.tif")));
    scan.registersPages = false;  // the switch as the window hands it in, whatever the session holds
    scan.typeCode = 4;
    scan.computeTarget();
    QCOMPARE(scan.scan(scanner, munkamenet().fo()), storeFile(QStringLiteral("0012/2004001234502.jpg")));
    QVERIFY(isJpeg(scan.target));
    // Still the two rows of type 3, so the page of type 4 was stored without being registered.
    QCOMPARE(rows(), 2);
    QVERIFY(prompts.requests().isEmpty());
    // a client document
    scan.registersPages = true;
    scan.mainType = 1;
    scan.client = 77;
    scan.computeTarget();
    // Client 77 with type 4 gives main type 1, type 004, number 0000077, page 01, in folder 0000.
    // The contract is still set on the object, yet the row below carries SZERZ = 0: only the
    // number belonging to the main type is registered.
    QCOMPARE(scan.scan(scanner, munkamenet().fo()), storeFile(QStringLiteral("0000/1004000007701.jpg")));
    QCOMPARE(rows(QStringLiteral("SZERZ = 0 AND UGYFELKOD = 77 AND DTIPUS = 1")), 1);
}

// Goes through the cases in which a scan must not start, in an order where each leaves the state
// the next one needs. No page is ever read, so the register stays empty to the end.
void TestScanning::singlePageRefusals() {
    test::ScriptedPrompter prompts;
    SinglePageScan scan;
    scan.contract = 12345;
    scan.typeCode = 3;
    for (int n = 1; n <= 99; ++n)
        touch(storeFile(QStringLiteral("0012/20030012345%1.jpg").arg(n, 2, 10, QLatin1Char('0'))));
    scan.computeTarget();
    // Pages 01 to 99 are taken, so the next number has three digits and no longer fits the
    // two-digit page part. The name is still formed, but the button is switched off.
    QCOMPARE(QFileInfo(scan.target).fileName(), QStringLiteral("20030012345100.jpg"));
    QVERIFY(!scan.scanEnabled);
    // client mode without a client: the message, the folder cleared, the button as it was
    scan.typeCode = 4;
    scan.computeTarget();
    QVERIFY(scan.scanEnabled);
    scan.mainType = 1;
    SaneScanner scanner;
    // The main type was changed without a new computeTarget(), so the folder of the contract is
    // still there and the scan gets as far as asking for a client. An empty path is the sign of a
    // refusal.
    QVERIFY(scan.scan(scanner, munkamenet().fo()).isEmpty());
    QCOMPARE(prompts.lastText(), QStringLiteral("Ügyfél nincs kiválasztva!"));
    scan.computeTarget();
    QVERIFY(scan.folder.isEmpty());
    QVERIFY(scan.scanEnabled);
    // Now the folder is empty, and the same missing client ends in an exception instead of the
    // message: the folder is looked at before the client. The step stays 0, and the text for
    // unexpected errors quotes it.
    QVERIFY_THROWS_EXCEPTION(Error, scan.scan(scanner, munkamenet().fo()));
    QCOMPARE(scan.step(), 0);
    QCOMPARE(unexpectedScanErrorText(scan.step()), QStringLiteral("UnExpected Error Occured. (0)"));
    scan.mainType = 2;
    scan.contract = QVariant();
    // Filled in by hand, since with an empty folder the scan would throw before it reached the
    // question of the contract.
    scan.folder = storeFile(QStringLiteral("0012"));
    QVERIFY(scan.scan(scanner, munkamenet().fo()).isEmpty());
    QCOMPARE(prompts.lastText(), QStringLiteral("Kötvényszám nincs kiválasztva!"));
    QCOMPARE(rows(), 0);
}

// Both scanning windows are built from their field tables and the source's option group: every
// field made, named and tagged inside the window, the source's options as elements 1 and 2 of
// their array, and Tab going from the options through the fields to the commands.
void TestScanning::windowsBuiltFromTheirFieldTables() {
    for (const FieldTable* t : {&scanWindowFields(), &multiPageWindowFields()}) {
        const QStringList table = test::fieldTableCheck(*t);
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
    }
    frmScan one;
    QStringList window = test::windowFieldProblems(&one, one.mezok());
    QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
    // The two option buttons belong to the source's group and not to the field table, so they are
    // put in front of the table's controls by hand.
    QList<QWidget*> order = {one.optClient, one.optContract};
    order << test::controlsInTableOrder(one.mezok());
    QCOMPARE(test::inFocusOrder(&one, order), order);
    QCOMPARE(one.optContract->objectName(), QStringLiteral("optDokumentumFoTipus"));
    // Both options share one object name as members of an array, and the index property tells them
    // apart.
    QCOMPARE(one.optContract->property("index").toInt(), 2);
    QVERIFY(one.optContract->isChecked());
    QCOMPARE(one.fraDokumetumFoTipus->title(), QStringLiteral("A dokumentum forrása"));
    QCOMPARE(one.lblKtvSzam->objectName(), QStringLiteral("lblKtvSzam"));
    QVERIFY(one.Text1->isReadOnly());

    frmScanTobbOldal more;
    window = test::windowFieldProblems(&more, more.mezok());
    QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
    // The document rows are arrays outside the field table. The first type box and the last page
    // count stand for both ends of them, so the whole block must come after the options and before
    // the table's controls.
    order = {more.optClient, more.optContract, more.cmbDokumentumTipus.first(), more.Oldalak.last()};
    order << test::controlsInTableOrder(more.mezok());
    QCOMPARE(test::inFocusOrder(&more, order), order);
    QCOMPARE(more.optClient->property("index").toInt(), 1);
    QCOMPARE(more.Command3->text(), QStringLiteral("Kép "));
}

// Drives the real window: Command1 starts the scan and Command2 stops it. The click on Command1
// returns only when the scan is over, so the stop can work only if the scan lets events through
// while it reads.
void TestScanning::stopEndsAScan() {
    behaviour.slow = true;
    test::ScriptedPrompter prompts;
    frmScan w;
    w.show();
    w.cmbKtvSzam->addRow({QStringLiteral("KTV-1"), 12345});
    w.cmbKtvSzam->setListIndex(0);
    munkamenet().fo().execute(
        QStringLiteral("INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras) VALUES (2, 3, 'Kötvény')"));
    // The contract option is already checked when the window opens, so checking it alone would
    // change nothing. Going over to the client and back makes a real change, and the type inserted
    // above gets into the list.
    w.optClient->setChecked(true);
    w.optContract->setChecked(true);  // reloads the types
    w.cmbDokumentumTipus->setCurrentIndex(0);
    QVERIFY(w.Command1->isEnabled());
    QElapsedTimer t;
    t.start();
    // Both timers are set before the scan starts, because the click below does not return until it
    // has ended. The second start comes at 100 ms and the stop at 150 ms, both while the slow page
    // is being read.
    QTimer::singleShot(150, w.Command2, &QPushButton::click);
    // a second start while the page is read does nothing
    QTimer::singleShot(100, w.Command1, &QPushButton::click);
    w.Command1->click();
    // The limit only catches a scan that hangs. That the stop took effect is shown by the missing
    // page 01, and page 02 is looked for in case the second start made a scan of its own.
    QVERIFY(t.elapsed() < 20000);
    QVERIFY(!QFileInfo::exists(storeFile(QStringLiteral("0012/2003001234501.jpg"))));
    QVERIFY(!QFileInfo::exists(storeFile(QStringLiteral("0012/2003001234502.jpg"))));
    QCOMPARE(rows(), 0);
    // A stop by the user is no error, so nothing is reported.
    QVERIFY2(prompts.requests().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
}

void TestScanning::deviceFailureLeavesNoPage() {
    behaviour.status = QStringLiteral("SANE_STATUS_JAMMED");
    test::ScriptedPrompter prompts;
    SinglePageScan scan;
    scan.contract = 12345;
    scan.typeCode = 3;
    scan.computeTarget();
    SaneScanner scanner;
    // The single scan passes the device's error on to its caller. Its step stays where the failure
    // happened, at 20, unlike the refusals that come before any step and leave 0.
    QVERIFY_THROWS_EXCEPTION(ScanError, scan.scan(scanner, munkamenet().fo()));
    QCOMPARE(scan.step(), 20);
    QVERIFY(!QFileInfo::exists(storeFile(QStringLiteral("0012/2003001234501.jpg"))));
    QCOMPARE(rows(), 0);

    // the multi-page run ends with its message and registers nothing
    MultiPageRun run;
    run.mode = 2;
    run.contract = 12345;
    run.rows[0] = {3, QStringLiteral("2")};
    // The same scanner is used again after its failure, so the failed page must not have left it
    // unusable.
    SanePageSource source(scanner);
    // Unlike the single scan, the run catches the error, shows it and returns false. The path of
    // the page it was working on stands in the parentheses of the message.
    QVERIFY(!run.run(source));
    QVERIFY(prompts.lastText().startsWith(QStringLiteral("UnExpected Error Occured. (%1) [")
                                              .arg(storeFile(QStringLiteral("0012/2003001234501.jpg")))));
    QCOMPARE(prompts.requests().last().title, QStringLiteral("Error!"));
    QVERIFY(run.written.isEmpty());
    QCOMPARE(rows(), 0);
    QCOMPARE(run.rows[0].typeCode, QVariant(3));  // the row not yet reset stays
}

void TestScanning::failedAcquisitionMessage_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("message");
    const QString page = storeFile(QStringLiteral("0012/2003001234501.jpg"));
    const QString jammed = QStringLiteral("6");  // SANE's status of a jammed feeder
    // the workstation's scanner fails as an error of the run; the chosen scanner's acquisition
    // leaves its status where the path stood
    QTest::newRow("2") << 2 << page
                       << QStringLiteral("UnExpected Error Occured. (%1) [%2 - ").arg(page, jammed);
    // In modes 3 and 4 the status 6 stands in the parentheses, while the brackets hold error
    // number 0 and no text. The expected message is therefore complete, whereas mode 2 gives only
    // the beginning and leaves the error's own wording open.
    QTest::newRow("3") << 3 << jammed << QStringLiteral("UnExpected Error Occured. (%1) [0 - ]").arg(jammed);
    QTest::newRow("4") << 4 << jammed << QStringLiteral("UnExpected Error Occured. (%1) [0 - ]").arg(jammed);
}

void TestScanning::failedAcquisitionMessage() {
    QFETCH(int, mode);
    QFETCH(QString, text1);
    QFETCH(QString, message);
    behaviour.status = QStringLiteral("SANE_STATUS_JAMMED");
    test::ScriptedPrompter prompts;
    MultiPageRun run;
    run.mode = mode;
    run.contract = 12345;
    run.rows[0] = {3, QStringLiteral("2")};
    SaneScanner scanner;
    SanePageSource source(scanner);
    QVERIFY(!run.run(source));
    QVERIFY2(prompts.lastText().startsWith(message), qPrintable(prompts.lastText()));
    QCOMPARE(prompts.requests().last().title, QStringLiteral("Error!"));
    QCOMPARE(run.text1, text1);
    QVERIFY(run.written.isEmpty());
    QVERIFY(!QFileInfo::exists(storeFile(QStringLiteral("0012/2003001234501.jpg"))));
    QCOMPARE(rows(), 0);
}

// Modes 1 and 2 register the five pages and never ask for a device; modes 3 and 4 ask for one once
// and register nothing.
void TestScanning::multiPageModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("registered");
    QTest::addColumn<int>("choices");
    QTest::addColumn<int>("sheetPrompts");
    QTest::newRow("1") << 1 << 5 << 0 << 0;
    QTest::newRow("2") << 2 << 5 << 0 << 0;
    QTest::newRow("3") << 3 << 0 << 1 << 0;
    // Mode 4 asks for a change of sheet between pages, not before the first: five pages give four
    // prompts.
    QTest::newRow("4") << 4 << 0 << 1 << 4;
}

// Runs one set of rows in all four modes: the same files must come out, and only the registering,
// the choice of device and the prompts may differ.
void TestScanning::multiPageModes() {
    QFETCH(int, mode);
    QFETCH(int, registered);
    QFETCH(int, choices);
    QFETCH(int, sheetPrompts);
    test::ScriptedPrompter prompts;
    // A page 01 with another extension still takes the number, so the first new page of type 5 is
    // 02.
    touch(storeFile(QStringLiteral("0012/2005001234501.tif")));
    MultiPageRun run;
    run.mode = mode;
    run.contract = 12345;
    run.applyPresets();
    // Two pages, 02 and 03. The row with "1,6" has the same type and goes on with 04, so numbering
    // follows the store and not the row.
    run.rows[0] = {5, QStringLiteral("2")};
    run.rows[1] = {QVariant(), QStringLiteral("3")};  // no type: nothing scanned
    run.rows[2] = {5, QStringLiteral("1,6")};         // one page: the comma ends the number
    run.rows[3] = {6, QStringLiteral("0")};
    // Text that is no number counts as 0 pages and is passed over without a message.
    run.rows[4] = {7, QStringLiteral("abc")};
    run.rows[5] = {6, QStringLiteral("0.5")};  // a half goes to the even: none
    run.rows[6] = {6, QStringLiteral("1.5")};  // two
    SaneScanner scanner;
    CountingSource source(scanner);
    QVERIFY(run.run(source));
    const QStringList expected{storeFile("0012/2005001234502.jpg"), storeFile("0012/2005001234503.jpg"),
                               storeFile("0012/2005001234504.jpg"), storeFile("0012/2006001234501.jpg"),
                               storeFile("0012/2006001234502.jpg")};
    QCOMPARE(run.written, expected);
    for (const QString& p : expected) QVERIFY2(isJpeg(p), qPrintable(p));
    QCOMPARE(rows(), registered);
    QCOMPARE(source.choices, choices);
    // Only the modes below 3 ask whether the scanner is available, and they do so once for the
    // run, not for each page.
    QCOMPARE(source.availability, mode < 3 ? 1 : 0);
    QCOMPARE(prompts.texts().count(QStringLiteral("Kérem cserélje ki a lapot a szkennerben")), sheetPrompts);
    // The total equals the number of sheet prompts, so no other message was shown.
    QCOMPARE(prompts.requests().size(), sheetPrompts);
    QCOMPARE(run.text1, expected.last());
    for (const DocumentRow& r : run.rows) QVERIFY(!r.typeCode.isValid());  // every row reset
    QCOMPARE(run.rows[1].pages, QStringLiteral("3"));                      // page counts stay
}

void TestScanning::multiPageBadModeAndPresets() {
    test::ScriptedPrompter prompts;
    SaneScanner scanner;
    // One bad mode on each side of the good ones. Mode 0 lies below 3 and so still asks for
    // availability, while mode 5 does not; both end with the same message.
    for (int mode : {0, 5}) {
        prompts.clear();
        MultiPageRun run;
        run.mode = mode;
        run.contract = 12345;
        run.rows[1] = {3, QStringLiteral("1")};
        CountingSource source(scanner);
        QVERIFY(!run.run(source));
        QCOMPARE(prompts.lastText(), QStringLiteral("UnExpected Error Occured. (Hibás paraméter) [0 - ]"));
        QCOMPARE(source.availability, mode == 0 ? 1 : 0);
        QVERIFY(source.events.isEmpty());
        QVERIFY(run.written.isEmpty());
        // with no typed row the run ends normally
        run.rows[1].typeCode = QVariant();
        // The same bad mode passes when no row has a type: it is noticed only when a page is to be
        // taken, not at the start.
        QVERIFY(run.run(source));
    }
    prompts.clear();
    MultiPageRun none;
    none.mode = 1;
    CountingSource source(scanner);
    QVERIFY(!none.run(source));
    QCOMPARE(prompts.lastText(), QStringLiteral("Válasszon szerződést!"));

    // the brisel presets come back after a run
    MultiPageRun brisel;
    brisel.brisel = true;
    // Twenty different codes, 100 to 119, show which entry each preset took: row 0 gets the second
    // (101), row 1 the first (100) and row 2 the last (119).
    for (int i = 0; i < 20; ++i) brisel.typeList << 100 + i;
    brisel.applyPresets();
    brisel.mode = 3;
    brisel.contract = 5;
    // Zero pages in the typed rows let the run go through to its resetting of the rows without
    // scanning anything.
    brisel.rows[0].pages = QStringLiteral("0");
    brisel.rows[1].pages = QStringLiteral("0");
    brisel.rows[2].pages = QStringLiteral("0");
    brisel.rows[5] = {104, QStringLiteral("0")};
    QVERIFY(brisel.run(source));
    QCOMPARE(brisel.rows[0].typeCode, QVariant(101));
    QCOMPARE(brisel.rows[1].typeCode, QVariant(100));
    QCOMPARE(brisel.rows[2].typeCode, QVariant(119));
    // The "0" written above is replaced by the preset count. Row 5 has no preset, so both its type
    // and its page count are cleared.
    QCOMPARE(brisel.rows[1].pages, QStringLiteral("2"));
    QVERIFY(!brisel.rows[5].typeCode.isValid());
    QVERIFY(brisel.rows[5].pages.isEmpty());
}

void TestScanning::policyholderLines_data() {
    QTest::addColumn<QVariant>("contract");
    QTest::addColumn<QString>("line");
    QTest::newRow("postcode") << QVariant(1) << QStringLiteral("Kiss Anna 1111 Budapest, Fő utca 1");
    // A missing postcode is shown as 0, while a missing city or street leaves its place empty and
    // keeps the comma.
    QTest::newRow("postcode null") << QVariant(2) << QStringLiteral("Kiss Béla 0 Budapest, Kő utca 2");
    QTest::newRow("no city nor street") << QVariant(3) << QStringLiteral("Nagy Éva 2000 , ");
    QTest::newRow("no policyholder row") << QVariant(4) << QString();
    QTest::newRow("none chosen") << QVariant() << QString();
    // A variant of type int without a value is valid but null, so a check for validity alone would
    // not catch it as it does the row above.
    QTest::newRow("null chosen") << QVariant(QMetaType::fromType<int>()) << QString();
}

void TestScanning::policyholderLines() {
    QFETCH(QVariant, contract);
    QFETCH(QString, line);
    db::Connection& c = munkamenet().fo();
    c.execute(
        QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES "
                       "(11, 'Kiss Anna', '1111', 'Budapest', 'Fő utca 1'), "
                       "(12, 'Kiss Béla', NULL, 'Budapest', 'Kő utca 2'), "
                       "(13, 'Nagy Éva', '2000', NULL, NULL)"));
    // SZERZODO points to UGKOD of the client. Contract 4 names client 99, who was not inserted,
    // and so gives the case of a missing policyholder.
    c.execute(
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO) VALUES "
                       "(1, 'K1', 11), (2, 'K2', 12), (3, 'K3', 13), (4, 'K4', 99)"));
    QCOMPARE(policyholderLine(c, contract), line);
}

}  // namespace tst_scanning

KELVORA_QTEST_MAIN_QUICK_EXIT(tst_scanning::TestScanning)
#include "tst_scanning.moc"
