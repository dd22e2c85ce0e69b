// The contract window's documents page without a screen: the document list in both modes, the fax
// inbox, filing into the store and taking back, the bulk registration, the viewer's page state and
// view, printing pages and the document e-mail.
#include "common/procedures/documentstore.h"
#include "common/rules/documentnames.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/pageview.h"
#include "common/widgets/zoomstep.h"
#include "contracts/documents/documentjobs.h"
#include "contracts/documents/documentlist.h"
#include "contracts/documents/faxinbox.h"
#include "contracts/documents/filing.h"
#include "contracts/documents/mailmessage.h"
#include "contracts/documents/pageprint.h"
#include "contracts/documents/pagesetup.h"
#include "contracts/documents/pagestate.h"
#include "contracts/editor/printfax.h"
#include "contracts/editor/printfaxfields.h"
#include "db/claim.h"
#include "db/paths.h"
#include "fieldtablecheck.h"
#include "testdb.h"
#include "tifffixture.h"
#include "together.h"

#include "../documents/documentsfixture.h"
#include "mailreader.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <barrier>
#include <thread>

using namespace kelvora;
using kelvora::test::tiffBytes;
using namespace kelvora::contracts;

namespace {

// The default content "x" serves the tests that look only at names and places. Tests that open or
// print a file pass real bytes.
void writeFile(const QString& path, const QByteArray& data = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The page count matters here and the drawn text does not. Since the writer begins on an open
// page, pages - 1 calls of newPage are made, and the painter is ended so that the PDF is complete
// in the buffer before it is returned.
QByteArray pdfBytes(int pages) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    QPainter p(&w);
    for (int i = 0; i < pages; ++i) {
        if (i) w.newPage();
        p.drawText(100, 100, QStringLiteral("Oldal %1").arg(i + 1));
    }
    p.end();
    return buf.data();
}

// The default size is deliberately not square: after a quarter turn 40 by 20 reads 20 by 40, so a
// lost rotation shows in the size.
QByteArray jpegBytes(int w = 40, int h = 20) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return buf.data();
}

// Answers -1 for a file that does not load, which no expected page count can equal, so a broken or
// absent output fails the comparison and is not taken for an empty document.
int pdfPages(const QString& path) {
    QPdfDocument doc;
    return doc.load(path) == QPdfDocument::Error::None ? doc.pageCount() : -1;
}

// The widths in pixels of the pictures a PDF file holds (their dictionaries are plain text).
QList<int> pdfImageWidths(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty list, which the caller's check on the number of pictures
    // then turns into a failure.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = f.readAll();
    static const QRegularExpression width(QStringLiteral("/Subtype /Image\\s*/Width (\\d+)"));
    QList<int> out;
    for (auto it = width.globalMatch(QString::fromLatin1(data)); it.hasNext();)
        out << it.next().captured(1).toInt();
    return out;
}

}  // namespace

// Each test gets its own database and data folder from init, with the contract 1234 of client 77
// and two document types. The numbers in the expected file names and rows come from these records.
class TestContractDocuments : public QObject {
    Q_OBJECT
    std::unique_ptr<db::Connection> db_;
    int count(const QString& sql) { return db_->scalar(sql).toInt(); }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerDocumentModules();
    }
    // Runs before every test and every data row. The session is reset before the database is
    // opened and the records are put in last, so nothing a former test set, such as the zoom,
    // reaches the next one.
    void init() {
        // the viewer, the printing of pages and the e-mail read no database: one backend
        static const QStringList adatbazisNelkul{
            QStringLiteral("viewerPageStateAndZoom"),  QStringLiteral("viewerZoomSteps"),
            QStringLiteral("viewOpensPagesAndPdf"),    QStringLiteral("viewerFuzz"),
            QStringLiteral("printFieldNumbers"),       QStringLiteral("printingPagesToPdf"),
            QStringLiteral("printWindowCopies"),       QStringLiteral("mailDraftAndSending"),
            QStringLiteral("draftReadByAStrictReader")};
        // The match is by function name. A test in the list that is renamed must be renamed there
        // as well, or it will run on both backends again.
        if (test::currentBackend() == QLatin1String("postgresql") &&
            adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction())))
            QSKIP("no database needed");
        resetMunkamenet();
        db_ = test::openFresh();
        test::freshDataFolder();
        // The two types cover both kinds of owner: main type 2 belongs to contracts and main type
        // 1 to clients. Combined with their codes they are 2025 and 1005, the first four digits of
        // the stored names.
        db_->execute(
            "INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras, Aktiv) VALUES (2, 25, 'Ajánlat', 1), "
            "(1, 5, 'Személyi igazolvány', 1)");
        db_->execute("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (77, 'Ács Ádám')");
        db_->execute(
            "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO) VALUES (1234, 'K-1234', 77)");
    }
    // The connection is closed before the session is reset, and the next init opens a fresh one.
    void cleanup() {
        db_.reset();
        resetMunkamenet();
    }

    void filingNames_data();
    void filingNames();
    void filingMovesRegistersAndLogs();
    void filedNameKeepsTheFaxsEnding_data();
    void filedNameKeepsTheFaxsEnding();
    void filingRefusalsChangeNothing();
    void faultBeforeCommitPutsTheFaxBack();
    void twoWorkstationsFileIntoANewFolder();
    void takeBackAndBulkRegistration();
    void bulkRegistrationKeepsCommittedBatches();
    void bulkRegistrationFromTwoWorkstations();
    void bulkRegistrationFindsOwnersByTheirFolders();
    void documentListBothModes();
    void documentPagesBothModes_data();
    void documentPagesBothModes();
    void faxInbox();
    void pageSwitches_data();
    void pageSwitches();
    void typeChoicesAndUsers();
    void faxFolderFromTheSetting_data();
    void faxFolderFromTheSetting();
    void newFaxNames_data();
    void newFaxNames();
    void viewerPageStateAndZoom();
    void viewerZoomSteps_data();
    void viewerZoomSteps();
    void viewOpensPagesAndPdf();
    void viewerFuzz();
    void printingPagesToPdf();
    void printWindowBuiltFromItsFieldTable();
    void printFieldNumbers_data();
    void printFieldNumbers();
    void printWindowCopies_data();
    void printWindowCopies();
    void mailDraftAndSending();
    void draftReadByAStrictReader();
};

// The stem is the four-digit type followed by the owner in seven digits. A bare 25 is taken as a
// contract type and becomes 2025, so the first two rows agree. 1005 goes under client 77 as
// 0000077, but for BRISEL it turns into 2005 and goes under contract 1234.
void TestContractDocuments::filingNames_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("ceg");
    QTest::addColumn<QString>("stem");
    QTest::newRow("25 contract") << 25 << ""
                                 << "20250001234";
    QTest::newRow("2025 contract") << 2025 << ""
                                   << "20250001234";
    QTest::newRow("1005 client") << 1005 << ""
                                 << "10050000077";
    QTest::newRow("1005 brisel contract") << 1005 << "BRISEL"
                                          << "20050001234";
}

void TestContractDocuments::filingNames() {
    QFETCH(int, type);
    QFETCH(QString, ceg);
    QFETCH(QString, stem);
    const FilingName n = filingName(type, 1234, 77, ceg);
    QCOMPARE(n.stem(), stem);
}

