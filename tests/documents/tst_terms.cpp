// The insurance-terms browser: the catalogue replies, the download into the online-sales tables,
// the filtered list and the PDF of a term, all from a loopback reply server.
#include "../services/replyserver.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/grid.h"
#include "common/widgets/pageview.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "documents/terms/termscatalogue.h"
#include "documents/terms/termsfields.h"
#include "documents/terms/termsjobs.h"
#include "documents/terms/termsreply.h"
#include "documents/terms/termswindow.h"
#include "documentsfixture.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"
#include "services/servicesettings.h"
#include "testdb.h"
#include "together.h"

#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace tst_terms {

using namespace kelvora;
using namespace kelvora::documents;

namespace {
// Looks the connection up on every call, because a test may put another one into the session.
// init() must have set it, as the pointer is not checked.
db::Connection& sales() {
    return *munkamenet().MasodikKapcsolat;
}

int count(const QString& table) {
    return sales().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

QByteArray onePagePdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and the writer after it, which writes the end of
        // the PDF into the buffer. Returning the bytes from inside the block would give an
        // unfinished document.
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        p.drawText(100, 100, QStringLiteral("Feltételek"));
    }
    return bytes;
}

// A bar closes each record and a semicolon separates its fields, so this is two insurers with code
// and name.
const QByteArray kInsurers = "1;Allianz|2;Generali|";
const QByteArray kModes = "10;Casco|20;Lakás|";
// The terms have a head record that is skipped, and a tail without a closing bar that is dropped,
// which leaves three. The apostrophe in the first description would break SQL put together from
// text, and the space in its file name has to be escaped in the address.
const QByteArray kTerms =
    "fej|100;Allianz;Casco;Casco feltételek O'Brien;NY-1;2024.01.01;x;casco 2024.pdf|"
    "101;Allianz;Lakás;Lakásbiztosítás;NY-2;2025.03.01;x;lakas.pdf|"
    "102;Generali;Casco;Generali casco;NY-3;2023.05.01;x;g.pdf|vég";
}  // namespace

class TestTerms : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerDocumentModules();
    }
    // The second connection uses the text of the last one opened, so it must come after
    // openFresh(); both then work on the same new database. The addresses are written after the
    // settings are renewed and the server exists, since each test has a server of its own.
    void init() {
        test::freshSettings();
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        munkamenet().MasodikKapcsolat = std::make_unique<db::Connection>();
        munkamenet().MasodikKapcsolat->open(test::lastConnectionText());
        server_ = std::make_unique<test::ReplyServer>();
        Workstation::setValue(services::settingKey::termsCatalogueAddress, server_->url(QString()));
        Workstation::setValue(services::settingKey::termsDocumentBase,
                              server_->url(QStringLiteral("/docs/")));
    }
    void cleanup() {
        server_.reset();
        resetMunkamenet();
    }

    void replyRecords_data();
    void replyRecords();
    void replyReaderFuzz();
    void downloadTwiceStoresOnce();
    void downloadFromTwoWorkstationsStoresOnce();
    void catalogueKeysOfAnOlderDatabase();
    void shortRecordStoresNothingOfItsPhase();
    void faultMidPhaseLeavesTheTable();
    void windowFiltersAndShows();
    void windowBuiltFromItsFieldTable();
    void outsideDatabaseNeedsNoFunctionsOfOurs();

  private:
    // Queues the replies in the order in which the download asks: insurers, modes, terms. Each
    // reply serves one request, so this is called again before every further download.
    void answerAll() {
        server_->answer(kInsurers, 200, "text/plain");
        server_->answer(kModes, 200, "text/plain");
        server_->answer(kTerms, 200, "text/plain");
    }
    std::unique_ptr<test::ReplyServer> server_;
};

void TestTerms::replyRecords_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("skipFirst");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("two closed") << "1;A|2;B|" << false << QStringList{"1,A", "2,B"};
    // Only a bar ends a record, so a reply cut off in the middle loses its last piece instead of
    // giving half a record.
    QTest::newRow("last not closed") << "1;A|2;B" << false << QStringList{"1,A"};
    QTest::newRow("terms skip the head") << "fej|1;A|2;B|" << true << QStringList{"1,A", "2,B"};
    QTest::newRow("empty") << "" << false << QStringList{};
    // Two bars in a row make an empty record, which is handed on and not passed over.
    QTest::newRow("empty record") << "1;A||" << false << QStringList{"1,A", ""};
}

