// What an agent is paid of a received commission on both backends: agents of each commission
// system, with and without a rate per main insurer, through the period closing, the client-side
// distribution and the posting of loaded commission followed by the closing.
#include "closingfixture.h"
#include "commission/closing/clientdistribution.h"
#include "commission/closing/posting.h"
#include "db/procedures.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::commission::closing;
using test::ex;

namespace {
const QDate kPosted(2014, 7, 20);
const QDate kUntil(2014, 7, 31);

// Agent 100 of the system under test holds 60 % of contract K-1 (casco, insurer 5 of main insurer
// TST), agent 200 of system 8 the other 40 %. Agent 100's own rates: a classic 15 % of the received
// rate; dealer casco 9 % until 2014.08.01 and 11 % from then. The commission: 6600 at 20 % of 33000.
void fixture(int system, const QVariant& contractRate) {
    test::addAgent(100, QStringLiteral("Agent 100"), {}, system);
    test::addAgent(200, QStringLiteral("Agent 200"), {}, 8);
    ex(QStringLiteral(
           "UPDATE Uzkot SET UKJUTKA4 = 15, UKJutCasco = 9, \"UKJutCascoÚj\" = 11, \"UKJutKöt\" = 7, "
           "\"UKJutKötÚj\" = 8, \"ÚjJutÉrv\" = ? WHERE UKKOD = 100"),
       {QDate(2014, 8, 1)});
    ex(QStringLiteral(
        "INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (901, 'TST', "
        "'Teszt')"));
    test::addInsurer(5, QStringLiteral("Allianz"), QStringLiteral("TST"));
    test::addMode(10, QStringLiteral("Casco"), {}, {}, {});
    test::addSlotContract(1, "K-1", QDate(2014, 7, 1), {100, 200, {}, 60.0, 40.0, {}, 60.0, 40.0});
    if (contractRate.isValid())
        ex(QStringLiteral("UPDATE szerzek SET \"JutalékSzázalék\" = ? WHERE \"Szerződéssorszám\" = 1"),
           {contractRate});
}

// Agent 100's rates with main insurer TST: casco 25 % binding, 5 % maintenance, on the base `alap`
// (0 the commission received, 1 the premium paid); an ended row of 50 % before it.
void insurerRates(int alap) {
    const QString sql = QStringLiteral(
        "INSERT INTO D_UzKotJutSzBizt (UkKod, FoBiztosito, CascoSzazal, CascoFentSz, KGFBSzazal, ErvTol, "
        "ErvIg, Jutalekalap) VALUES (100, 901, ?, 5, 99, ?, ?, ?)");
    ex(sql, {50.0, QDate(2013, 1, 1), QDate(2013, 12, 31), alap});
    ex(sql, {25.0, QDate(2014, 1, 1), test::nullDate(), alap});
}

void close() {
    db::Procedures::call(test::fo(), QStringLiteral("D_JutalekKiosztas"),
                         QVariantList{kUntil, QStringLiteral("2014.07")});
}

// A rate row of an agent with a main insurer: binding and maintenance casco rates, on the
// commission received.
void insurerRate(int agent, int mainInsurer, double binding, double maintenance, const QDate& from,
                 const QVariant& until = test::nullDate()) {
    ex(QStringLiteral("INSERT INTO D_UzKotJutSzBizt (UkKod, FoBiztosito, CascoSzazal, CascoFentSz, ErvTol, "
                      "ErvIg, Jutalekalap) VALUES (?, ?, ?, ?, ?, ?, 0)"),
       {agent, mainInsurer, binding, maintenance, from, until});
}

// A received row of 10000 at 20 % of 100000 awaiting distribution, of the period from `start` (none:
// the recording day stands for it).
void received(int contract, int kind, const QVariant& start, int insurer) {
    ex(QStringLiteral(
           "INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, MODKOD, BIZTOSITO, EVESDIJ, SZAZALEK, "
           "JUTALAP, OSSZEG, TERHKEZD, TERHVEGE, SZAMFDAT, JUTTIPUS) VALUES (?, ?, 10, ?, 120000, 20, "
           "100000, "
           "10000, ?, ?, ?, ?)"),
       {contract, QStringLiteral("K-%1").arg(contract), insurer, start.isValid() ? start : test::nullDate(),
        kUntil, QDate(2014, 7, 16), kind});
}
}  // namespace

