// Invoice numbering: the number rule, the cancellation link and uniqueness under two workstations,
// on both backends.
#include "common/invoicing/invoicenumbers.h"
#include "common/invoicing/invoicingschema.h"
#include "common/rules/session.h"
#include "db/coreschema.h"
#include "db/dberror.h"
#include "db/transaction.h"
#include "testdb.h"
#include "together.h"

#include <QSet>
#include <QTest>
#include <atomic>
#include <thread>

using namespace kelvora;
using namespace kelvora::invoicing;

// Tests how an invoice gets its number from the SZLATOMB row of its year and block, which holds
// the last number given out. The tests set up block rows and invoices, number them through a
// request, the session or a draw of several numbers, and then compare the invoice, the block row
// and the linked rows. The later tests do the same from several connections at once, where the
// block row is the shared state that must neither repeat nor lose a number. Each test row works on
// its own new database, reached through db_.
class TestInvoiceNumbers : public QObject {
    Q_OBJECT
    std::unique_ptr<db::Connection> db_;

    // Adds an invoice without SZLASZAM, which is what makes it open to numbering. GEP starts as
    // '$0' so that existingBlockRow can see it turn into '1'.
    void addInvoice(int azon, int tipus = 0, const QVariant& statusz = 0) {
        db_->execute("INSERT INTO SZLA (AZON, SZLATIP, GEP, STATUSZ) VALUES (?, ?, '$0', ?)",
                     {azon, tipus, statusz});
    }
    // Sets the last number given out for a year and block, so the next one is normally szam + 1. A
    // null szam makes a row with an empty number, which is not the same as having no row.
    void setBlock(const QString& ev, int tomb, const QVariant& szam) {
        db_->execute("INSERT INTO SZLATOMB (EV, SZLATOMB, SZLASZAM) VALUES (?, ?, ?)", {ev, tomb, szam});
    }
    QVariant block(const QString& ev, int tomb) {
        return db_->scalar("SELECT SZLASZAM FROM SZLATOMB WHERE EV = ? AND SZLATOMB = ?", {ev, tomb});
    }
    // An invoice without a number gives an empty string, since a null value converts to empty
    // text.
    QString number(int azon) {
        return db_->scalar("SELECT SZLASZAM FROM SZLA WHERE AZON = ?", {azon}).toString();
    }
    // Fills in a request and numbers the invoice on db_. With the defaults it is an ordinary
    // invoice of 2014 in block 0, with no first number given, no cancelled invoice and numbers
    // running on over the year end.
    QString issue(int azon, const QString& ev = "2014", int kezdo = 0, int tomb = 0, int sztornozott = 0,
                  bool brisel = false) {
        SzamlaszamKeres k;
        k.ev = ev;
        k.szamla = azon;
        k.sztornozott = sztornozott;
        k.kezdoSzam = kezdo;
        k.tomb = tomb;
        k.evenkentUjra = brisel;
        return szamlaszamKioszt(*db_, k);
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        registerInvoicingSchema();
        db::registerCoreSchema();
    }
    void init() {
        // the number's text reads no database: one backend
        static const QStringList adatbazisNelkul{QStringLiteral("numberForm")};
        // The test is matched by its name as text, so renaming numberForm means changing the list
        // too. A test listed here gets no connection: db_ stays null and must not be used.
        if (adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
            // QSKIP in init skips the test function for this row, so the text form is checked once
            // and not once per backend.
            if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
            return resetMunkamenet();
        }
        resetMunkamenet();
        db_ = test::openFresh();
    }
    void cleanup() { db_.reset(); }