void TestTerms::replyRecords() {
    QFETCH(QString, reply);
    QFETCH(bool, skipFirst);
    QFETCH(QStringList, records);
    QStringList got;
    // The namespace has to be written out, because the test of the same name in this class hides
    // the function.
    for (const QStringList& r : documents::replyRecords(reply, skipFirst)) got << r.join(QLatin1Char(','));
    QCOMPARE(got, records);
}

void TestTerms::replyReaderFuzz() {
    // The fixed seed gives the same replies in every run, so a failure can be repeated. The
    // alphabet is rich in separators and has a quote, an accented letter and a line break.
    QRandomGenerator rng(31337);
    const QString alphabet = QStringLiteral("|;0123abcé' \n");
    for (int i = 0; i < 300; ++i) {
        QString reply;
        const int len = int(rng.bounded(200));
        for (int k = 0; k < len; ++k) reply += alphabet[int(rng.bounded(alphabet.size()))];
        const auto records = documents::replyRecords(reply, i % 2 == 1);
        // Each record needs its closing bar, so there can never be more records than bars.
        QVERIFY(records.size() <= reply.count(QLatin1Char('|')));
        // All 300 replies go through the reader, but only the first 60 go on to the database.
        if (i >= 60) continue;
        // the download either stores the reply or names the short record; nothing else escapes
        try {
            // The same text answers all three requests, and rows stored by earlier rounds stay, so
            // repeated codes are met as well. An exception of another type is not caught here and
            // fails the test.
            downloadTerms(sales(), [&](const QString&) { return reply; });
        } catch (const TermsReplyError& e) {
            QVERIFY(e.description().contains(QStringLiteral("rekordja")));
        }
    }
}

// Checks the requests as well as the rows: three POSTs with the command in the address and an
// empty body, in the order b, m, f.
void TestTerms::downloadTwiceStoresOnce() {
    answerAll();
    TermsDownload first = downloadTerms(sales(), fetchFromCatalogue);
    QCOMPARE(first.insurers, 2);
    QCOMPARE(first.modes, 2);
    QCOMPARE(first.terms, 3);
    QCOMPARE(server_->requests().size(), 3);
    const QStringList targets{"/bf_api.php?cmd=b", "/bf_api.php?cmd=m", "/bf_api.php?cmd=f"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(server_->requests()[i].method, QByteArray("POST"));
        QCOMPARE(QString::fromLatin1(server_->requests()[i].target), targets[i]);
        QVERIFY(server_->requests()[i].body.isEmpty());
    }
    QCOMPARE(sales()
                 .scalar(QStringLiteral("SELECT FeltMegnevezes FROM T_Feltetelek WHERE FeltKod = 100"))
                 .toString(),
             QStringLiteral("Casco feltételek O'Brien"));
    QCOMPARE(
        sales().scalar(QStringLiteral("SELECT FileNev FROM T_Feltetelek WHERE FeltKod = 100")).toString(),
        QStringLiteral("casco 2024.pdf"));
    answerAll();
    const TermsDownload second = downloadTerms(sales(), fetchFromCatalogue);
    // The result counts newly stored rows, not received ones, so a catalogue already known gives 0
    // in each phase.
    QCOMPARE(second.insurers + second.modes + second.terms, 0);
    QCOMPARE(count(QStringLiteral("T_Feltetelek")), 3);
}