// Three filings share one store, so the page numbers run on: the first takes page 02 and the
// recorded fax page 03. The client's document has a different stem and starts at 01.
void TestContractDocuments::filingMovesRegistersAndLogs() {
    docstore::ensureStoreRoot();
    const QString fax = dataPath("fax/a.pdf");
    writeFile(fax, pdfBytes(1));
    // a page already taken as .jpg, one being filed by another workstation as .tif
    writeFile(docstore::bucketFolder(1234) + "/2025000123401.jpg");
    FilingRequest r;
    r.source = fax;
    r.combinedType = 2025;
    r.typeText = "Ajánlat";
    r.contractKey = 1234;
    r.clientCode = 77;
    r.registerRow = true;
    r.uploadLog = true;
    r.uploadBase = "https://dok.example/up/";
    const QString target = fileDocument(*db_, r);
    // Page 01 is taken by a .jpg and the fax is a .pdf, yet the fax gets 02: a page number counts
    // as used whatever the ending of the file that holds it.
    QCOMPARE(QFileInfo(target).fileName(), QString("2025000123402.pdf"));
    QVERIFY(!QFileInfo::exists(fax));
    QCOMPARE(pdfPages(target), 1);
    // The combined type is split in the register: 2025 is stored as DTIPUS 2 and TIPUS 25. A
    // contract's document carries 0 as its client, and the client's document further down carries
    // 0 as its contract.
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT WHERE SZERZ = 1234 AND UGYFELKOD = 0 AND OLDAL = 2 "
                   "AND TIPUS = 25 AND DTIPUS = 2"),
             1);
    QCOMPARE(db_->scalar("SELECT new_file_url FROM kelvora_feltolt").toString(),
             QString("https://dok.example/up/0001/2025000123402.pdf"));
    QCOMPARE(db_->scalar("SELECT szerzszam FROM kelvora_feltolt").toInt(), 1234);
    QCOMPARE(db_->scalar("SELECT file_alias FROM kelvora_feltolt").toString(), QString("Ajánlat"));

    // a copy keeps the fax; a client document is registered under the client
    const QString fax2 = dataPath("fax/b.jpg");
    writeFile(fax2, jpegBytes());
    // The request is reused, so registerRow is still on while the upload log is switched off. The
    // register therefore grows to two rows and the log keeps its single one.
    r.source = fax2;
    r.combinedType = 1005;
    r.mode = FilingMode::Copy;
    r.uploadLog = false;
    const QString clientDoc = fileDocument(*db_, r);
    QCOMPARE(QFileInfo(clientDoc).fileName(), QString("1005000007701.jpg"));
    QVERIFY(QFileInfo::exists(fax2));
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT WHERE SZERZ = 0 AND UGYFELKOD = 77"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM kelvora_feltolt"), 1);

    // a contract recorded from a fax files it as type 2025, unregistered
    const QString fax3 = dataPath("fax/c.pdf");
    writeFile(fax3, pdfBytes(1));
    QCOMPARE(QFileInfo(fileRecordedFax(fax3, 1234, QString())).fileName(), QString("2025000123403.pdf"));
    // Still the two rows of the filings above: fileRecordedFax takes no connection and adds
    // nothing to the register.
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT"), 2);
}

void TestContractDocuments::filedNameKeepsTheFaxsEnding_data() {
    QTest::addColumn<QString>("fax");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<QString>("stored");
    QTest::newRow("capitals") << "F1.PDF" << false << "2025000123401.PDF";
    QTest::newRow("mixed") << "lap.Tif" << false << "2025000123401.Tif";
    QTest::newRow("small") << "b.jpg" << false << "2025000123401.jpg";
    QTest::newRow("recorded from the fax") << "AJANLAT.PDF" << true << "2025000123401.PDF";
}

// The ending goes into the store exactly as the fax had it, capitals included, and the register
// holds the same spelling. That matters where file names differ by letter case.
void TestContractDocuments::filedNameKeepsTheFaxsEnding() {
    QFETCH(QString, fax);
    QFETCH(bool, recorded);
    QFETCH(QString, stored);
    docstore::ensureStoreRoot();
    const QString source = dataPath("fax/" + fax);
    writeFile(source, "x");
    FilingRequest r;
    r.source = source;
    r.combinedType = 2025;
    r.contractKey = 1234;
    r.registerRow = true;
    const QString target = recorded ? fileRecordedFax(source, 1234, QString()) : fileDocument(*db_, r);
    QCOMPARE(QFileInfo(target).fileName(), stored);
    QVERIFY(QFileInfo::exists(target));
    // Only fileDocument was asked to register, so for the recorded fax there is no row to compare.
    if (!recorded) QCOMPARE(db_->scalar("SELECT FNEV FROM D_IKTAT").toString(), stored);
    // the next filing of the type sees the page taken whatever the letter case
    writeFile(source, "x");
    r.registerRow = false;
    // The first filing moved the source away, which is why it is written again. The first 13
    // characters are the type (4), the owner (7) and the page (2); the ending is left out of this
    // comparison.
    QCOMPARE(QFileInfo(fileDocument(*db_, r)).fileName().left(13), QString("2025000123402"));
}

void TestContractDocuments::filingRefusalsChangeNothing() {
    const QString fax = dataPath("fax/a.pdf");
    writeFile(fax);
    FilingRequest r;
    r.source = fax;
    r.combinedType = 2025;
    r.contractKey = 0;
    // Expects fileDocument to throw a FilingError with exactly this message. The return in the
    // handler means that QFAIL is reached only when nothing was thrown.
    auto refused = [&](const QString& message) {
        try {
            fileDocument(*db_, r);
        } catch (const FilingError& e) {
            QCOMPARE(e.description(), message);
            return;
        }
        QFAIL("filed");
    };
    refused(QString::fromUtf8(kNoContractOrType));
    r.contractKey = 1234;
    // The contract is there now and the type is not, and the same message must come. The third
    // case gives both, so the request gets as far as the store, whose root this test does not
    // create.
    r.combinedType = 0;
    refused(QString::fromUtf8(kNoContractOrType));
    r.combinedType = 2025;
    refused(QString::fromUtf8(kStoreUnreachable));  // the store root is missing
    QVERIFY(QFileInfo::exists(fax));
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT"), 0);
}

// The file's move cannot be part of the database transaction, so a fault just before the commit
// has to undo both: the rows are rolled back and the fax returns to its folder. The checks cover
// the fax, the store folder, the register and the upload log.
void TestContractDocuments::faultBeforeCommitPutsTheFaxBack() {
    docstore::ensureStoreRoot();
    const QString fax = dataPath("fax/a.pdf");
    writeFile(fax, "content");
    FilingRequest r;
    r.source = fax;
    r.combinedType = 2025;
    r.contractKey = 1234;
    r.registerRow = true;
    r.uploadLog = true;
    // The hook runs when the work is done but not yet committed, the moment at which the most has
    // to be undone.
    r.beforeCommit = [] { throw Error("injected"); };
    QVERIFY_THROWS_EXCEPTION(Error, fileDocument(*db_, r));
    QVERIFY(QFileInfo::exists(fax));
    QCOMPARE(QDir(docstore::bucketFolder(1234)).entryList(QDir::Files), QStringList());
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM kelvora_feltolt"), 0);
}

