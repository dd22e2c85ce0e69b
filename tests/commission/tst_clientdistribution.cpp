// The client-side commission distribution on both backends: the classic and dealer rules, the
// slots taken, the rounding, the marks that keep a second pass from writing twice, and several
// contracts of one policy number.
#include "closingfixture.h"
#include "commission/closing/clientdistribution.h"
#include "commission/closing/closingwindow.h"
#include "db/transaction.h"
#include "scriptedprompter.h"
#include "together.h"

#include <QProgressBar>
#include <QTest>

using namespace kelvora;
using namespace kelvora::commission::closing;
using test::ex;

namespace {
const QDate kToday(2024, 6, 15);

void classicAgent(int uk, const QVariant& ukjutka4) {
    test::addAgent(uk, QStringLiteral("Classic %1").arg(uk), {}, 0);
    ex("UPDATE Uzkot SET UKJUTKA4 = ? WHERE UKKOD = ?",
       {ukjutka4.isValid() ? ukjutka4 : QVariant(QMetaType::fromType<double>()), uk});
}

void dealerAgent(int uk, double casco, double cascoNew, double other, double otherNew,
                 const QVariant& newFrom) {
    test::addAgent(uk, QStringLiteral("Dealer %1").arg(uk), {}, 4);
    ex("UPDATE Uzkot SET UKJutCasco = ?, \"UKJutCascoÚj\" = ?, \"UKJutKöt\" = ?, \"UKJutKötÚj\" = ?, "
       "\"ÚjJutÉrv\" = ? "
       "WHERE UKKOD = ?",
       {casco, cascoNew, other, otherNew, newFrom.isValid() ? newFrom : test::nullDate(), uk});
}

db::ResultSet distributionItems() {
    return test::fo().query(
        "SELECT JuUkKod, JuSzazal, JuAlap, JuOssz, JuTipus, \"Rögzítette\", "
        "\"szerződéssorszáma\", JuKifDat, JuSzfDat, EletModK, \"JPriSorszám\" FROM Jutalek "
        "ORDER BY \"Sorszám\"");
}
}  // namespace