// A second workstation downloading while the first one's download is still open waits for it and
// then stores none of the rows again.
void TestTerms::downloadFromTwoWorkstationsStoresOnce() {
    // Answers by command without the server, so both connections can call it and get the same
    // catalogue.
    const TermsFetch fetch = [](const QString& command) {
        return QString::fromUtf8(command == QLatin1String("b")   ? kInsurers
                                 : command == QLatin1String("m") ? kModes
                                                                 : kTerms);
    };
    // The tables are made before the transaction is opened, so the second connection finds them
    // while the first one's rows are still uncommitted.
    createTermsTables(sales());
    // Holds the download's job open around the first download, whose rows therefore stay invisible
    // to others until the commit below.
    auto held = std::make_unique<db::JobTransaction>(sales(), kTermsDownloadJob);
    QCOMPARE(downloadTerms(sales(), fetch).terms, 3);
    // Starts at -1 so that a second download that never ran cannot pass for one that stored
    // nothing: the sum would be -3, not 0.
    TermsDownload second{-1, -1, -1};
    const QString failure = test::runWhileHeld(
        test::lastConnectionText(), [&](db::Connection& w) { second = downloadTerms(w, fetch); },
        [&] {
            // The second download may go on only after the commit; it then sees the first one's
            // rows and skips them.
            held->commit();
            held.reset();
        });
    QCOMPARE(failure, QString());
    QCOMPARE(second.insurers + second.modes + second.terms, 0);
    QCOMPARE(count(QStringLiteral("T_Biztosit")), 2);
    QCOMPARE(count(QStringLiteral("T_Modozat")), 2);
    QCOMPARE(count(QStringLiteral("T_Feltetelek")), 3);
}

// Tables that two downloads at once filled twice before the key existed: the copies go and the key
// is made; a code held by two different rows keeps both, and the key waits for them.
void TestTerms::catalogueKeysOfAnOlderDatabase() {
    createTermsTables(sales());
    // Takes the keys of two tables away to get back to the older state, in which the inserts below
    // can store a code twice.
    for (const char* index : {"ux_t_biztosit_kod", "ux_t_modozat_kod"})
        sales().execute(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(index)));
    for (int copy = 0; copy < 2; ++copy) {
        // Both rounds store the same two insurers. The second has no name, so the comparison of
        // copies must treat two NULLs as equal, which a plain SQL "=" does not.
        sales().execute(
            QStringLiteral("INSERT INTO T_Biztosit (BiztKod, BiztNev) VALUES (1, 'Allianz'), (2, NULL)"));
        // Code 10 gets a different name in each round, so these two are no copies and neither may
        // be dropped.
        sales().execute(QStringLiteral("INSERT INTO T_Modozat (ModKod, ModNeve) VALUES (10, ?)"),
                        {copy == 0 ? QStringLiteral("Casco") : QStringLiteral("Casco új")});
    }
    createTermsTables(sales());
    // Four rows have become two, one for each code.
    QCOMPARE(count(QStringLiteral("T_Biztosit")), 2);
    QCOMPARE(count(QStringLiteral("T_Modozat")), 2);
    // Code 1 is refused even with a new name, which shows that the key is on the code alone and is
    // back in force.
    QVERIFY_THROWS_EXCEPTION(
        db::DbError,
        sales().execute(QStringLiteral("INSERT INTO T_Biztosit (BiztKod, BiztNev) VALUES (1, 'Másik')")));
    // The modes still have no key, so a third row with code 10 is accepted.
    sales().execute(QStringLiteral("INSERT INTO T_Modozat (ModKod, ModNeve) VALUES (10, 'Casco')"));
    QCOMPARE(count(QStringLiteral("T_Modozat")), 3);
}

void TestTerms::shortRecordStoresNothingOfItsPhase() {
    server_->answer(kInsurers, 200, "text/plain");
    // The second record has a code but no name. The good first record of this reply must not be
    // stored either.
    server_->answer("10;Casco|20|", 200, "text/plain");
    try {
        downloadTerms(sales(), fetchFromCatalogue);
        QFAIL("a short record must end the download");
    } catch (const TermsReplyError& e) {
        // The message counts records from 1 and names the phase, the fields found and the fields
        // needed.
        QCOMPARE(e.description(),
                 QStringLiteral(
                     "A katalógus válaszának 2. rekordja (módozatok) csak 1 mezőt tartalmaz, 2 kellene."));
    }
    // Each phase is stored by itself: the insurers stay although the modes after them failed.
    QCOMPARE(count(QStringLiteral("T_Biztosit")), 2);
    QCOMPARE(count(QStringLiteral("T_Modozat")), 0);
    QCOMPARE(server_->requests().size(), 2);  // the terms are not asked for
    // a failed request stores nothing of its phase and the download goes on
    test::ScriptedPrompter prompts;
    server_->reset();
    server_->answer(kInsurers, 200, "text/plain");
    // Takes the place of the second reply, so the request for the modes gets no answer. That costs
    // one message and this phase, while the terms are still fetched, unlike after a short record.
    server_->close();
    server_->answer(kTerms, 200, "text/plain");
    const TermsDownload d = downloadTerms(sales(), fetchFromCatalogue);
    QCOMPARE(d.modes, 0);
    QCOMPARE(d.terms, 3);
    QCOMPARE(prompts.requests().size(), 1);
}