// Two workstations make the same new folder of the store at the same moment, again and again:
// the one that finds it made meanwhile goes on. Then two workstations file the first pages of one
// contract whose folder does not exist yet: both faxes are filed, on two pages.
void TestContractDocuments::twoWorkstationsFileIntoANewFolder() {
    docstore::ensureStoreRoot();
    constexpr int kRounds = 300;
    // Both threads wait here in each round and are let go together, so that they meet in
    // ensureBucket as closely as possible.
    std::barrier step(2);
    // One list for each thread, so no lock is needed. The threads only collect texts, and the
    // comparison is made after both have been joined.
    QStringList failures[2];
    auto maker = [&](int n) {
        // The number is captured by value because maker's parameter is gone by the time the thread
        // runs. The other captures are locals of the test, which joins both threads before it
        // ends.
        return std::thread([&, n] {
            for (int round = 0; round < kRounds; ++round) {
                step.arrive_and_wait();
                try {
                    // Folders hold a thousand owners each, so steps of 1000 give a new folder in
                    // every round: 10000, 11000 and so on up to 309000.
                    docstore::ensureBucket(qint64(round + 10) * 1000);
                } catch (const Error& e) {
                    failures[n] << e.description();
                }
            }
        });
    };
    std::thread first = maker(0), second = maker(1);
    first.join();
    second.join();
    QCOMPARE(failures[0] + failures[1], QStringList());

    // Each workstation opens its own connection from this text, as two programs would. Sharing db_
    // between threads would not put two transactions against each other.
    const QString text = test::lastConnectionText();
    for (int round = 0; round < 20; ++round) {
        // The keys run from 500001 to 519001, well above the 309000 reached before, so the folder
        // is still to be made in each round. The next line checks that.
        const qint64 contract = qint64(round + 500) * 1000 + 1;
        QVERIFY(!QFileInfo::exists(docstore::bucketFolder(contract)));
        std::vector<std::function<void()>> workstations;
        for (int n = 0; n < 2; ++n) {
            const QString fax = dataPath(QStringLiteral("fax%1/%2.pdf").arg(n).arg(round));
            writeFile(fax, pdfBytes(1));
            workstations.push_back([text, fax, contract] {
                db::Connection own;
                own.open(text);
                FilingRequest r;
                r.source = fax;
                r.combinedType = 2025;
                r.contractKey = contract;
                r.registerRow = true;
                fileDocument(own, r);
            });
        }
        // One text for each workstation, empty when it met no fault.
        QCOMPARE(test::runTogether(workstations), (QStringList{QString(), QString()}));
        QStringList pages = QDir(docstore::bucketFolder(contract)).entryList(QDir::Files, QDir::Name);
        // Which workstation gets page 1 is left open. What counts is that both pages are there and
        // neither fax has replaced the other.
        QCOMPARE(pages, (QStringList{docstore::baseName(2, 25, contract, 1) + ".pdf",
                                     docstore::baseName(2, 25, contract, 2) + ".pdf"}));
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM D_IKTAT WHERE SZERZ = ?", {contract}).toInt(), 2);
    }
}

// Registration reads the owner out of the file names, and taking back removes a file together with
// its register row. The two halves share the file 2025000123401.pdf, which has to be registered
// before the last check can show its row gone.
void TestContractDocuments::takeBackAndBulkRegistration() {
    QVERIFY_THROWS_EXCEPTION(FilingError, registerStoreFiles(*db_));  // no store folder
    docstore::ensureStoreRoot();
    const QString bucket = docstore::bucketFolder(1234);
    writeFile(bucket + "/2025000123401.pdf");
    writeFile(bucket + "/2025000999901.pdf");  // no such contract
    writeFile(docstore::bucketFolder(77) + "/1005000007701.jpg");
    writeFile(bucket + "/jegyzet.txt");
    // Two of the four files count: the PDF of contract 1234 and the picture of client 77. Contract
    // 9999 does not exist, and jegyzet.txt is not a store name. A second run finds nothing left to
    // register.
    QCOMPARE(registerStoreFiles(*db_), 2);
    QCOMPARE(registerStoreFiles(*db_), 0);

    const QString faxFolder = dataPath("fax");
    QDir().mkpath(faxFolder);
    // A file of the same name already in the fax folder must stop the taking back, so that it is
    // not overwritten. With it removed, the same call goes through.
    writeFile(faxFolder + "/2025000123401.pdf");
    QVERIFY_THROWS_EXCEPTION(FilingError, takeBack(*db_, bucket + "/2025000123401.pdf", faxFolder));
    QFile::remove(faxFolder + "/2025000123401.pdf");
    takeBack(*db_, bucket + "/2025000123401.pdf", faxFolder);
    QVERIFY(QFileInfo::exists(faxFolder + "/2025000123401.pdf"));
    QVERIFY(!QFileInfo::exists(bucket + "/2025000123401.pdf"));
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT WHERE SZERZ = 1234"), 0);
}

// Five files in batches of two make batches 0, 1 and 2, the last with one file. Each batch is
// committed by itself, so a fault costs only the batch it falls in.
void TestContractDocuments::bulkRegistrationKeepsCommittedBatches() {
    docstore::ensureStoreRoot();
    for (int page = 1; page <= 5; ++page)
        writeFile(docstore::bucketFolder(1234) + QStringLiteral("/202500012340%1.pdf").arg(page));
    BulkRegistration how;
    how.batchSize = 2;
    how.beforeCommit = [](int batch) {
        if (batch == 0) throw Error("injected");
    };
    QVERIFY_THROWS_EXCEPTION(Error, registerStoreFiles(*db_, how));  // the first batch: nothing kept
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT"), 0);

    QList<std::pair<int, int>> steps;
    how.progress = [&](int done, int total) { steps.append({done, total}); };
    // The fault now comes in the last batch: four files are already committed and stay. The error
    // must tell that number as well as the cause.
    how.beforeCommit = [](int batch) {
        if (batch == 2) throw Error("injected");
    };
    try {
        registerStoreFiles(*db_, how);
        QFAIL("the fault in the third batch was not reported");
    } catch (const FilingError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("4 dokumentum")), qPrintable(e.description()));
        QVERIFY(e.description().contains(QStringLiteral("injected")));
    }
    // Progress is reported for the batches that were committed: 2 of 5, then 4 of 5. The failed
    // batch leaves no step.
    QCOMPARE(steps, (QList<std::pair<int, int>>{{2, 5}, {4, 5}}));
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT WHERE SZERZ = 1234"), 4);
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT WHERE FNEV = '2025000123405.pdf'"), 0);

    how.beforeCommit = {};
    QCOMPARE(registerStoreFiles(*db_, how), 1);  // a new start takes only what is left
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT WHERE SZERZ = 1234"), 5);
}

// A second workstation registering the store while the first one's batch is still open has read
// the same unregistered files; it waits for the batch and then registers none of them again.
void TestContractDocuments::bulkRegistrationFromTwoWorkstations() {
    docstore::ensureStoreRoot();
    writeFile(docstore::bucketFolder(1234) + "/2025000123401.pdf");
    writeFile(docstore::bucketFolder(1234) + "/2025000123402.pdf");
    // The first workstation's job is kept open around its registration, so its two rows exist but
    // are not yet committed when the second one starts.
    auto held = std::make_unique<db::JobTransaction>(*db_, kStoreRegisterJob);
    QCOMPARE(registerStoreFiles(*db_), 2);
    // Starts at -1 so that a second registration that did not run cannot be mistaken for one that
    // found nothing to do.
    int second = -1;
    const QString failure = test::runWhileHeld(
        test::lastConnectionText(), [&](db::Connection& w) { second = registerStoreFiles(w); },
        [&] {
            held->commit();
            held.reset();
        });
    QCOMPARE(failure, QString());
    QCOMPARE(second, 0);
    QCOMPARE(count("SELECT COUNT(*) FROM D_IKTAT WHERE SZERZ = 1234"), 2);
}