    // A print numbers an unnumbered invoice in the year of its date and its own block; a reprint,
    // a collective print and a numbered invoice are left alone.
    void printNumbering() {
        // Invoice 1 is of kind 1 and dated on the last day of 2013; invoice 2 is of kind 0 and has
        // no date.
        db_->execute("INSERT INTO SZLA (AZON, SZLATIP, SZKELT) VALUES (1, 1, ?), (2, 0, NULL)",
                     {QDate(2013, 12, 31)});
        db_->execute("INSERT INTO SZLA (AZON, SZLATIP, SZLASZAM) VALUES (3, 0, 'SZ/2013/00001')");
        // The year comes from SZKELT and not from today, and the block follows SZLATIP, so the
        // request is for block 1 of 2013.
        const auto k = nyomtatasiSzamozas(*db_, 1, 7, false, true);
        QVERIFY(k);
        QCOMPARE(k->ev, QStringLiteral("2013"));
        QCOMPARE(k->szamla, 1);
        QCOMPARE(k->tomb, 1);
        QCOMPARE(k->sztornozott, 7);
        QVERIFY(k->evenkentUjra);
        // Without a date the current year is used, and a negative cancelled invoice becomes 0 in
        // the request.
        QCOMPARE(nyomtatasiSzamozas(*db_, 2, -1555, false, false)->ev,
                 QString::number(QDate::currentDate().year()));
        QCOMPARE(nyomtatasiSzamozas(*db_, 2, -1555, false, false)->sztornozott, 0);
        // No request comes back when the fourth argument is true, when the invoice has a number
        // already, or when the key is negative.
        QVERIFY(!nyomtatasiSzamozas(*db_, 1, 0, true, false));
        QVERIFY(!nyomtatasiSzamozas(*db_, 3, 0, false, false));
        QVERIFY(!nyomtatasiSzamozas(*db_, -1, 0, false, false));
    }

    // Block 0 writes SZ and the other blocks tried write ST. The number is padded to five digits
    // but never cut, so 100000 keeps its six digits.
    void numberForm_data() {
        QTest::addColumn<int>("tomb");
        QTest::addColumn<qint64>("szam");
        QTest::addColumn<QString>("szoveg");
        QTest::newRow("first") << 0 << qint64(1) << "SZ/2014/00001";
        QTest::newRow("cancellation") << 1 << qint64(12) << "ST/2014/00012";
        QTest::newRow("other block") << 7 << qint64(99999) << "ST/2014/99999";
        QTest::newRow("six digits") << 0 << qint64(100000) << "SZ/2014/100000";
    }
    void numberForm() {
        QFETCH(int, tomb);
        QFETCH(qint64, szam);
        QFETCH(QString, szoveg);
        QCOMPARE(szamlaszamSzoveg(tomb, "2014", szam), szoveg);
    }

    // With a row for the year, the next number is the row plus 1, up to 99999. A row at 99999 or
    // above starts again at 1, and an empty row counts as 0.
    void existingBlockRow_data() {
        QTest::addColumn<QVariant>("sor");
        QTest::addColumn<int>("uj");
        QTest::newRow("41") << QVariant(41) << 42;
        QTest::newRow("99998") << QVariant(99998) << 99999;
        QTest::newRow("99999 wraps") << QVariant(99999) << 1;
        QTest::newRow("100000 wraps") << QVariant(100000) << 1;
        QTest::newRow("0") << QVariant(0) << 1;
        QTest::newRow("empty") << QVariant(QMetaType(QMetaType::Int)) << 1;
    }
    void existingBlockRow() {
        QFETCH(QVariant, sor);
        QFETCH(int, uj);
        setBlock("2014", 0, sor);
        setBlock("2013", 0, 500);  // a previous year does not matter once the year has its row
        addInvoice(1);
        // The first number 100 must have no effect, because it counts only while the year has no
        // block row.
        const QString szoveg = issue(1, "2014", 100);
        QCOMPARE(szoveg, szamlaszamSzoveg(0, "2014", uj));
        QCOMPARE(number(1), szoveg);
        QCOMPARE(block("2014", 0).toInt(), uj);
        const db::ResultSet rs = db_->query("SELECT GEP, szlatomb FROM SZLA WHERE AZON = 1");
        QCOMPARE(rs.value("GEP").toString(), QString("1"));
        QCOMPARE(rs.value("szlatomb").toInt(), 0);
        // Two rows, as before the call: the numbering updates the year's row and does not add
        // another.
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM SZLATOMB").toInt(), 2);
    }