// First stores three terms, then breaks a much larger download in the middle of its inserts. The
// codes 1000 to 5999 do not meet the three stored ones, so a single row left behind would show in
// the count.
void TestTerms::faultMidPhaseLeavesTheTable() {
    answerAll();
    downloadTerms(sales(), fetchFromCatalogue);
    QString many = QStringLiteral("fej|");
    for (int i = 0; i < 5000; ++i)
        many += QStringLiteral("%1;Allianz;Casco;T%1;N;2020.01.01;x;f%1.pdf|").arg(1000 + i);
    int inserts = 0;
    sales().setStatementObserver([&](const QString& sql, const QVariantList&) {
        // The counter moves only for inserts into the terms table, as the second half is not
        // evaluated for other statements. Throwing at the second one means that the first has
        // already run and must be undone.
        if (sql.startsWith(QStringLiteral("INSERT INTO T_Feltetelek")) && ++inserts == 2)
            throw Error(QStringLiteral("megszakadt a kapcsolat"));
    });
    // The insurers and modes get empty replies, which hold no records, so the fault can only fall
    // in the phase of the terms.
    QVERIFY_THROWS_EXCEPTION(Error, downloadTerms(sales(), [&](const QString& c) {
                                 return c == QLatin1String("f") ? many : QString();
                             }));
    // Taken off before the counting below, as the observer refers to the local counter, while the
    // connection lives on after this function.
    sales().setStatementObserver(nullptr);
    QVERIFY(inserts >= 2);
    QCOMPARE(count(QStringLiteral("T_Feltetelek")), 3);
}

// The window is built from its field table: every field made, named and tagged inside the window,
// the list in the frame above the page view, and Tab going through the fields in the table's order.
void TestTerms::windowBuiltFromItsFieldTable() {
    const QStringList table = test::fieldTableCheck(termsWindowFields());
    QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
    frmBiztFeltetelek w;
    const QStringList window = test::windowFieldProblems(&w, w.mezok());
    QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
    // The controls are handed over in table order and must come back from the focus chain in the
    // same order.
    QCOMPARE(test::inFocusOrder(&w, test::controlsInTableOrder(w.mezok())),
             test::controlsInTableOrder(w.mezok()));
    QVERIFY(w.Frame1->isAncestorOf(w.FGData) && w.Frame1->isAncestorOf(w.PDFview));
    QCOMPARE(w.mezok().caption(QStringLiteral("txtKeress"))->text(), QStringLiteral("Keresés a leírásban:"));
}