// The owners are looked up for the store's folders met: owners at the ends of a folder's thousand,
// in folders next to each other and far apart, a contract and a client of one number, and owners
// missing among them; files registered before (one with a closing backslash) stay as they are.
void TestContractDocuments::bulkRegistrationFindsOwnersByTheirFolders() {
    // 999 closes the first folder, 1000 and 1999 are the two ends of the next one, 5000000 begins
    // a distant folder, and 7654321 lies inside another. A lookup that is off by one at a folder's
    // edge would lose one of these.
    for (const int key : {999, 1000, 1999, 5000000, 7654321})
        db_->execute("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM) VALUES (?, ?)",
                     {key, QStringLiteral("K-%1").arg(key)});
    db_->execute("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (1999, 'Bán Béla'), (5000001, 'Cser Cecília')");
    docstore::ensureStoreRoot();
    // Writes page 1 of the owner's document into the owner's folder and returns its path, so the
    // same call makes the file and gives the expected value.
    const auto file = [](qint64 owner, int mainType, int type) {
        const QString path = docstore::bucketFolder(owner) + QLatin1Char('/') +
                             docstore::baseName(mainType, type, owner, 1) + QStringLiteral(".pdf");
        writeFile(path);
        return path;
    };
    const QStringList registeredExpected{file(999, 2, 25),    file(1000, 2, 25),    file(1999, 2, 25),
                                         file(1999, 1, 5),    file(5000000, 2, 25), file(5000001, 1, 5),
                                         file(7654321, 2, 25)};
    // These must be left alone. 5000001 is known only as a client and is offered as a contract,
    // 5000000 the other way round, and the remaining numbers have no record of the kind asked for.
    // The main type decides where the owner is looked up.
    for (const auto& [owner, mainType] : {std::pair{998, 2}, std::pair{1001, 2}, std::pair{5000001, 2},
                                          std::pair{5000000, 1}, std::pair{7654320, 2}, std::pair{42, 1}})
        file(owner, mainType, mainType == 2 ? 25 : 5);  // no such contract or client
    const QString before = file(1234, 2, 25);
    // Registered by hand with a backslash at the end of the folder. It must be recognised as the
    // same file, so the count below is 7 and not 8.
    db_->execute(
        "INSERT INTO D_IKTAT (SZERZ, UGYFELKOD, FNEV, ELERESI_UT, TIPUS, OLDAL, DTIPUS) VALUES "
        "(1234, 0, ?, ?, 25, 1, 2)",
        {QFileInfo(before).fileName(), QFileInfo(before).absolutePath() + QStringLiteral("\\")});
    QCOMPARE(registerStoreFiles(*db_), int(registeredExpected.size()));
    const db::ResultSet rs = db_->query("SELECT ELERESI_UT, FNEV FROM D_IKTAT ORDER BY FNEV");
    QStringList registered;
    for (int r = 0; r < rs.recordCount(); ++r)
        registered << docstore::registeredPathOf(rs.at(r, 0).toString(), rs.at(r, 1).toString());
    QStringList expected = registeredExpected;
    expected << before;
    // Both lists are sorted by the same rule here, so the comparison does not depend on how a
    // backend orders text.
    const auto byName = [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName() < QFileInfo(b).fileName();
    };
    std::sort(expected.begin(), expected.end(), byName);
    std::sort(registered.begin(), registered.end(), byName);
    QCOMPARE(registered, expected);
    QCOMPARE(registerStoreFiles(*db_), 0);
}

// Folder mode reads the contract's files and then the client's, while register mode asks the
// database. The same files are used for both, and registering them in between is what fills the
// register for the second half.
void TestContractDocuments::documentListBothModes() {
    docstore::ensureStoreRoot();
    writeFile(docstore::bucketFolder(1234) + "/2025000123401.pdf");
    writeFile(docstore::bucketFolder(1234) + "/2099000123400.pdf");  // unknown type
    writeFile(docstore::bucketFolder(1234) + "/1025000123401.pdf");  // a client's, not listed in pass 1
    writeFile(docstore::bucketFolder(77) + "/1005000007703.jpg");
    DocumentListQuery q;
    // Folder mode looks for the seven digits as they stand in the file names. Register mode takes
    // the number from contractText instead, which is set further down.
    q.contractDigits = "0001234";
    q.clientCode = 77;
    QList<DocumentRow> rows = contractDocumentRows(*db_, q);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].columns[0], QString("Ajánlat (1. oldal)"));
    QCOMPARE(rows[1].columns[0], QString("Nem ismert"));
    QCOMPARE(rows[2].columns[0], QString("Személyi igazolvány (3. oldal)"));
    QCOMPARE(rows[0].columns[2], QString("-"));
    QCOMPARE(rowFilePath(rows[0], false), docstore::bucketFolder(1234) + "/2025000123401.pdf");
    // Page 0 is written as no number at all, so only the dot is left between the bracket and the
    // word.
    QCOMPARE(documentDescription("Ajánlat", true, 0), QString("Ajánlat (. oldal)"));

    // Three of the four files have an owner: both files of contract 1234, the one of unknown type
    // included, and the one of client 77. The name beginning with 1025 asks for a client 1234,
    // which does not exist.
    QCOMPARE(registerStoreFiles(*db_), 3);
    q.registerMode = true;
    q.contractText = "1234";
    rows = contractDocumentRows(*db_, q);
    QCOMPARE(rows.size(), 3);
    QStringList names;
    for (const DocumentRow& r : rows) names << rowFileName(r, true);
    QVERIFY(names.contains("2025000123401.pdf"));
    QVERIFY(QFileInfo::exists(rowFilePath(rows[names.indexOf("2025000123401.pdf")], true)));
    // A text that is no number selects no contract, so one row remains, the document registered
    // under client 77.
    q.contractText = "nem szám";  // only the policyholder's rows
    QCOMPARE(contractDocumentRows(*db_, q).size(), 1);
}

// The page is what follows the type and the seven owner digits, so it may have more than two
// digits: 20250001234100 is page 100. Page 00 shows no number.
void TestContractDocuments::documentPagesBothModes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("first") << "2025000123401.pdf"
                           << "Ajánlat (1. oldal)";
    QTest::newRow("twelfth, capitals") << "2025000123412.PDF"
                                       << "Ajánlat (12. oldal)";
    QTest::newRow("no page") << "2025000123400.pdf"
                             << "Ajánlat (. oldal)";
    QTest::newRow("hundredth") << "20250001234100.pdf"
                               << "Ajánlat (100. oldal)";
}

void TestContractDocuments::documentPagesBothModes() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    docstore::ensureStoreRoot();
    writeFile(docstore::bucketFolder(1234) + "/" + name);
    DocumentListQuery q;
    q.contractDigits = "0001234";
    q.contractText = "1234";
    for (const bool registerMode : {false, true}) {
        // The first turn lists from the folder with an empty register. The file is registered only
        // before the second turn, and both turns must give the same name and description.
        if (registerMode) QCOMPARE(registerStoreFiles(*db_), 1);
        q.registerMode = registerMode;
        const QList<DocumentRow> rows = contractDocumentRows(*db_, q);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rowFileName(rows[0], registerMode), name);
        QCOMPARE(rows[0].columns[0], description);
    }
}

// The faxes are plain files, so the tests act on the folder directly: listing, handing over,
// renaming and deleting are checked by what is on the disk afterwards.
void TestContractDocuments::faxInbox() {
    const QString fax = faxFolderPath("faxok\\");
    QVERIFY(fax.startsWith(dataFolder()));
    // The server name is compared without regard to letter case. The empty name in the second list
    // must not match a local folder, which has no server at all.
    QVERIFY(onExemptServer("//FAXSRV/faxok", {"faxsrv"}));
    QVERIFY(!onExemptServer(fax, {"faxsrv", ""}));
    QDir().mkpath(fax + "/Kiss Anna");
    QDir().mkpath(fax + "/2014");
    // The common folder comes first under its own name in capitals, followed by the colleagues'
    // folders. The folder 2014 is left out.
    QCOMPARE(dispatcherEntries(fax), QStringList({"FAXOK", "Kiss Anna"}));
    QCOMPARE(userFolderName(" ../Kiss/Anna "), safeFileName("../Kiss/Anna"));
    QVERIFY(!userFolderName("../x").contains('/'));
    writeFile(fax + "/a.TIF");
    writeFile(fax + "/b.Pdf");
    writeFile(fax + "/c.doc");
    writeFile(fax + "/d.jpeg");
    QList<FaxRow> rows = faxRows(fax);
    // a.TIF and b.Pdf are listed, so the ending counts in any letter case. The .doc and the .jpeg
    // are passed over.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].columns[4], QString("a.TIF"));
    // handed to a colleague and back
    const QString anna = folderOfEntry(fax, "Kiss Anna");
    moveFax(fax, anna, "a.TIF");
    QCOMPARE(faxRows(anna).size(), 1);
    writeFile(fax + "/a.TIF");
    QVERIFY_THROWS_EXCEPTION(FaxError, moveFax(anna, fax, "a.TIF"));  // a clash moves nothing
    QFile::remove(fax + "/a.TIF");
    moveFax(anna, fax, "a.TIF");
    QCOMPARE(faxRows(fax).size(), 2);
    // renamed, its own name clashes, deleted
    QCOMPARE(QFileInfo(renameFax(fax, "a.TIF", "uj")).fileName(), QString("uj.TIF"));
    // Giving a fax the name it already has is refused like any other clash. The name is typed
    // without an ending, and the fax keeps its own .TIF.
    QVERIFY_THROWS_EXCEPTION(FaxError, renameFax(fax, "uj.TIF", "uj"));
    deleteFax(fax, "uj.TIF");
    QCOMPARE(faxRows(fax).size(), 1);
    // A folder that does not exist gives an empty list and no error.
    QCOMPARE(faxRows(fax + "/nincs").size(), 0);
}