class TestClientDistribution : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerClosingTestModules(); }
    void init() { test::freshCommissionSession(); }

    void rules() {
        const SlotItem c = classicItem(20, 50, 100000, 60);
        QCOMPARE(c.rate, 10.0);
        QCOMPARE(c.base, 60000.0);
        QCOMPARE(c.amount, 6000.0);
        QCOMPARE(classicItem(std::nullopt, 50, 100000, 60).amount, 0.0);
        QCOMPARE(itemAtRate(1, 12345, 50).base, 6173.0);  // 6172.5 upwards
        QCOMPARE(itemAtRate(1, -2345, 100).base, -2345.0);
        QCOMPARE(itemAtRate(100, -2345, 50).amount, -1172.0);
        const DealerRates r{1, 2, 3, 4, QDate(2024, 3, 1)};
        QCOMPARE(dealerRate(r, 21, QDate(2024, 2, 29)), 1.0);
        QCOMPARE(dealerRate(r, 21, QDate(2024, 3, 1)), 2.0);
        QCOMPARE(dealerRate(r, 5, QDate(2024, 2, 29)), 3.0);
        QCOMPARE(dealerRate(r, std::nullopt, QDate(2024, 3, 1)), 4.0);
        QCOMPARE(dealerRate({1, 2, 3, 4, QDate()}, 21, QDate(2024, 2, 29)), 2.0);  // no date: new
        QCOMPARE(dealerRate({1, std::nullopt, 3, 4, QDate()}, 21, QDate(2024, 2, 29)), 0.0);
    }

    // The worked example on a contract whose slot 1 is classic and slot 2 a dealer.
    void classicAndDealer() {
        classicAgent(100, 50);
        dealerAgent(200, 7, 8, 5, 6, QDate(2014, 7, 1));
        test::addMode(10, QStringLiteral("Casco"), {}, {}, {}, {}, {}, 21);
        test::addSlotContract(1, "K-1", QDate(2014, 1, 1), {100, 200, {}, 60.0, 40.0});
        test::addReceived(1, "K-1", 20000, 1, kToday);  // JutAlap 100000, Szazalek 20, period from 2014.07.01
        test::addReceived(1, "K-1", 20000, 2, kToday);  // continuing: the dealer gets none
        ex("UPDATE jutprinc SET ELETMKOD = '42' WHERE JUTTIPUS = 2");
        const ClientDistributionOutcome out = distributeOnWorkstation(test::fo(), 7, kToday);
        QCOMPARE(out.distributed, 2);
        const db::ResultSet j = distributionItems();
        QCOMPARE(j.recordCount(), 3);
        // classic, acquisition: rate 10, base 60000, amount 6000
        QCOMPARE(j.at(0, 0).toInt(), 100);
        QCOMPARE(j.at(0, 1).toDouble(), 10.0);
        QCOMPARE(j.at(0, 2).toDouble(), 60000.0);
        QCOMPARE(j.at(0, 3).toDouble(), 6000.0);
        QVERIFY(j.at(0, 9).isNull());
        // dealer, acquisition: casco new rate 8 (period on the day of ÚjJutÉrv), share 40
        QCOMPARE(j.at(1, 0).toInt(), 200);
        QCOMPARE(j.at(1, 1).toDouble(), 8.0);
        QCOMPARE(j.at(1, 3).toDouble(), 3200.0);
        // classic, continuing: the same rate, kind 2, the further mode code
        QCOMPARE(j.at(2, 4).toInt(), 2);
        QCOMPARE(j.at(2, 3).toDouble(), 6000.0);
        QCOMPARE(j.at(2, 9).toInt(), 42);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(j.at(r, 5).toInt(), 7);  // the signed-in user
            QCOMPARE(j.at(r, 6).toInt(), 1);  // the contract
            QCOMPARE(j.at(r, 7).toDate(), kToday);
            QCOMPARE(j.at(r, 8).toDate(), kToday);
        }
        QCOMPARE(test::fo()
                     .scalar("SELECT \"JutalékSzázalék\" FROM szerzek WHERE \"Szerződéssorszám\" = 1")
                     .toDouble(),
                 8.0);
        QCOMPARE(test::count("jutprinc", "KIFIZDAT = ?", {kToday}), 2);
        // A second pass writes nothing twice.
        QCOMPARE(distributeOnWorkstation(test::fo(), 7, kToday).items, 0);
        QCOMPARE(test::count("Jutalek"), 3);
    }

    // Two workstations distribute the same awaiting rows at the same moment: each row once.
    void twoWorkstationsDistributeEachRowOnce() {
        classicAgent(100, 50);
        test::addSlotContract(1, "K-1", QDate(2014, 1, 1), {100, {}, {}, 100.0});
        const int kRows = 200;
        {
            db::Transaction tx(test::fo());
            for (int i = 0; i < kRows; ++i) test::addReceived(1, "K-1", 1000, 1, kToday);
            tx.commit();
        }
        ClientDistributionOutcome outs[2];
        const QString text = test::lastConnectionText();
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                outs[n] = distributeOnWorkstation(c, 7, kToday);
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        QCOMPARE(outs[0].distributed + outs[1].distributed, kRows);
        QCOMPARE(test::count("Jutalek"), kRows);
        QCOMPARE(test::count("jutprinc", "KIFIZDAT IS NULL"), 0);
    }

    // Slot 1 of code 0 is taken (and has no agent), slots 2 and 3 of code 0 are skipped; a stored
    // contract percentage serves every dealer slot and is not rewritten.
    void slotsAndStoredRate() {
        dealerAgent(0, 1, 1, 1, 1, {});
        dealerAgent(200, 7, 8, 5, 6, {});
        test::addSlotContract(1, "K-1", QDate(2014, 1, 1), {0, 200, 0, 50.0, 50.0, 10.0});
        ex("UPDATE szerzek SET \"JutalékSzázalék\" = 3");
        test::addReceived(1, "K-1", 20000, 1, kToday);
        distributeOnWorkstation(test::fo(), 7, kToday);
        QCOMPARE(test::agentSums(), (QMap<int, double>{{0, 1500}, {200, 1500}}));
        QCOMPARE(test::fo().scalar("SELECT \"JutalékSzázalék\" FROM szerzek").toDouble(), 3.0);
    }

    // A row without its contract key and two contracts of its number: named, nothing written.
    void severalContracts() {
        classicAgent(100, 50);
        test::addSlotContract(1, "DUP", QDate(2014, 1, 1), {100, {}, {}, 100.0});
        test::addSlotContract(2, "DUP", QDate(2014, 1, 1), {100, {}, {}, 100.0});
        test::addReceived(1, "DUP", 100, 1, kToday);
        ex("UPDATE jutprinc SET \"SzerződésSorszáma\" = NULL");
        const ClientDistributionOutcome out = distributeOnWorkstation(test::fo(), 7, kToday);
        QCOMPARE(out.ambiguous, QStringList{"DUP"});
        QCOMPARE(test::count("Jutalek"), 0);
        QCOMPARE(test::count("jutprinc", "KIFIZDAT IS NULL"), 1);
    }

    // The window's operation: "Kész" also with nothing to do, the bar at 10000 / 0.
    void windowOperation() {
        test::ScriptedPrompter prompts;
        ClosingWindow w;
        prompts.clear();
        w.JutalekKiosztasHelyi();
        QCOMPARE(prompts.lastText(), QStringLiteral("Kész"));
        QCOMPARE(w.Folyamat->maximum(), 10000);
        QCOMPARE(w.Folyamat->value(), 0);
    }
};

QTEST_MAIN(TestClientDistribution)
#include "tst_clientdistribution.moc"