    // The year 2015 has no block row yet. The first number then runs on from the previous year's
    // row, or, without a usable one, is the given first number, with 0 taken as 1. Under the
    // Brisel key the previous year is ignored.
    void firstOfYear_data() {
        QTest::addColumn<QVariant>("elozo");  // previous year's row of the block; invalid: none
        QTest::addColumn<int>("kezdo");
        QTest::addColumn<bool>("brisel");
        QTest::addColumn<QString>("vart");
        QTest::addColumn<QString>("kovetkezo");
        QTest::newRow("runs on") << QVariant(456) << 100 << false << "SZ/2015/00457"
                                 << "SZ/2015/00458";
        QTest::newRow("no history: first number") << QVariant() << 100 << false << "SZ/2015/00100"
                                                  << "SZ/2015/00101";
        QTest::newRow("no history: 0 means 1") << QVariant() << 0 << false << "SZ/2015/00001"
                                               << "SZ/2015/00002";
        QTest::newRow("empty previous row")
            << QVariant(QMetaType(QMetaType::Int)) << 7 << false << "SZ/2015/00007"
            << "SZ/2015/00008";
        // Running on over the year end does not wrap, so 99999 is followed by 100000. That is now
        // the year's own row, and the next numbering finds it above 99999 and goes back to 1.
        QTest::newRow("no wrap at the year end") << QVariant(99999) << 0 << false << "SZ/2015/100000"
                                                 << "SZ/2015/00001";
        QTest::newRow("Brisel: first number") << QVariant(456) << 100 << true << "SZ/2015/00100"
                                              << "SZ/2015/00101";
        QTest::newRow("Brisel: 0 means 1") << QVariant(456) << 0 << true << "SZ/2015/00001"
                                           << "SZ/2015/00002";
    }
    void firstOfYear() {
        QFETCH(QVariant, elozo);
        QFETCH(int, kezdo);
        QFETCH(bool, brisel);
        QFETCH(QString, vart);
        QFETCH(QString, kovetkezo);
        // An invalid QVariant means no row at all, while the typed null of "empty previous row"
        // does create a row with an empty number.
        if (elozo.isValid()) setBlock("2014", 0, elozo);
        // If the blocks were mixed up, the result would be 09001.
        setBlock("2014", 1, 9000);  // another block's history does not count
        addInvoice(1);
        addInvoice(2);
        // Through the session, as the windows call it: the year text may carry blanks.
        Munkamenet& m = munkamenet();
        // From here until the connection is moved back db_ is null, so every helper that uses it
        // has to wait.
        m.FoKapcsolat = std::move(db_);
        m.CegKulcs = brisel ? "Brisel" : "kelvora";
        m.SzamlaSzuroSzoveg = " 2015";
        m.SzamlaErtek2 = -1555;
        // SzamlaErtek4 is the key of the invoice to be numbered: 1 for this call, 2 for the next.
        m.SzamlaErtek4 = 1;
        QCOMPARE(SzamlaszamKioszt(InvoiceHandover::munkamenetbol(), kezdo, 0), vart);
        m.SzamlaErtek4 = 2;
        // The first call created the row for 2015, so this one simply adds 1 to it and no longer
        // looks at the first number or at 2014.
        QCOMPARE(SzamlaszamKioszt(InvoiceHandover::munkamenetbol(), kezdo, 0), kovetkezo);
        db_ = std::move(m.FoKapcsolat);
        QCOMPARE(number(1), vart);
        QCOMPARE(number(2), kovetkezo);
        // The third part of "SZ/2015/00458" is read as the decimal number 458, which the block row
        // must hold.
        QCOMPARE(block("2015", 0).toInt(), kovetkezo.section('/', 2).toInt());
    }