// The three switches read the same values differently. With no row only the asking is on, and with
// a single row only the value 1 turns a switch on. Two rows of 1 leave the new loan off and the
// other two on.
void TestContractDocuments::pageSwitches_data() {
    QTest::addColumn<QVariantList>("values");  // the rows of the setting, each its value
    QTest::addColumn<bool>("newLoan");         // as setting 33
    QTest::addColumn<bool>("asks");            // as setting 39
    QTest::addColumn<bool>("uploadLog");       // as setting 40
    const QVariant null(QMetaType::fromType<QString>());
    QTest::newRow("no row") << QVariantList{} << false << true << false;
    QTest::newRow("1") << QVariantList{"1"} << true << true << true;
    QTest::newRow("0") << QVariantList{"0"} << false << false << false;
    QTest::newRow("null") << QVariantList{null} << false << false << false;
    QTest::newRow("2") << QVariantList{"2"} << false << false << false;
    QTest::newRow("twice 1") << QVariantList{"1", "1"} << false << true << true;
}

void TestContractDocuments::pageSwitches() {
    QFETCH(QVariantList, values);
    QFETCH(bool, newLoan);
    QFETCH(bool, asks);
    QFETCH(bool, uploadLog);
    // two rows of a setting, as a database from before the settings' unique key may hold
    if (values.size() > 1) db_->execute("DROP INDEX IF EXISTS ux_d_set_id");
    for (const int id : {33, 39, 40})
        for (const QVariant& v : values)
            db_->execute(
                "INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\") VALUES (?, ?, 'https://dok.example/')",
                {id, v});
    QCOMPARE(offersNewLoan(*db_), newLoan);
    QCOMPARE(filingAsks(*db_), asks);
    const UploadLogSetting log = uploadLogSetting(*db_);
    QCOMPARE(log.on, uploadLog);
    if (!values.isEmpty()) QCOMPARE(log.base, QString("https://dok.example/"));
}

void TestContractDocuments::typeChoicesAndUsers() {
    // The type "Régi" is inactive and must not appear among the choices below.
    db_->execute(
        "INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras, Aktiv) VALUES (2, 7, 'Régi', 0), "
        "(2, 3, 'Kötvény', 1)");
    // Joins each row to name=code, so that one comparison covers the order, the names and the
    // combined codes.
    auto choices = [&](const QString& ceg) {
        db::ResultSet rs = documentTypeChoices(*db_, ceg);
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << QStringLiteral("%1=%2")
                       .arg(rs.at(r, QStringLiteral("Leiras")).toString())
                       .arg(rs.at(r, QStringLiteral("tipuskod")).toInt());
        return out;
    };
    // The code is the main type times 1000 plus the type's own code: 2 and 25 give 2025, 1 and 5
    // give 1005. For the firm Brisel, matched despite the blank and the letter case, 1005 becomes
    // 2005.
    QCOMPARE(choices(QString()), QStringList({"Ajánlat=2025", "Kötvény=2003", "Személyi igazolvány=1005"}));
    QCOMPARE(choices(" Brisel"), QStringList({"Ajánlat=2025", "Kötvény=2003", "Személyi igazolvány=2005"}));

    // by name, the names trimmed
    db_->execute("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (78, 'Kiss Anna  '), (12, 'Bartos Béla')");
    QStringList users;
    for (const FaxUser& u : faxUsers(*db_)) users << QStringLiteral("%1=%2").arg(u.name).arg(u.code.toInt());
    QCOMPARE(users, QStringList({"Bartos Béla=12", "Kiss Anna=78"}));
    QVERIFY(isProgramUser(*db_, 78));
    QVERIFY(!isProgramUser(*db_, 79));
}

// An invalid folder means there is no setting and the login's folder stays, while an empty one
// means faxes are switched off. A folder that is on gets a closing separator of its own kind, a
// slash after /srv/faxok and a backslash after F:\faxok, and none is added where one stands
// already.
void TestContractDocuments::faxFolderFromTheSetting_data() {
    QTest::addColumn<bool>("row");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QVariant>("folder");  // invalid: the login's folder stays
    QTest::newRow("no row") << false << QVariant() << "" << QVariant();
    QTest::newRow("null") << true << QVariant(QMetaType::fromType<QString>()) << "faxok" << QVariant("");
    QTest::newRow("0") << true << QVariant(0) << "faxok" << QVariant("");
    QTest::newRow("text 0") << true << QVariant("0") << "faxok" << QVariant("");
    QTest::newRow("empty") << true << QVariant(" ") << "faxok" << QVariant("");
    QTest::newRow("on, unix folder") << true << QVariant("1") << "/srv/faxok" << QVariant("/srv/faxok/");
    QTest::newRow("on") << true << QVariant("1") << "F:\\faxok" << QVariant("F:\\faxok\\");
    QTest::newRow("on, closed") << true << QVariant(2) << "faxok\\" << QVariant("faxok\\");
}

void TestContractDocuments::faxFolderFromTheSetting() {
    QFETCH(bool, row);
    QFETCH(QVariant, value);
    QFETCH(QString, note);
    QFETCH(QVariant, folder);
    std::optional<InstallationSetting> setting;
    if (row) setting = InstallationSetting{value, note, QString()};
    const std::optional<QString> got = faxFolderSetting(setting);
    // The two kinds of nothing are kept apart: an empty optional leaves the session alone, and an
    // optional holding an empty text clears the folder.
    QCOMPARE(got.has_value(), folder.isValid());
    if (got) QCOMPARE(*got, folder.toString());
}

// A name must not lead out of the fax folder, so separators of both kinds and the two dots are
// refused, as are blank names and control characters. Blanks and accents inside a name are
// allowed.
void TestContractDocuments::newFaxNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "Kötvény 2" << true;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("separator") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("dots") << ".." << false;
    QTest::newRow("control") << "a\nb" << false;
}

void TestContractDocuments::newFaxNames() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    // Starts as true because checkNewFaxName reports a bad name only by throwing. A name it takes
    // leaves no other trace.
    bool accepted = true;
    try {
        checkNewFaxName(typed);
    } catch (const FaxError& e) {
        QCOMPARE(e.description(), QString("Érvénytelen fájlnév!"));
        accepted = false;
    }
    QCOMPARE(accepted, ok);
}

