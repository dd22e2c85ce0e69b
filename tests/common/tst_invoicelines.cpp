// Invoice lines: the rounding of a line's amounts and storing lines, on both backends.
#include "common/invoicing/invoicelines.h"
#include "common/invoicing/invoicingschema.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "db/coreschema.h"
#include "db/dberror.h"
#include "testdb.h"

#include <QSet>
#include <QTest>
#include <atomic>
#include <thread>

using namespace kelvora;
using namespace kelvora::invoicing;

namespace {
// Code-table rows of the fixture.
constexpr int kForint = 1;    // currency, whole units
constexpr int kEuro = 2;      // currency, hundredths
constexpr int kAfa27 = 10;    // VAT 27 %
constexpr int kAfaUres = 11;  // VAT row without a rate
constexpr int kDarab = 20;    // unit "db", kind 2
}  // namespace

// Tests the line calculation alone and then through szamlaTetelMent, which picks the rounding from
// the currency, checks the VAT row and inserts or updates a SZLASOR row. Each test row starts from
// a new database holding the code rows and two empty invoices, so the expected keys count from 1.
// Since db_ is replaced in init, nothing may be carried from one test to the next.
class TestInvoiceLines : public QObject {
    Q_OBJECT
    std::unique_ptr<db::Connection> db_;

    // Adds one szotar row. TKOD tells the kinds apart ("1" VAT, "2" unit, "5" currency), and ERTEK
    // means the rate for VAT but the number of decimals for a currency. A null ertek leaves the
    // column empty.
    void codeRow(int azon, const QString& tkod, const QString& nev, const QVariant& ertek) {
        db_->execute("INSERT INTO szotar (AZON, TKOD, NEV, ERTEK) VALUES (?, ?, ?, ?)",
                     {azon, tkod, nev, ertek});
    }
    // Builds a line that szamlaTetelMent accepts as it stands; a test changes just the fields it
    // is about. AZON is not set here, so a test that updates a line has to set it.
    SzamlaTetelRekord line(double ar, double menny, int afa = kAfa27) {
        SzamlaTetelRekord t;
        t.ME = kDarab;
        t.AFA = afa;
        t.AR = ar;
        t.MENNY = menny;
        // The apostrophes and accented letters must come back unchanged from both backends;
        // newLineIsStoredWithItsAmounts compares them.
        t.MEGN = "Kezelési díj 'A'";
        t.VTSZ = "66.22";
        t.TETELSZAM = kForint;
        return t;
    }
    int lineCount() { return db_->scalar("SELECT COUNT(*) FROM SZLASOR").toInt(); }

  private slots:
    // Rows added here are global data in Qt Test: each test function runs once per backend,
    // combined with its own rows if it has a _data function.
    void initTestCase_data() { test::addBackendRows(); }
    // Registration comes before the first openFresh, because init writes to szotar and SZLA as
    // soon as the database is open.
    void initTestCase() {
        test::freshDataFolder();
        registerInvoicingSchema();
        db::registerCoreSchema();
    }
    // Runs before each test row, so a line stored by one row cannot shift the keys or counts
    // expected by the next.
    void init() {
        resetMunkamenet();
        db_ = test::openFresh();
        codeRow(kForint, "5", "Forint", 0);
        codeRow(kEuro, "5", "Euró", 2);
        codeRow(kAfa27, "1", "27%", 27);
        codeRow(kAfaUres, "1", "?", QVariant(QMetaType(QMetaType::Double)));
        // The value equals the rate of kAfa27, so a lookup by key and value alone would take this
        // unit for a VAT row; only TKOD shows the difference.
        codeRow(kDarab, "2", "db", 27);  // a row of another kind, whatever its value
        db_->execute("INSERT INTO SZLA (AZON, SZLATIP) VALUES (1, 0), (2, 0)");
    }
    void cleanup() { db_.reset(); }