    void drawnAtOnce_data() {
        QTest::addColumn<QVariant>("sor");    // the year's row of the block; invalid: none
        QTest::addColumn<QVariant>("elozo");  // the previous year's; invalid: none
        QTest::addColumn<int>("kezdo");
        QTest::addColumn<bool>("brisel");
        QTest::newRow("runs on") << QVariant(41) << QVariant() << 0 << false;
        // From 99998 the four numbers are 99999, 1, 2 and 3, so the wrap falls inside the first
        // draw of three.
        QTest::newRow("wraps half-way") << QVariant(99998) << QVariant() << 0 << false;
        QTest::newRow("beyond the last") << QVariant(100000) << QVariant() << 0 << false;
        QTest::newRow("empty row") << QVariant(QMetaType(QMetaType::Int)) << QVariant() << 0 << false;
        // The first number follows the previous year's row, 99998 + 1 = 99999. The rest follow the
        // new row for 2015, so they wrap to 1, 2 and 3.
        QTest::newRow("first of the year: runs on") << QVariant() << QVariant(99998) << 100 << false;
        QTest::newRow("first of the year: first number") << QVariant() << QVariant() << 100 << false;
        QTest::newRow("Brisel: first number") << QVariant() << QVariant(456) << 0 << true;
    }
    // Numbers drawn at once are the ones issued one after the other would take, and the block
    // row ends where those leave it; a second draw goes on from there.
    void drawnAtOnce() {
        QFETCH(QVariant, sor);
        QFETCH(QVariant, elozo);
        QFETCH(int, kezdo);
        QFETCH(bool, brisel);
        if (sor.isValid()) setBlock("2015", 0, sor);
        if (elozo.isValid()) setBlock("2014", 0, elozo);
        setBlock("2015", 1, 9000);  // another block
        // The request names no invoice: a draw only moves the block row and hands back the texts.
        SzamlaszamKeres k;
        k.ev = " 2015";
        k.kezdoSzam = kezdo;
        k.evenkentUjra = brisel;
        QStringList atOnce;
        QVariant blockAfter;
        {
            // The draw is rolled back so that the one-by-one numbering below starts from the same
            // block rows. What it left in the block row has to be read before that.
            db::Transaction tx(*db_);
            atOnce = szamlaszamokFoglal(*db_, k, 3);
            atOnce += szamlaszamokFoglal(*db_, k, 1);
            // Drawing zero numbers gives an empty list; the block row is read after it, so a move
            // here would show too.
            QCOMPARE(szamlaszamokFoglal(*db_, k, 0), QStringList());
            blockAfter = block("2015", 0);
            tx.rollback();
        }
        QStringList oneByOne;
        // Four invoices, to match the draws of 3 and 1.
        for (int i = 1; i <= 4; ++i) {
            addInvoice(i);
            oneByOne << issue(i, "2015", kezdo, 0, 0, brisel);
        }
        QCOMPARE(atOnce, oneByOne);
        QCOMPARE(blockAfter, block("2015", 0));
        QCOMPARE(block("2015", 1).toInt(), 9000);
    }

    void blocksRunSeparately() {
        setBlock("2014", 0, 41);
        // Odd keys become kind 1 and even keys kind 0, and the calls below alternate between the
        // blocks. Block 1 has no row and starts at 1, while block 0 goes on from 41 to 42 and 43.
        for (int i = 1; i <= 4; ++i) addInvoice(i, i % 2);
        QCOMPARE(issue(1, "2014", 0, 1), QString("ST/2014/00001"));
        QCOMPARE(issue(2, "2014", 0, 0), QString("SZ/2014/00042"));
        QCOMPARE(issue(3, "2014", 0, 1), QString("ST/2014/00002"));
        QCOMPARE(issue(4, "2014", 0, 0), QString("SZ/2014/00043"));
        QCOMPARE(db_->scalar("SELECT szlatomb FROM SZLA WHERE AZON = 3").toInt(), 1);
    }