void TestContractDocuments::viewerPageStateAndZoom() {
    // Of three pages, two steps forward succeed and the third is refused with the state unchanged.
    // pageIndex counts from 1 and pageInFile from 0, so the last page is 3 and 2.
    PageState s;
    s.pages = {"a.tif"};
    s.oneFile = true;
    s.pageCount = 3;
    QVERIFY(!s.previous());
    QCOMPARE(s.pageIndex, 1);
    QVERIFY(s.next());
    QVERIFY(s.next());
    QVERIFY(!s.next());
    QCOMPARE(s.pageIndex, 3);
    QCOMPARE(s.pageInFile(), 2);
    // Command words are matched in any letter case, and a word that is not known gives Unknown
    // instead of an error.
    QCOMPARE(viewerCommand("nextpage"), ViewerCommand::NextPage);
    QCOMPARE(viewerCommand("FITSCREEN"), ViewerCommand::FitWidth);
    QCOMPARE(viewerCommand("E-MAIL"), ViewerCommand::Mail);
    QCOMPARE(viewerCommand("X"), ViewerCommand::Unknown);
    QVERIFY(isPdfPath("a.Pdf"));
    QVERIFY(!isPdfPath("a.tif"));
    writeFile(dataPath("Page1.jpg"));
    writeFile(dataPath("Page2.jpg"));
    QCOMPARE(pageFiles().size(), 2);
}

// The zoom is kept between 2 and 500, and the beep tells that a step was cut short. From 498 five
// more would be 503, so 500 with a beep; from 4 five less would be -1, so 2 with a beep. Landing
// exactly on a limit, as 495 and 7 do, is silent.
void TestContractDocuments::viewerZoomSteps_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("beeps");
    QTest::newRow("up to the limit") << 498 << 5 << 500 << 1;
    QTest::newRow("at the limit") << 500 << 5 << 500 << 1;
    QTest::newRow("onto the limit") << 495 << 5 << 500 << 0;
    QTest::newRow("plain") << 100 << -5 << 95 << 0;
    QTest::newRow("down to the limit") << 4 << -5 << 2 << 1;
    QTest::newRow("onto the lower limit") << 7 << -5 << 2 << 0;
}

void TestContractDocuments::viewerZoomSteps() {
    QFETCH(int, before);
    QFETCH(int, step);
    QFETCH(int, after);
    QFETCH(int, beeps);
    int beeped = 0;
    setRendszerHangjelzes([&] { ++beeped; });
    // The callback refers to the local counter, and a failing check returns early, so a scope
    // guard removes it on every way out.
    const auto restore = qScopeGuard([] { setRendszerHangjelzes(nullptr); });
    PageView view;
    PageViewZoom zoom(view);
    NagyitasLeptet(zoom, step);  // nothing open: only the beep
    QCOMPARE(beeped, 1);
    beeped = 0;
    const QString jpg = dataPath("v/z.jpg");
    writeFile(jpg, jpegBytes(40, 20));
    QVERIFY(view.open(jpg));
    view.setZoom(before);
    NagyitasLeptet(zoom, step);
    QCOMPARE(view.zoom(), after);
    // The step also stores the new zoom in the session, which must agree with the view after a
    // step that was cut as well.
    QCOMPARE(munkamenet().NagyitasErtek, after);
    QCOMPARE(beeped, beeps);
}

void TestContractDocuments::viewOpensPagesAndPdf() {
    const QString jpg = dataPath("v/a.jpg");
    writeFile(jpg, jpegBytes(40, 20));
    PageView view;
    // The view is given a size and shown, because fitting is worked out from the room it has: a
    // picture 40 wide in a view 400 wide has to be enlarged beyond 100.
    view.resize(400, 300);
    view.show();
    QVERIFY(view.open(jpg));
    QCOMPARE(view.pageCount(), 1);
    view.setZoom(200);
    // Zoom changes the image shown, 40 by 20 at 200 giving 80 by 40. Turning changes the page's
    // own image, which is why the next check looks at pageImage.
    QCOMPARE(view.shownImage().size(), QSize(80, 40));
    view.rotate(1);
    QCOMPARE(view.pageImage().size(), QSize(20, 40));
    view.rotate(-1);
    QCOMPARE(view.rotation(), 0);
    view.fit(PageView::Fit::Width);
    QVERIFY(view.zoom() > 100);
    // Pages are numbered from 0 here, so page 1 does not exist in a picture of one page.
    QVERIFY(!view.showPage(1));
    // a three-page TIFF paged, zoom limits, fit, rotate
    const QString tif = dataPath("v/c.tif");
    writeFile(tif, tiffBytes(3));
    QVERIFY(view.open(tif));
    QCOMPARE(view.pageCount(), 3);
    QVERIFY(view.showPage(2));
    QCOMPARE(view.pageImage().width(), 12);
    view.setZoom(100);
    view.rotate(1);
    // The fixture's page is 12 wide and 8 high, and a quarter turn swaps the two.
    QCOMPARE(view.pageImage().size(), QSize(8, 12));
    view.fit(PageView::Fit::Page);
    QVERIFY(view.shownImage().height() <= view.height());
    const QString pdf = dataPath("v/b.pdf");
    writeFile(pdf, pdfBytes(3));
    QVERIFY(view.open(pdf));
    QVERIFY(view.isPdf());
    QCOMPARE(view.pageCount(), 3);
    QVERIFY(!view.open(dataPath("v/nincs.tif")));
    // a PDF held in memory (a downloaded one), paged; bad data empties the view
    QVERIFY(view.openPdfData(pdfBytes(2)));
    QVERIFY(view.isPdf());
    QCOMPARE(view.pageCount(), 2);
    QVERIFY(view.showPage(1));
    QVERIFY(!view.showPage(2));
    // Bad data must not leave the former document in place: the page count falls to 0 and the view
    // stops being a PDF. The last check shows that it can still open a file afterwards.
    QVERIFY(!view.openPdfData("%PDF-1.4 csonka"));
    QCOMPARE(view.pageCount(), 0);
    QVERIFY(!view.isPdf());
    QVERIFY(view.open(jpg));
}

// Nothing is compared here. The test passes when damaged files and random names are taken without
// a crash or an escaping exception. The fixed seed makes the same damage in every run, so a
// failure can be repeated.
void TestContractDocuments::viewerFuzz() {
    QRandomGenerator rng(33);
    const QList<QByteArray> seeds{jpegBytes(), pdfBytes(2), tiffBytes(3)};
    const QStringList exts{"jpg", "pdf", "tif"};
    PageView view;
    for (int i = 0; i < 90; ++i) {
        // Goes round the three kinds, so that each gets 30 of the 90 files and its matching
        // ending.
        const int k = i % seeds.size();
        QByteArray data = seeds[k];
        for (int m = 0; m < 1 + int(rng.bounded(20)); ++m)
            data[int(rng.bounded(data.size()))] = char(rng.bounded(256));
        // About one file in four is also cut short, which reaches the places where a reader
        // expects more data than there is.
        if (rng.bounded(4) == 0) data.truncate(int(rng.bounded(data.size())));
        const QString path = dataPath(QStringLiteral("fuzz/%1.%2").arg(i).arg(exts[k]));
        writeFile(path, data);
        if (view.open(path))
            for (int p = 0; p < view.pageCount() && p < 3; ++p) view.showPage(p);
    }
    for (int i = 0; i < 200; ++i) {
        QString name;
        // Printable characters only, codes 32 to 126, since the upper bound is left out.
        for (int c = 0; c < int(rng.bounded(20)); ++c) name += QChar(char(rng.bounded(32, 127)));
        docstore::parseStoreName(name);
        filingName(int(rng.bounded(-5000, 5000)), 1234, 77, QString());
    }
}

// One typed text is read in two ways. As copies, 2.6 is rounded to 3 and a half goes to the even
// number, so 2.5 gives 2 and 3.5 gives 4; the result stays within 0 and 32767. As a page, the
// fraction is dropped and the result kept between 1 and 3.
void TestContractDocuments::printFieldNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("page");  // of three
    QTest::newRow("plain") << "2" << 2 << 2;
    QTest::newRow("words after") << "2 oldal" << 2 << 2;
    QTest::newRow("leading zeros") << "0000000002" << 2 << 2;
    QTest::newRow("more zeros") << "000000000001" << 1 << 1;
    QTest::newRow("zero") << "0" << 0 << 1;
    QTest::newRow("no number") << "x" << 0 << 1;
    QTest::newRow("decimals round") << "2.6" << 3 << 2;
    QTest::newRow("a half to the even") << "2.5" << 2 << 2;
    QTest::newRow("another half") << "3.5" << 4 << 3;
    QTest::newRow("below a half") << "0.4" << 0 << 1;
    QTest::newRow("a comma ends the number") << "2,6" << 2 << 2;
    QTest::newRow("negative") << "-2" << 0 << 1;
    QTest::newRow("past the double range") << "1e999" << 32767 << 1;
    QTest::newRow("many copies") << "40000" << 32767 << 3;
    QTest::newRow("past 64 bits") << "99999999999999999999" << 32767 << 3;
}