    // pozicio is the power of ten of the last digit kept: -2 keeps hundredths, 0 whole units, and
    // 1 tens, so 149 becomes 150. Halves go away from zero on both sides, so -2.5 gives -3 and not
    // -2.
    void rounding_data() {
        QTest::addColumn<int>("pozicio");
        QTest::addColumn<double>("ertek");
        QTest::addColumn<double>("vart");
        QTest::newRow("half up") << 0 << 2.5 << 3.0;
        QTest::newRow("half away from zero") << 0 << -2.5 << -3.0;
        QTest::newRow("below half") << 0 << 7.49 << 7.0;
        QTest::newRow("hundredths") << -2 << 0.125 << 0.13;
        QTest::newRow("negative hundredths") << -2 << -0.125 << -0.13;
        QTest::newRow("tens") << 1 << 149.0 << 150.0;
        QTest::newRow("tenths") << -1 << 1.25 << 1.3;
        QTest::newRow("zero") << -2 << 0.0 << 0.0;
        // A half in its decimal digits is a half, although 1.005 is a little less in binary.
        QTest::newRow("decimal half") << -2 << 1.005 << 1.01;
    }
    void rounding() {
        QFETCH(int, pozicio);
        QFETCH(double, ertek);
        QFETCH(double, vart);
        // QCOMPARE compares doubles with a small relative tolerance, so a result such as 1.01 need
        // not match the literal to the last bit.
        QCOMPARE(ErtekKerekit(qint16(pozicio), ertek), vart);
    }