    void cancellationLinksAndFreesNotices() {
        addInvoice(1);
        db_->execute("UPDATE SZLA SET SZLASZAM = 'SZ/2014/00005', GEP = '1' WHERE AZON = 1");
        // STATUSZ 1 is the key of the cancelled invoice. The numbering must leave it as it is and
        // write the link in the other direction.
        addInvoice(2, 1, 1);  // the cancellation invoice already points to the cancelled one
        // Three notices with DE_SZLA 110, 111 and 112, so a value that stays can be told from one
        // that was cleared.
        for (int de : {10, 11, 12})
            db_->execute("INSERT INTO d_dijeloiras (DE_ID, DE_TIPUS, DE_SZLA) VALUES (?, 1, ?)",
                         {de, 100 + de});
        db_->execute(
            "INSERT INTO SZLASOR (AZON, SZLA, SZS_DIJELOLEG) VALUES (1, 1, 10), (2, 1, 11), (3, 1, 12)");
        // The cancellation covers notices 10 and 11; its third line has 0, which refers to no
        // notice. Notice 12 is only on the cancelled invoice.
        db_->execute(
            "INSERT INTO SZLASOR (AZON, SZLA, SZS_DIJELOLEG) VALUES (4, 2, 10), (5, 2, 11), (6, 2, 0)");
        QCOMPARE(issue(2, "2014", 0, 1, 1), QString("ST/2014/00001"));
        // The cancelled invoice now holds the key of the invoice that cancels it, so the two point
        // to each other.
        QCOMPARE(db_->scalar("SELECT STATUSZ FROM SZLA WHERE AZON = 1").toInt(), 2);
        QCOMPARE(db_->scalar("SELECT STATUSZ FROM SZLA WHERE AZON = 2").toInt(), 1);
        QCOMPARE(number(1), QString("SZ/2014/00005"));
        const db::ResultSet rs =
            db_->query("SELECT DE_ID, DE_TIPUS, DE_SZLA FROM d_dijeloiras ORDER BY DE_ID");
        // The notices on the lines of the cancellation invoice are freed by emptying both columns.
        // Notice 12 keeps its values, so the lines of the cancelled invoice do not decide.
        QVERIFY(rs.at(0, "DE_TIPUS").isNull() && rs.at(0, "DE_SZLA").isNull());
        QVERIFY(rs.at(1, "DE_TIPUS").isNull() && rs.at(1, "DE_SZLA").isNull());
        QCOMPARE(rs.at(2, "DE_TIPUS").toInt(), 1);
        QCOMPARE(rs.at(2, "DE_SZLA").toInt(), 112);
    }

    // With no notice on its lines, the cancellation still links the two invoices, and a notice
    // that is not on them is left alone.
    void cancellationWithoutNotices() {
        addInvoice(1);
        addInvoice(2, 1, 1);
        db_->execute("INSERT INTO d_dijeloiras (DE_ID, DE_TIPUS, DE_SZLA) VALUES (10, 1, 5)");
        db_->execute("INSERT INTO SZLASOR (AZON, SZLA, SZS_DIJELOLEG) VALUES (1, 2, 0)");
        issue(2, "2014", 0, 1, 1);
        QCOMPARE(db_->scalar("SELECT STATUSZ FROM SZLA WHERE AZON = 1").toInt(), 2);
        QCOMPARE(db_->scalar("SELECT DE_TIPUS FROM d_dijeloiras").toInt(), 1);
    }

    void noLinkWithoutCancelledInvoice_data() {
        QTest::addColumn<int>("sztornozott");
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -1555;
    }
    // Zero and negative keys both mean that nothing is cancelled. The invoice being numbered does
    // have a line with notice 10, so the notice stays tied only because there is no cancelled
    // invoice. STATUSZ 7 on the other invoice would show a stray link.
    void noLinkWithoutCancelledInvoice() {
        QFETCH(int, sztornozott);
        addInvoice(1, 0, 7);
        addInvoice(2);
        db_->execute("INSERT INTO d_dijeloiras (DE_ID, DE_TIPUS, DE_SZLA) VALUES (10, 1, 5)");
        db_->execute("INSERT INTO SZLASOR (AZON, SZLA, SZS_DIJELOLEG) VALUES (1, 2, 10)");
        issue(2, "2014", 0, 0, sztornozott);
        QCOMPARE(db_->scalar("SELECT STATUSZ FROM SZLA WHERE AZON = 1").toInt(), 7);
        QCOMPARE(db_->scalar("SELECT STATUSZ FROM SZLA WHERE AZON = 2").toInt(), 0);
        QCOMPARE(db_->scalar("SELECT DE_TIPUS FROM d_dijeloiras").toInt(), 1);
        QCOMPARE(db_->scalar("SELECT DE_SZLA FROM d_dijeloiras").toInt(), 5);
    }