// The copies typed into the print window: what the field keeps while typing, and the copies the
// printer is set to (a whole count, rounded), or no print while the field holds no copy.
void TestContractDocuments::printWindowCopies_data() {
    // The field acts on each key, so what it keeps can differ from what was typed. A zero in first
    // place is emptied, so "0" leaves nothing, and of "0.4" only the 4 remains and four copies are
    // printed.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("copies");  // 0: not printed
    QTest::newRow("whole") << "2"
                           << "2" << 2;
    QTest::newRow("decimals") << "2.6"
                              << "2.6" << 3;
    QTest::newRow("a half") << "2.5"
                            << "2.5" << 2;
    QTest::newRow("words after") << "3 db"
                                 << "3" << 3;
    QTest::newRow("zero") << "0"
                          << "" << 0;
    QTest::newRow("a zero typed first is emptied") << "0.4"
                                                   << "4" << 4;
}

void TestContractDocuments::printWindowCopies() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, copies);
    PageState s;
    s.pages << dataPath(QStringLiteral("Copies1.jpg"));
    writeFile(s.pages.last(), jpegBytes());
    s.pageCount = 1;
    PrintFax w(s, nullptr, {QStringLiteral("Irodai nyomtató")});
    const QString out = dataPath("copies.pdf");
    // Removed first, since the case with no copies is judged by the file not being there.
    QFile::remove(out);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    w.setTarget(&printer);
    w.show();
    // The field starts with 1. Selecting it lets the typed text replace it; otherwise 2 would be
    // added to the 1.
    w.txtCopies->selectAll();
    // Typed key by key because the field's filter works during typing.
    QTest::keyClicks(w.txtCopies, typed);
    QCOMPARE(w.txtCopies->text(), kept);
    w.print();
    if (copies == 0) {
        QVERIFY(!QFile::exists(out));
        // The text shown at opening is still there, so print() gave up before it reported
        // anything.
        QCOMPARE(w.lblStatus->text(), QStringLiteral("No. of Pages = 1"));
        return;
    }
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Document Printed"));
    // The count is read from the printer, which shows that the typed text was rounded on its way
    // there: 2.6 becomes 3.
    QCOMPARE(printer.copyCount(), copies);
}

void TestContractDocuments::printFieldNumbers() {
    QFETCH(QString, typed);
    QFETCH(int, copies);
    QFETCH(int, page);
    // Both functions read the same typed text, so their different rounding shows side by side in
    // each row.
    QCOMPARE(copiesValue(typed), copies);
    QCOMPARE(pageValue(typed, 3), page);
}

void TestContractDocuments::printingPagesToPdf() {
    QCOMPARE(offeredPrinters({"Rendering Subsystem", "HP"}), QStringList({"HP"}));
    QCOMPARE(offeredPrinters({"Rendering Subsystem"}), QStringList());
    QCOMPARE(pageValue("0", 3), 1);
    QCOMPARE(pageValue("7", 3), 3);
    QCOMPARE(pageValue("2 oldal", 3), 2);
    QCOMPARE(copiesValue("x"), 0);
    PageState s;
    for (int i = 1; i <= 3; ++i) {
        s.pages << dataPath(QStringLiteral("Page%1.jpg").arg(i));
        writeFile(s.pages.last(), jpegBytes());
    }
    s.pageCount = 3;
    // Prints into a fresh PDF and returns its number of pages. The status texts are added to the
    // caller's list, which has to be cleared between calls.
    auto print = [&](const PrintChoice& c, QStringList* statuses) {
        const QString out = dataPath("print.pdf");
        QFile::remove(out);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printPages(printer, s, c, [&](const QString& t) { *statuses << t; });
        return pdfPages(out);
    };
    QStringList statuses;
    QCOMPARE(print({true, 1, 1}, &statuses), 3);
    QCOMPARE(statuses, QStringList({"Loading Page 1", "Loading Page 2", "Loading Page 3"}));
    statuses.clear();
    QCOMPARE(print({false, 2, 1}, &statuses), 1);
    QCOMPARE(statuses, QStringList({"Loading Page 2"}));
    // one PDF file of three pages
    s.pages = {dataPath("doc.pdf")};
    writeFile(s.pages[0], pdfBytes(3));
    // Now one file holds all three pages, so the count comes from the document and not from the
    // list of files. Printing it reports no loading of single pages.
    s.oneFile = true;
    statuses.clear();
    QCOMPARE(print({true, 1, 1}, &statuses), 3);
    QVERIFY(statuses.isEmpty());
    // each page rendered at 300 dpi, not at the printer's 1200 (an A4 page's width is 2480 dots),
    // onto white paper: one opaque picture a page, without a transparency mask
    const QList<int> widths = pdfImageWidths(dataPath("print.pdf"));
    QCOMPARE(widths.size(), 3);
    // An A4 page is 210 mm wide, and 210 / 25.4 * 300 gives 2480 dots. The lower bound leaves room
    // for margins, while a picture made at 1200 dpi would be about four times as wide.
    for (int w : widths) QVERIFY2(w > 2000 && w <= 2480, qPrintable(QString::number(w)));
    // Page 4 of 3 throws here. The print window does not get that far, because pageValue brings a
    // typed page into range first.
    QVERIFY_THROWS_EXCEPTION(Error, print({false, 4, 1}, &statuses));
}

// The print window is built from its field table: every field made, named and tagged inside the
// window, the captions named as the window's labels, the page options in their frame with the page
// beside the second, and Tab going from the copies through the options to the page and the commands.
void TestContractDocuments::printWindowBuiltFromItsFieldTable() {
    // Both checks return a list of problems, so an empty list is the pass and a failure prints
    // every problem at once.
    const QStringList table = test::fieldTableCheck(printFaxFields());
    QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
    PageState s;
    // A page count is enough for this test: the window is built and looked at but nothing is
    // printed, so no page files are needed.
    s.pageCount = 3;
    PrintFax w(s, nullptr, {QStringLiteral("Irodai nyomtató")});
    const QStringList window = test::windowFieldProblems(&w, w.mezok());
    QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
    const QList<QWidget*> order = {w.coPrinter, w.txtCopies, w.optAllPages, w.optIndividualPage,
                                   w.txtPage,   w.cmdPrint,  w.cmdExit};
    QCOMPARE(test::inFocusOrder(&w, order), order);
    QCOMPARE(w.mezok().caption(QStringLiteral("coPrinter"))->objectName(), QStringLiteral("Label1"));
    QCOMPARE(w.mezok().caption(QStringLiteral("txtCopies"))->objectName(), QStringLiteral("Label3"));
    auto* frame = w.findChild<QGroupBox*>(QStringLiteral("Frame1"));
    QVERIFY(frame && frame->isAncestorOf(w.optIndividualPage) && frame->isAncestorOf(w.txtPage));
    // All pages is the choice at the start, and the page field stays disabled until the single
    // page is chosen, which the last lines check.
    QVERIFY(w.optAllPages->isChecked() && !w.txtPage->isEnabled());
    QCOMPARE(w.txtCopies->text(), QStringLiteral("1"));
    QCOMPARE(w.lblStatus->text(), QStringLiteral("No. of Pages = 3"));
    w.optIndividualPage->setChecked(true);
    QVERIFY(w.txtPage->isEnabled());
}