class TestAgentPay : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerClosingTestModules(); }
    void init() { test::freshCommissionSession(); }

    void eachSystemByItsRule_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("rates");  // -1 none, else the base of agent 100's rate per main insurer
        QTest::addColumn<QVariant>("contractRate");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("amount");  // agent 100's; -1 for no item
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("base");
        const QVariant none;
        // road, system, rates, contract rate, kind, amount, percent, base
        QTest::newRow("closing, set at the contract")
            << "closing" << 8 << -1 << none << 1 << 3960.0 << 20.0 << 19800.0;
        QTest::newRow("closing, set at the contract, insurer rate")
            << "closing" << 8 << 0 << none << 1 << 3960.0 << 20.0 << 19800.0;
        QTest::newRow("closing, classic") << "closing" << 0 << -1 << none << 1 << 594.0 << 3.0 << 19800.0;
        QTest::newRow("closing, classic, continuing")
            << "closing" << 0 << -1 << none << 2 << 594.0 << 3.0 << 19800.0;
        QTest::newRow("closing, classic, insurer rate on commission")
            << "closing" << 0 << 0 << none << 1 << 990.0 << 25.0 << 3960.0;
        QTest::newRow("closing, classic, insurer maintenance rate")
            << "closing" << 0 << 0 << none << 2 << 198.0 << 5.0 << 3960.0;
        QTest::newRow("closing, classic, insurer rate on premium")
            << "closing" << 0 << 1 << none << 1 << 4950.0 << 25.0 << 19800.0;
        QTest::newRow("closing, dealer") << "closing" << 4 << -1 << none << 1 << 1782.0 << 9.0 << 19800.0;
        QTest::newRow("closing, dealer, insurer rate")
            << "closing" << 4 << 0 << none << 1 << 990.0 << 25.0 << 3960.0;
        QTest::newRow("closing, dealer, contract rate")
            << "closing" << 4 << 0 << QVariant(12.0) << 1 << 2376.0 << 12.0 << 19800.0;
        QTest::newRow("closing, dealer, continuing")
            << "closing" << 4 << -1 << none << 2 << -1.0 << 0.0 << 0.0;
        QTest::newRow("closing, commission-free") << "closing" << 5 << 0 << none << 1 << -1.0 << 0.0 << 0.0;
        QTest::newRow("closing, broker firm")
            << "closing" << 3 << -1 << none << 1 << 3960.0 << 20.0 << 19800.0;
        QTest::newRow("closing, broker firm, insurer rate")
            << "closing" << 3 << 0 << none << 1 << 990.0 << 25.0 << 3960.0;
        QTest::newRow("client, classic") << "client" << 0 << -1 << none << 1 << 594.0 << 3.0 << 19800.0;
        QTest::newRow("client, classic, insurer rate")
            << "client" << 0 << 0 << none << 1 << 594.0 << 3.0 << 19800.0;
        QTest::newRow("client, dealer") << "client" << 4 << -1 << none << 1 << 1782.0 << 9.0 << 19800.0;
        QTest::newRow("client, set at the contract")
            << "client" << 8 << -1 << none << 1 << -1.0 << 0.0 << 0.0;
        QTest::newRow("posting, set at the contract")
            << "posting" << 8 << -1 << none << 1 << 3960.0 << 12.0 << 0.0;
        QTest::newRow("posting, classic") << "posting" << 0 << -1 << none << 1 << 594.0 << 3.0 << 19800.0;
        QTest::newRow("posting, classic, insurer rate")
            << "posting" << 0 << 0 << none << 1 << 990.0 << 25.0 << 3960.0;
        QTest::newRow("posting, dealer") << "posting" << 4 << -1 << none << 1 << 1782.0 << 9.0 << 19800.0;
        QTest::newRow("posting, commission-free") << "posting" << 5 << -1 << none << 1 << -1.0 << 0.0 << 0.0;
        QTest::newRow("posting, broker firm") << "posting" << 3 << -1 << none << 1 << -1.0 << 0.0 << 0.0;
    }

    // Two classic agents with rates of their own per main insurer and period, on contracts of two
    // main insurers, by slots and by an agents list: each item is paid by the rate row of its own
    // agent, main insurer and period start, and the items come in the order of the received rows,
    // then the slots, then the list by agent.
    void ratesPerAgentMainInsurerAndPeriod() {
        for (int agent : {100, 110}) test::addAgent(agent, QStringLiteral("Agent %1").arg(agent), {}, 0);
        ex(QStringLiteral("UPDATE Uzkot SET UKJUTKA4 = 15"));  // the classic rate: 3 % of a 20 % row
        ex(
            QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (901, "
                           "'TST', 'Teszt'), (902, 'MSK', 'Másik')"));
        test::addInsurer(5, QStringLiteral("Allianz"), QStringLiteral("TST"));
        test::addInsurer(6, QStringLiteral("Generali"), QStringLiteral("MSK"));
        test::addMode(10, QStringLiteral("Casco"), {}, {}, {});
        test::addSlotContract(1, "K-1", QDate(2014, 1, 1), {100, 110, {}, 50.0, 50.0, {}, 50.0, 50.0});
        test::addSlotContract(2, "K-2", QDate(2014, 1, 1), {110, 100, {}, 40.0, 60.0, {}, 40.0, 60.0}, 10, 6);
        test::addSlotContract(3, "K-3", QDate(2014, 1, 1), {});
        ex(QStringLiteral(
            "INSERT INTO d_szerzuzkot (SzerzID, UkKod, UkResz, Allapot) VALUES (3, 110, 70, 1), "
            "(3, 100, 30, 1)"));
        insurerRate(100, 901, 50, 50, QDate(2013, 1, 1), QDate(2013, 12, 31));
        insurerRate(100, 901, 25, 5, QDate(2014, 1, 1));
        insurerRate(100, 901, 30, 6, QDate(2014, 7, 15));
        insurerRate(100, 901, 77, 77, QDate(2014, 7, 20), QDate(2014, 7, 20));  // ends where it starts
        insurerRate(100, 902, 12, 2, QDate(2014, 1, 1));
        insurerRate(110, 901, 18, 4, QDate(2014, 1, 1));
        insurerRate(110, 901, 19, 4, QDate(2014, 1, 1));  // the later of two of one start
        received(1, 1, QDate(2014, 7, 1), 5);
        received(1, 1, QDate(2014, 7, 20), 5);
        received(2, 1, QDate(2014, 7, 1), 6);
        received(3, 1, QDate(2014, 7, 20), 5);
        received(1, 1, {}, 5);  // recorded on 16 July
        received(1, 2, QDate(2014, 7, 1), 5);
        received(1, 1, QDate(2013, 6, 1), 5);
        close();
        const db::ResultSet items = test::fo().query(QStringLiteral(
            "SELECT \"JPriSorszám\", JuUkKod, JuSzazal, JuOssz, JuAlap FROM Jutalek ORDER BY \"Sorszám\""));
        QStringList got;
        for (const auto& r : items.rows())
            got << QStringLiteral("%1 %2: %3 %, %4 of %5")
                       .arg(r.value(0).toInt())
                       .arg(r.value(1).toInt())
                       .arg(r.value(2).toDouble())
                       .arg(r.value(3).toDouble())
                       .arg(r.value(4).toDouble());
        const QStringList expected{
            "1 100: 25 %, 1250 of 5000", "1 110: 19 %, 950 of 5000",    // 1 July
            "2 100: 30 %, 1500 of 5000", "2 110: 19 %, 950 of 5000",    // 20 July: the later start
            "3 110: 3 %, 1200 of 40000", "3 100: 12 %, 720 of 6000",    // the other main insurer
            "4 100: 30 %, 900 of 3000",  "4 110: 19 %, 1330 of 7000",   // the list, by agent
            "5 100: 30 %, 1500 of 5000", "5 110: 19 %, 950 of 5000",    // by the recording day
            "6 100: 5 %, 250 of 5000",   "6 110: 4 %, 200 of 5000",     // maintenance rates
            "7 100: 50 %, 2500 of 5000", "7 110: 3 %, 1500 of 50000"};  // a period of 2013
        QCOMPARE(got, expected);
    }

    // Agent 100 is paid by its system's rule on whichever road; agent 200 (set at the contract) is
    // paid its 40 % once; a percentage of a base gives its amount.
    void eachSystemByItsRule() {
        QFETCH(QString, road);
        QFETCH(int, system);
        QFETCH(int, rates);
        QFETCH(QVariant, contractRate);
        QFETCH(int, kind);
        QFETCH(double, amount);
        QFETCH(double, percent);
        QFETCH(double, base);
        fixture(system, contractRate);
        if (rates >= 0) insurerRates(rates);
        if (road == QLatin1String("posting")) {
            test::addLoadedItem("K-1", 33000, 20, 6600, QStringLiteral("2014.07.01"),
                                QStringLiteral("2014.07.31"));
            QCOMPARE(postLoadedCommission(test::fo(), 7, kPosted).posted, 1);
            close();
        } else {
            test::addReceived(1, "K-1", 6600, kind, QDate(2014, 7, 10), {}, 5, 33000, 20);
            if (road == QLatin1String("client"))
                distributeOnWorkstation(test::fo(), 7, kPosted);
            else
                close();
        }
        const db::ResultSet own =
            test::fo().query("SELECT JuOssz, JuSzazal, JuAlap FROM Jutalek WHERE JuUkKod = 100");
        if (amount < 0) {
            QCOMPARE(own.recordCount(), 0);
        } else {
            QCOMPARE(own.recordCount(), 1);
            QCOMPARE(own.at(0, 0).toDouble(), amount);
            QCOMPARE(own.at(0, 1).toDouble(), percent);
            QCOMPARE(own.at(0, 2).toDouble(), base);
        }
        const double other = road == QLatin1String("client") ? 0 : 2640;
        QCOMPARE(test::agentSums().value(200), other);
        QCOMPARE(test::count("Jutalek", "JuUkKod = 200"), other > 0 ? 1 : 0);
        QCOMPARE(test::count("Jutalek", "JuAlap IS NOT NULL AND ABS(JuSzazal * JuAlap / 100 - JuOssz) >= 1"),
                 0);
        // Nothing waits once the closing has run.
        if (road != QLatin1String("client")) QCOMPARE(test::count("jutprinc", "KIFIZDAT IS NULL"), 0);
    }
};

QTEST_MAIN(TestAgentPay)
#include "tst_agentpay.moc"