    // A refused numbering takes no number: the block row stays where it was.
    void refusedChangesNothing_data() {
        QTest::addColumn<int>("szamla");
        QTest::addColumn<QString>("ev");
        QTest::addColumn<QString>("uzenet");
        QTest::newRow("already numbered") << 1 << "2014"
                                          << "A számla már sorszámot kapott: SZ/2014/00003";
        QTest::newRow("no such invoice") << 9 << "2014"
                                         << "A sorszámozandó számla nem található (azonosító: 9).";
        QTest::newRow("not a year") << 2 << "20x4"
                                    << "Hibás a számla éve: \"20x4\".";
        QTest::newRow("empty year") << 2 << ""
                                    << "Hibás a számla éve: \"\".";
    }
    // Each refusal is recognised by its exact message. Invoice 1 is also passed as the cancelled
    // one, so its STATUSZ of 0 shows that the link was not written either.
    void refusedChangesNothing() {
        QFETCH(int, szamla);
        QFETCH(QString, ev);
        QFETCH(QString, uzenet);
        setBlock("2014", 0, 3);
        addInvoice(1);
        db_->execute("UPDATE SZLA SET SZLASZAM = 'SZ/2014/00003', GEP = '1' WHERE AZON = 1");
        addInvoice(2);
        try {
            issue(szamla, ev, 0, 0, 1);
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QCOMPARE(e.description(), uzenet);
        }
        QCOMPARE(block("2014", 0).toInt(), 3);
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM SZLATOMB").toInt(), 1);
        QCOMPARE(number(1), QString("SZ/2014/00003"));
        QVERIFY(number(2).isEmpty());
        QCOMPARE(db_->scalar("SELECT STATUSZ FROM SZLA WHERE AZON = 1").toInt(), 0);
        // After the refusal the next valid request gets 4, right after the 3 in the block row.
        QCOMPARE(issue(2), QString("SZ/2014/00004"));
    }