namespace {
// Kept outside the function because the draft openers are plain functions without captures.
QStringList openedDrafts;
bool recordDraft(const QString& path) {
    openedDrafts << path;
    return true;
}
// Plays a mail program that could not be started. openDraft must turn the false into an error and
// not report success.
bool failDraft(const QString&) {
    return false;
}
}  // namespace

void TestContractDocuments::mailDraftAndSending() {
    const QString att = dataPath("m/2025000123401.pdf");
    writeFile(att, "PDFDATA");
    MailMessage m;
    // The line break inside the address must not begin a header line of its own, which would add a
    // recipient nobody meant. The check for a line starting with Bcc further down covers this.
    m.to = "ugyfel@pelda.hu\r\nBcc: rossz@pelda.hu";
    m.cc = "en@iroda.hu";
    m.subject = "Ajánlat (1. oldal)";
    m.text = "<b>Üdv</b>";
    m.readReceipt = true;
    // The blank part between the two semicolons is dropped, so two attachments are left. They are
    // the same file, and the message still carries it twice.
    m.attachments = splitAttachments(att + "; ;" + att);
    QCOMPARE(m.attachments.size(), 2);
    const QByteArray msg = buildMessage(m);
    QVERIFY(msg.contains("X-Unsent: 1\r\n"));
    // No From has been set at this point, so the receipt goes to the Cc address. Once a sender is
    // given, the receipt goes there, as the strict reader's test shows.
    QVERIFY(msg.contains("Disposition-Notification-To: en@iroda.hu\r\n"));
    QVERIFY(!msg.contains("\r\nBcc:"));
    const test::ReadMail read = test::readMail(msg);
    QVERIFY2(read.read, qPrintable(read.error));
    QCOMPARE(read.subject, QStringLiteral("Ajánlat (1. oldal)"));
    QCOMPARE(read.attachmentNames, QStringList(2, QStringLiteral("2025000123401.pdf")));
    QVERIFY(msg.contains(QByteArray("PDFDATA").toBase64()));

    openedDrafts.clear();
    setDraftOpener(&recordDraft);
    const QString draft = openDraft(m);
    QCOMPARE(openedDrafts, QStringList({draft}));
    QVERIFY(draft.endsWith(".eml"));
    setDraftOpener(&failDraft);
    QVERIFY_THROWS_EXCEPTION(Error, openDraft(m));
    setDraftOpener(nullptr);

    // the direct road: From and CC alike, the HTML body escaped, through the sendmail setting
    m.from = mailbox("Kovács \"Éva\"", "eva@iroda.hu");
    // The display name was given with quotation marks, and the reader's result below shows the
    // name without them, so they do not break the mailbox apart.
    m.cc = m.from;
    m.to = "<ugyfel@pelda.hu>";
    m.html = true;
    m.readReceipt = false;
    const QString sink = dataPath("sent.eml");
    const QString script = dataPath("fakesendmail.sh");
    writeFile(script, QStringLiteral("#!/bin/sh\ncat > '%1'\n").arg(sink).toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The settings file is moved into this test's data folder before the value is stored, so the
    // script's path goes there.
    qputenv("KELVORA_SETTINGS", dataPath("ws.conf").toUtf8());
    Workstation::setValue("Sendmail", script);
    sendMail(m);
    QFile sent(sink);
    QVERIFY(sent.open(QIODevice::ReadOnly));
    const QByteArray body = sent.readAll();
    // The mark for an unsent message belongs to drafts only, so a message that is really sent must
    // not have it.
    QVERIFY(!body.contains("X-Unsent"));
    QVERIFY(body.contains("Content-Type: text/html"));
    // The markup in the text is escaped and appears as plain characters in the mail. The whole
    // body is 49 bytes, or 68 characters in base64, so it fits on one line and can be searched for
    // in one piece.
    QVERIFY(body.contains(QString("<html><body>&lt;b&gt;Üdv&lt;/b&gt;</body></html>").toUtf8().toBase64()));
    const test::ReadMail direct = test::readMail(body);
    QCOMPARE(direct.to, QStringList{QStringLiteral("|ugyfel@pelda.hu")});
    QCOMPARE(direct.from, QStringList{QStringLiteral("Kovács Éva|eva@iroda.hu")});
    // A program that does not exist must be reported as an error, since otherwise the user would
    // take the mail for sent.
    Workstation::setValue("Sendmail", dataPath("nincs-ilyen"));
    QVERIFY_THROWS_EXCEPTION(Error, sendMail(m));
    Workstation::setValue("Sendmail", QString());
}

// A draft a strict mail program reads as it was meant: a long Hungarian subject, recipients with
// Hungarian names, attachments with long accented names and every byte value, none of it raw
// encoded text and no defect in any header.
void TestContractDocuments::draftReadByAStrictReader() {
    QByteArray binary;
    // 7 and 256 have no common factor, so the products run through every byte value within the
    // first 256 steps, zero bytes and line ends included.
    for (int i = 0; i < 1000; ++i) binary += char(i * 7 % 256);
    const QStringList names{QStringLiteral("Ajánlat.pdf"),
                            QStringLiteral("Árvíztűrő tükörfúrógép – Kovács Éva és Szőke Ödön közös "
                                           "gépjármű-felelősségbiztosítási ajánlata 2025000123401.pdf"),
                            QStringLiteral("scan 2025 (1).tif")};
    MailMessage m;
    for (const QString& n : names) {
        // The file's name is added to its content, so each attachment differs and two that were
        // swapped would be noticed at the end.
        writeFile(dataPath("m/" + n), binary + n.toUtf8());
        m.attachments << dataPath("m/" + n);
    }
    m.from = mailbox("Szőke Ödön", "szoke@iroda.hu");
    m.to = "\"Kovács Éva\" <kovacs.eva@pelda.hu>";
    // The comma in this name would split the header into two recipients if the name were not
    // quoted or encoded.
    m.cc = mailbox("Ács Ádám, üzletkötő", "acs@iroda.hu");
    QString subject;
    // Builds a subject of up to 236 characters, too long for one header line. It is trimmed after
    // the cut so that the comparison does not hang on a blank at the end.
    while (subject.size() < 236)
        subject += QStringLiteral("Árvíztűrő tükörfúrógép ajánlat, szerződésszám 2025000123401; ");
    subject = subject.left(236).trimmed();
    m.subject = subject;
    m.text = "Tisztelt Ügyfelünk!\nMellékelten küldjük az ajánlatot.";
    m.readReceipt = true;

    // writeDraft makes the file without handing it to an opener, so no opener has to be set here.
    QFile draft(writeDraft(m));
    QVERIFY(draft.open(QIODevice::ReadOnly));
    const test::ReadMail read = test::readMail(draft.readAll());
    QVERIFY2(read.read, qPrintable(read.error));
    QVERIFY2(read.defects.isEmpty(), qPrintable(read.defects.join('\n')));
    QCOMPARE(read.subject, subject);
    QCOMPARE(read.from, QStringList{"Szőke Ödön|szoke@iroda.hu"});
    QCOMPARE(read.to, QStringList{"Kovács Éva|kovacs.eva@pelda.hu"});
    QCOMPARE(read.cc, QStringList{"Ács Ádám, üzletkötő|acs@iroda.hu"});
    QCOMPARE(read.receipt, read.from);
    QCOMPARE(read.unsent, QStringList{"1"});
    // Allows for one line end that the message may add after the text. Anything else that differs
    // fails.
    QCOMPARE(read.text, QString(m.text) + (read.text.endsWith('\n') ? "\n" : ""));
    QCOMPARE(read.attachmentNames, names);
    QCOMPARE(read.attachments.size(), names.size());
    for (int i = 0; i < names.size(); ++i) QCOMPARE(read.attachments[i], binary + names[i].toUtf8());
}

QTEST_MAIN(TestContractDocuments)
#include "tst_contractdocuments.moc"