// One pass through the window as a user would make it; each step starts from the filter the one
// before left behind.
void TestTerms::windowFiltersAndShows() {
    test::ScriptedPrompter prompts;
    munkamenet().CegKulcs = QStringLiteral("QUORVANT");
    answerAll();
    downloadTerms(sales(), fetchFromCatalogue);
    frmBiztFeltetelek w;
    w.show();
    QVERIFY(w.Command1->isVisible());
    // Two insurers and the entry for all of them. The box of modes has a single entry until an
    // insurer is chosen.
    QCOMPARE(w.BiztositoCB->count(), 3);
    QCOMPARE(w.BiztositoCB->currentText(), QStringLiteral("(mind)"));
    QCOMPARE(w.ModozatCB->count(), 1);
    // The heading counts as a row of the grid, so an empty list has 1 row and two hits give 3.
    QCOMPARE(w.FGData->rows(), 1);  // empty until narrowed
    // Shift+Enter does nothing, Enter lists every term containing the text, newest first
    w.txtKeress->setText(QStringLiteral("CASCO"));
    QTest::keyClick(w.txtKeress, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(w.FGData->rows(), 1);
    QTest::keyClick(w.txtKeress, Qt::Key_Return);
    QCOMPARE(w.FGData->rows(), 3);
    // Term 100 is from 2024 and term 102 from 2023, so the first stands above the second. Term 101
    // does not contain the text.
    QCOMPARE(w.FGData->textMatrix(1, 0), QStringLiteral("Casco feltételek O'Brien"));
    QCOMPARE(w.FGData->textMatrix(2, 0), QStringLiteral("Generali casco"));
    // The apostrophe is typed as it is and must reach the query as a plain character.
    w.txtKeress->setText(QStringLiteral("o'brien"));
    QTest::keyClick(w.txtKeress, Qt::Key_Return);
    QCOMPARE(w.FGData->rows(), 2);
    // an insurer offers the modes of its terms
    w.txtKeress->clear();
    w.BiztositoCB->setCurrentIndex(w.BiztositoCB->findText(QStringLiteral("Allianz")));
    // Allianz has terms in Casco and Lakás, which with the entry for all makes 3.
    QCOMPARE(w.ModozatCB->count(), 3);
    QCOMPARE(w.FGData->rows(), 3);
    QCOMPARE(w.FGData->textMatrix(1, 0), QStringLiteral("Lakásbiztosítás"));
    w.ModozatCB->setCurrentIndex(w.ModozatCB->findText(QStringLiteral("Casco")));
    // Only term 100 is left under the heading, and this is the row opened below.
    QCOMPARE(w.FGData->rows(), 2);
    // a double click fetches the PDF by its escaped name and shows it
    server_->reset();
    server_->answer(onePagePdf(), 200, "application/pdf");
    w.FGData->setRow(1);
    Q_EMIT w.FGData->dblClick();
    QCOMPARE(server_->lastRequest().method, QByteArray("GET"));
    // The space of "casco 2024.pdf" travels as %20 behind the base address.
    QCOMPARE(server_->lastRequest().target, QByteArray("/docs/casco%202024.pdf"));
    QCOMPARE(w.PDFview->pageCount(), 1);
    QVERIFY(prompts.requests().isEmpty());
    // Slashes in a file name are escaped, so the name stays one part of the path and cannot lead
    // out of the folder. A bare ".." has nothing to escape and gives an empty address instead.
    QCOMPARE(termsDocumentAddress(QStringLiteral("https://f.hu/d/"), QStringLiteral("../x/../../y")),
             QStringLiteral("https://f.hu/d/..%2Fx%2F..%2F..%2Fy"));
    QVERIFY(termsDocumentAddress(QStringLiteral("https://f.hu/d/"), QStringLiteral("..")).isEmpty());
    // the download button: the closing message
    answerAll();
    w.Command1->click();
    QCOMPARE(prompts.lastText(), QStringLiteral("A lekérdezés lefutott"));
}

// An online-sales database that is not Kelvora's own has none of the program's SQL functions: the
// lists still read it, in Hungarian order and with the case-insensitive search.
void TestTerms::outsideDatabaseNeedsNoFunctionsOfOurs() {
    // Replaces the connection made by init(); sales() and the window's lists work on this one from
    // here on.
    munkamenet().MasodikKapcsolat = test::openOutside();
    server_->answer("1;Ödön Zrt.|2;Allianz|3;Zala|4;Óvár|5;ómega|", 200, "text/plain");
    server_->answer(kModes, 200, "text/plain");
    server_->answer(kTerms, 200, "text/plain");
    QCOMPARE(downloadTerms(sales(), fetchFromCatalogue).insurers, 5);
    // Letter case does not count, and ó sorts with o, so "ómega" stands before "Óvár" by its
    // second letter. Ö is a letter of its own after these. A comparison by character codes would
    // put Zala before all four.
    QCOMPARE(termsInsurers(sales()), (QStringList{"Allianz", "ómega", "Óvár", "Ödön Zrt.", "Zala"}));
    QCOMPARE(termsList(sales(), QString(), QString(), QStringLiteral("CASCO")).recordCount(), 2);
    // The capital Á has to match the á in "Lakásbiztosítás", which folding only the letters A to Z
    // would miss.
    QCOMPARE(termsList(sales(), QString(), QString(), QStringLiteral("LAKÁS")).recordCount(), 1);
}

}  // namespace tst_terms

QTEST_MAIN(tst_terms::TestTerms)
#include "tst_terms.moc"