    // Two workstations number invoices of the same year and block at the same time, starting from a
    // year without its block row: every invoice gets its own number and none is skipped.
    void twoWorkstationsNeverShareANumber() {
        constexpr int kEach = 40;
        for (int i = 1; i <= 2 * kEach; ++i) addInvoice(i);
        const QString text = test::lastConnectionText();
        // Holds both workers back until each has its connection open, so that they meet at the
        // missing block row.
        std::atomic<int> ready{0};
        QStringList errors[2];
        auto worker = [&](int w) {
            try {
                db::Connection conn;
                conn.open(text);
                ++ready;
                while (ready.load() < 2) std::this_thread::yield();
                for (int i = 0; i < kEach; ++i) {
                    SzamlaszamKeres k;
                    k.ev = "2030";
                    // Worker 0 takes invoices 1 to 40 and worker 1 takes 41 to 80. No invoice is
                    // shared, so the block row is what they compete for.
                    k.szamla = w * kEach + i + 1;
                    k.kezdoSzam = 1;
                    szamlaszamKioszt(conn, k);
                }
            } catch (const std::exception& e) {
                errors[w] << QString::fromUtf8(e.what());
            }
        };
        std::thread a(worker, 0), b(worker, 1);
        a.join();
        b.join();
        QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).join("; ")));
        const db::ResultSet rs = db_->query("SELECT SZLASZAM FROM SZLA");
        QSet<QString> numbers;
        for (int i = 0; i < rs.recordCount(); ++i) numbers << rs.at(i, 0).toString();
        QSet<QString> expected;
        for (int n = 1; n <= 2 * kEach; ++n) expected << szamlaszamSzoveg(0, "2030", n);
        // 80 invoices giving the full set of 80 numbers leaves no room for a duplicate or a gap.
        QCOMPARE(numbers, expected);
        QCOMPARE(block("2030", 0).toInt(), 2 * kEach);
        // Both workers may find the year without a row, yet only one row may be created for it.
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM SZLATOMB").toInt(), 1);
    }

    // Eight workstations number invoices at once: the numbers are 1 to the count, none twice, none
    // skipped, and the block row holds the last one. (bench_invoicing runs 8 x 1,000 of them.)
    void eightWorkstationsNumberAtOnce() {
        constexpr int kStations = 8, kEach = 125;
        {
            // One transaction for all 1,000 inserts spares a commit for each row.
            db::Transaction t(*db_);
            for (int i = 1; i <= kStations * kEach; ++i) addInvoice(i);
            t.commit();
        }
        const QString text = test::lastConnectionText();
        std::vector<std::function<void()>> jobs;
        for (int w = 0; w < kStations; ++w)
            jobs.push_back([&text, w] {
                // Each job opens its own connection inside the job, and w is captured by value
                // because the loop variable is gone when the job runs.
                db::Connection conn;
                conn.open(text);
                for (int i = 0; i < kEach; ++i) {
                    SzamlaszamKeres k;
                    k.ev = "2030";
                    k.szamla = w * kEach + i + 1;
                    k.kezdoSzam = 1;
                    szamlaszamKioszt(conn, k);
                }
            });
        const QStringList failures = test::runTogether(jobs);
        // Comparing the joined texts instead of testing for emptiness prints the failures when
        // there are any.
        QCOMPARE(failures.join(QString()), QString());
        const db::ResultSet rs = db_->query("SELECT SZLASZAM FROM SZLA");
        QSet<QString> numbers;
        for (int i = 0; i < rs.recordCount(); ++i) numbers << rs.at(i, 0).toString();
        // As many different numbers as invoices means that none was given twice. Together with the
        // block row at 1,000 this also rules out a jump ahead.
        QCOMPARE(numbers.size(), kStations * kEach);
        for (int n : {1, kStations * kEach / 2, kStations * kEach})
            QVERIFY(numbers.contains(szamlaszamSzoveg(0, "2030", n)));
        QVERIFY(!numbers.contains(szamlaszamSzoveg(0, "2030", kStations * kEach + 1)));
        QCOMPARE(block("2030", 0).toInt(), kStations * kEach);
    }

    // Workstations drawing numbers at once beside others numbering invoices one by one, from a
    // year without its block row: every number from 1 to the count once, the block row at the last.
    void drawsBesideSingleNumbers() {
        constexpr int kDraws = 5, kPerDraw = 10, kSingles = 20;
        {
            db::Transaction t(*db_);
            for (int i = 1; i <= 2 * kSingles; ++i) addInvoice(i);
            t.commit();
        }
        const QString text = test::lastConnectionText();
        // One list per drawing job, read only after runTogether has returned.
        QStringList drawn[2];
        std::vector<std::function<void()>> jobs;
        for (int w = 0; w < 2; ++w) {
            jobs.push_back([&text, &drawn, w] {
                db::Connection conn;
                conn.open(text);
                SzamlaszamKeres k;
                k.ev = "2030";
                k.kezdoSzam = 1;
                for (int i = 0; i < kDraws; ++i) {
                    // The caller owns the transaction around a draw. Until the commit, the moved
                    // block row is not final and the drawn numbers could still be taken back, as
                    // drawnAtOnce does with its rollback.
                    db::Transaction tx(conn);
                    drawn[w] += szamlaszamokFoglal(conn, k, kPerDraw);
                    tx.commit();
                }
            });
            jobs.push_back([&text, w] {
                db::Connection conn;
                conn.open(text);
                for (int i = 0; i < kSingles; ++i) {
                    SzamlaszamKeres k;
                    k.ev = "2030";
                    k.szamla = w * kSingles + i + 1;
                    k.kezdoSzam = 1;
                    szamlaszamKioszt(conn, k);
                }
            });
        }
        QCOMPARE(test::runTogether(jobs).join(QString()), QString());
        QStringList numbers = drawn[0] + drawn[1];
        const db::ResultSet rs = db_->query("SELECT SZLASZAM FROM SZLA");
        for (int i = 0; i < rs.recordCount(); ++i) numbers << rs.at(i, 0).toString();
        // Two jobs draw 5 * 10 numbers and two number 20 invoices each: 2 * (50 + 20) = 140.
        constexpr int kAll = 2 * (kDraws * kPerDraw + kSingles);
        QSet<QString> expected;
        for (int n = 1; n <= kAll; ++n) expected << szamlaszamSzoveg(0, "2030", n);
        // The length is checked on the list, because turning it into a set would hide a number
        // given twice.
        QCOMPARE(numbers.size(), kAll);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()), expected);
        QCOMPARE(block("2030", 0).toInt(), kAll);
    }

    // While one workstation's numbering transaction is open, the other waits for it and then takes
    // the following number.
    void secondWorkstationWaitsForTheFirst() {
        addInvoice(1);
        addInvoice(2);
        setBlock("2014", 0, 10);
        // The numbering below has to join this transaction and not commit it; otherwise the second
        // workstation would have nothing to wait for.
        db_->begin();
        SzamlaszamKeres k;
        k.ev = "2014";
        k.szamla = 1;
        QCOMPARE(szamlaszamKioszt(*db_, k), QString("SZ/2014/00011"));  // inside the open transaction
        std::atomic<bool> done{false};
        QString second, error;
        std::thread t([&] {
            try {
                db::Connection conn;
                conn.open(test::lastConnectionText());
                SzamlaszamKeres k2;
                k2.ev = "2014";
                k2.szamla = 2;
                second = szamlaszamKioszt(conn, k2);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            // Set after a failure as well, so a second workstation that gives up early is not
            // mistaken for one that is waiting.
            done = true;
        });
        // Gives the second workstation time to finish, if it were not held up by the open
        // transaction.
        QTest::qWait(300);
        // Has to be read before the commit, since the other thread may finish at any moment after
        // it.
        const bool waited = !done.load();
        db_->commit();
        // The join comes before the checks: a failed check returns from the function, and
        // destroying a thread that has not been joined ends the program.
        t.join();
        QVERIFY(waited);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // 12 and not 11: the second workstation must read the block row after the first one's
        // commit, not the value from before its wait.
        QCOMPARE(second, QString("SZ/2014/00012"));
        QCOMPARE(block("2014", 0).toInt(), 12);
    }

    // A numbering held open for longer than the second workstation's busy time-out, many times
    // over: the second one waits on instead of failing, and takes the following number.
    void secondWorkstationWaitsPastItsBusyTimeOut() {
        addInvoice(1);
        addInvoice(2);
        setBlock("2014", 0, 10);
        // Stays open until the last callback commits it, so the block row for 2014 is held all
        // through the second numbering's wait.
        db::Transaction held(*db_);
        SzamlaszamKeres k;
        k.ev = "2014";
        k.szamla = 1;
        QCOMPARE(szamlaszamKioszt(*db_, k), QString("SZ/2014/00011"));
        QString second;
        // The first callback does the second workstation's work on the connection it is given; the
        // second one ends the hold. A failure comes back as text, and an empty text means the
        // numbering got through.
        const QString failure = test::runWhileHeld(
            test::lastConnectionText(),
            [&](db::Connection& conn) {
                SzamlaszamKeres k2;
                k2.ev = "2014";
                k2.szamla = 2;
                second = szamlaszamKioszt(conn, k2);
            },
            [&] { held.commit(); });
        QCOMPARE(failure, QString());
        QCOMPARE(second, QString("SZ/2014/00012"));
        QCOMPARE(block("2014", 0).toInt(), 12);
    }
};

QTEST_GUILESS_MAIN(TestInvoiceNumbers)
#include "tst_invoicenumbers.moc"