    void positionWithoutNegativeOverflows() {
        // qint16 ends at 32767, so -32768 has no negative counterpart in the type. The call has to
        // throw instead of rounding at a wrapped position.
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, ErtekKerekit(-32768, 1.0));
    }

    // Each amount is rounded before the next is derived from it: AR from price * multiplier /
    // divisor, NERT from AR * quantity, AERT from NERT * rate / 100, and BERT is NERT + AERT.
    // Changing that order changes the totals.
    void lineAmounts_data() {
        QTest::addColumn<int>("pozicio");
        QTest::addColumn<double>("ar");
        QTest::addColumn<double>("szorzo");
        QTest::addColumn<double>("oszto");
        QTest::addColumn<double>("menny");
        QTest::addColumn<double>("kulcs");
        QTest::addColumn<QList<double>>("vart");  // AR, NERT, AERT, BERT
        QTest::newRow("whole units") << 0 << 10.0 << 1.0 << 1.0 << 3.0 << 27.0
                                     << QList<double>{10, 30, 8, 38};
        QTest::newRow("VAT half away from zero")
            << 0 << 250.0 << 1.0 << 1.0 << 1.0 << 5.0 << QList<double>{250, 250, 13, 263};
        // 12.5 becomes 13 first, so the net is 26; multiplying before rounding would give 25. The
        // VAT is 7.02, rounded to 7.
        QTest::newRow("unit price rounded first")
            << 0 << 12.5 << 1.0 << 1.0 << 2.0 << 27.0 << QList<double>{13, 26, 7, 33};
        QTest::newRow("hundredths") << -2 << 19.99 << 1.0 << 1.0 << 3.0 << 27.0
                                    << QList<double>{19.99, 59.97, 16.19, 76.16};
        QTest::newRow("negative quantity")
            << 0 << 100.0 << 1.0 << 1.0 << -1.0 << 27.0 << QList<double>{100, -100, -27, -127};
        // 10 * 3 / 4 = 7.5 gives a unit price of 8, then 8 * 2 = 16 net, 4.32 rounded to 4 of VAT,
        // and 20 in all.
        QTest::newRow("multiplier and divisor")
            << 0 << 10.0 << 3.0 << 4.0 << 2.0 << 27.0 << QList<double>{8, 16, 4, 20};
        QTest::newRow("no VAT") << -2 << 3.333 << 1.0 << 1.0 << 3.0 << 0.0
                                << QList<double>{3.33, 9.99, 0, 9.99};
        // a fractional quantity: the net amount comes from the rounded unit price (1235 * 2.5,
        // not 1234.5 * 2.5 = 3086.25), the VAT from the rounded net amount
        QTest::newRow("fractional quantity")
            << 0 << 1234.5 << 1.0 << 1.0 << 2.5 << 27.0 << QList<double>{1235, 3088, 834, 3922};
        QTest::newRow("fractional quantity, hundredths")  // 3.34 * 0.4 = 1.336, not 3.336 * 0.4
            << -2 << 3.336 << 1.0 << 1.0 << 0.4 << 27.0 << QList<double>{3.34, 1.34, 0.36, 1.34 + 0.36};
    }
    void lineAmounts() {
        QFETCH(int, pozicio);
        QFETCH(double, ar);
        QFETCH(double, szorzo);
        QFETCH(double, oszto);
        QFETCH(double, menny);
        QFETCH(double, kulcs);
        QFETCH(QList<double>, vart);
        const SzamlaTetelOsszegek o = szamlaTetelOsszegek(qint16(pozicio), ar, szorzo, oszto, menny, kulcs);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QList<double>{o.AR, o.NERT, o.AERT, o.BERT}), vart);
    }

    // The divisor is the argument after the multiplier. The error has to come before anything is
    // inserted, so the line count stays 0 after the failed store.
    void divisorZeroIsAnError() {
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, szamlaTetelOsszegek(0, 10, 1, 0, 1, 27));
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError,
                                 szamlaTetelMent(*db_, 0, kForint, 1, line(10, 1), true, 1, 0, {}));
        QCOMPARE(lineCount(), 0);
    }

    void onlyKindsZeroAndThreeAreStored_data() {
        QTest::addColumn<int>("tipus");
        QTest::addColumn<bool>("tarolt");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("3") << 3 << true;
    }
    // A kind that is not stored is no error: the call returns key 0 and adds no row. A stored line
    // gets key 1, as the table is empty.
    void onlyKindsZeroAndThreeAreStored() {
        QFETCH(int, tipus);
        QFETCH(bool, tarolt);
        const qint32 azon = szamlaTetelMent(*db_, quint8(tipus), kForint, 1, line(10, 3), true, 1, 1, {});
        QCOMPARE(azon, tarolt ? 1 : 0);
        QCOMPARE(lineCount(), tarolt ? 1 : 0);
    }

    // The linked keys 44, 55, 66, 77 and 123 all differ, so a value written to the wrong column
    // shows up. The amounts are expected in hundredths because the currency argument is kEuro.
    void newLineIsStoredWithItsAmounts() {
        SzamlaTetelRekord t = line(19.99, 3);
        t.SZS_DIJELOLEG = 44;
        t.SZERZ_SZLA = 55;
        t.CIKKSZ = 66;
        t.ugyint_tetel = 77;
        t.TETELSZAM = kEuro;
        QCOMPARE(szamlaTetelMent(*db_, 0, kEuro, 2, t, true, 1, 1, 123), 1);
        // An empty last argument must be stored as NULL in SZERZID, not as 0; the last check reads
        // this second line.
        QCOMPARE(szamlaTetelMent(*db_, 3, kEuro, 2, line(1, 1), true, 1, 1, {}), 2);
        const db::ResultSet rs = db_->query("SELECT * FROM SZLASOR WHERE AZON = 1");
        QCOMPARE(rs.value("SZLA").toInt(), 2);
        QCOMPARE(rs.value("TETELSZAM").toInt(), kEuro);
        QCOMPARE(rs.value("MEGN").toString(), QString("Kezelési díj 'A'"));
        QCOMPARE(rs.value("VTSZ").toString(), QString("66.22"));
        QCOMPARE(rs.value("ME").toInt(), kDarab);
        QCOMPARE(rs.value("MENNY").toDouble(), 3.0);
        QCOMPARE(rs.value("AFA").toInt(), kAfa27);
        QCOMPARE(rs.value("AR").toDouble(), 19.99);
        QCOMPARE(rs.value("NERT").toDouble(), 59.97);
        QCOMPARE(rs.value("AERT").toDouble(), 16.19);
        QCOMPARE(rs.value("BERT").toDouble(), 76.16);
        QCOMPARE(rs.value("SZS_DIJELOLEG").toInt(), 44);
        QCOMPARE(rs.value("SZERZ_SZLA").toInt(), 55);
        QCOMPARE(rs.value("CIKKSZ").toInt(), 66);
        QCOMPARE(rs.value("ugyint_tetel").toInt(), 77);
        QCOMPARE(rs.value("SZERZID").toInt(), 123);
        QVERIFY(db_->scalar("SELECT SZERZID FROM SZLASOR WHERE AZON = 2").isNull());
    }

    void currencyWithoutRowOrDecimalsRoundsToWholeUnits() {
        codeRow(3, "5", "Nincs tizedes", QVariant(QMetaType(QMetaType::Double)));
        // Currency 3 has a row with an empty ERTEK and 999 has no row; both fall back to position
        // 0 without an error.
        for (int valuta : {3, 999}) QCOMPARE(valutaKerekitesiPozicio(*db_, valuta), qint16(0));
        QCOMPARE(valutaKerekitesiPozicio(*db_, kEuro), qint16(-2));
        const qint32 azon = szamlaTetelMent(*db_, 0, 999, 1, line(12.5, 2), true, 1, 1, {});
        // 12.5 rounds to 13, times 2 is 26, plus 7 of VAT is 33. Rounding to hundredths would have
        // given 31.75.
        QCOMPARE(db_->scalar("SELECT BERT FROM SZLASOR WHERE AZON = ?", {azon}).toDouble(), 33.0);
    }

    void vatKeyMustBeAVatRow_data() {
        QTest::addColumn<int>("afa");
        QTest::newRow("row of another kind") << kDarab;
        QTest::newRow("no such row") << 999;
        QTest::newRow("rate empty") << kAfaUres;
    }
    // The bad key is tried as an insert and as an update. Both must fail without a trace: there is
    // still one line, and its price is the 10 stored first, not 99.
    void vatKeyMustBeAVatRow() {
        QFETCH(int, afa);
        QVERIFY(szamlaTetelMent(*db_, 0, kForint, 1, line(10, 1), true, 1, 1, {}) == 1);
        SzamlaTetelRekord t = line(99, 9, afa);
        QVERIFY_THROWS_EXCEPTION(db::DbError, szamlaTetelMent(*db_, 0, kForint, 1, t, true, 1, 1, {}));
        t.AZON = 1;
        QVERIFY_THROWS_EXCEPTION(db::DbError, szamlaTetelMent(*db_, 0, kForint, 1, t, false, 1, 1, {}));
        QCOMPARE(lineCount(), 1);
        QCOMPARE(db_->scalar("SELECT AR FROM SZLASOR WHERE AZON = 1").toDouble(), 10.0);
    }

    // An update replaces the text, quantity, amounts, SZS_DIJELOLEG and CIKKSZ, but leaves SZLA,
    // TETELSZAM, SZERZ_SZLA, ugyint_tetel and SZERZID as the insert set them. The second call
    // passes other values for all of these, so an overwrite would be seen.
    void updateKeepsWhatTheLineBelongsTo() {
        SzamlaTetelRekord t = line(10, 3);
        t.SZERZ_SZLA = 5;
        t.ugyint_tetel = 6;
        t.TETELSZAM = 7;
        const qint32 azon = szamlaTetelMent(*db_, 0, kForint, 1, t, true, 1, 1, 88);
        t = line(250, 2);
        t.AZON = azon;
        t.MEGN = "Módosított";
        t.VTSZ = "1";
        t.SZS_DIJELOLEG = 9;
        t.CIKKSZ = 4;
        t.SZERZ_SZLA = 50;
        t.ugyint_tetel = 60;
        t.TETELSZAM = 70;
        QCOMPARE(szamlaTetelMent(*db_, 3, kEuro, 2, t, false, 1, 1, 99), azon);
        const db::ResultSet rs = db_->query("SELECT * FROM SZLASOR WHERE AZON = ?", {azon});
        QCOMPARE(rs.value("MEGN").toString(), QString("Módosított"));
        QCOMPARE(rs.value("VTSZ").toString(), QString("1"));
        QCOMPARE(rs.value("SZS_DIJELOLEG").toInt(), 9);
        QCOMPARE(rs.value("CIKKSZ").toInt(), 4);
        QCOMPARE(rs.value("MENNY").toDouble(), 2.0);
        // 250 * 2 = 500 net, plus 135 of VAT.
        QCOMPARE(rs.value("BERT").toDouble(), 635.0);
        QCOMPARE(rs.value("SZLA").toInt(), 1);
        QCOMPARE(rs.value("TETELSZAM").toInt(), 7);
        QCOMPARE(rs.value("SZERZ_SZLA").toInt(), 5);
        QCOMPARE(rs.value("ugyint_tetel").toInt(), 6);
        QCOMPARE(rs.value("SZERZID").toInt(), 88);
        QCOMPARE(lineCount(), 1);
    }

    void newKeysRunOnFromTheHighest() {
        db_->execute("INSERT INTO SZLASOR (AZON, SZLA) VALUES (41, 2)");
        // The new key is the highest one plus 1. Counting rows or filling gaps would give 2 or 1
        // here.
        QCOMPARE(szamlaTetelMent(*db_, 0, kForint, 1, line(1, 1), true, 1, 1, {}), 42);
    }

    void sessionFormUsesTheMainConnection() {
        // The session owns the connection for the length of the call and db_ is null meanwhile, so
        // it has to be moved back before the query below.
        munkamenet().FoKapcsolat = std::move(db_);
        QCOMPARE(
            SzamlaTetelMent(InvoiceHandover::munkamenetbol(), 0, kForint, 1, line(10, 3), true, 1, 1, {}), 1);
        db_ = std::move(munkamenet().FoKapcsolat);
        QCOMPARE(db_->scalar("SELECT AERT FROM SZLASOR").toDouble(), 8.0);
    }

    // Two workstations add lines at the same moment: no key is given twice.
    void twoWorkstationsNeverShareALineKey() {
        constexpr int kEach = 30;
        const QString text = test::lastConnectionText();
        // Both workers open their connection first and then wait for each other, so that their
        // inserts really overlap.
        std::atomic<int> ready{0};
        // Each worker writes only to its own list, and the lists are read after both joins, so
        // they need no lock.
        QStringList errors[2];
        auto worker = [&](int w) {
            try {
                db::Connection conn;
                conn.open(text);
                ++ready;
                while (ready.load() < 2) std::this_thread::yield();
                for (int i = 0; i < kEach; ++i)
                    szamlaTetelMent(conn, 0, kForint, w + 1, line(i, 1), true, 1, 1, {});
            } catch (const std::exception& e) {
                // An exception that left the thread function would end the whole program, so its
                // text is kept and checked on the test's thread.
                errors[w] << QString::fromUtf8(e.what());
            }
        };
        std::thread a(worker, 0), b(worker, 1);
        a.join();
        b.join();
        QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).join("; ")));
        QCOMPARE(lineCount(), 2 * kEach);
        QCOMPARE(db_->scalar("SELECT MAX(AZON) FROM SZLASOR").toInt(), 2 * kEach);
        // 60 rows, 60 different keys and a highest key of 60 together show that the keys run from
        // 1 without a gap.
        QCOMPARE(db_->scalar("SELECT COUNT(DISTINCT AZON) FROM SZLASOR").toInt(), 2 * kEach);
    }
};

QTEST_GUILESS_MAIN(TestInvoiceLines)
#include "tst_invoicelines.moc"
