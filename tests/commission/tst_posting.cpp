// The posting of loaded commission on both backends: the rules of the commission kind, the period
// days and the agent's part; the pass with its received row, agent items and posted mark; earlier
// items of the same pass; fleet lines; several matching contracts; a fault in the middle; and a
// closing after the posting.
#include "closingfixture.h"
#include "commission/closing/closingwindow.h"
#include "commission/closing/periodclosing.h"
#include "commission/closing/posting.h"
#include "commission/closing/postingrules.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/transaction.h"
#include "scriptedprompter.h"
#include "together.h"

#include <QPushButton>
#include <QTest>

namespace tst_posting {

using namespace kelvora;
using namespace kelvora::commission::closing;
using test::ex;
namespace cl = kelvora::commission::closing;

namespace {
const QDate kToday(2024, 6, 15);

// Agents 100 and 200 of system 8 (60/40 on acquisition, 30/70 on maintenance), 300 of system 0.
void agents() {
    for (int uk : {100, 200, 300}) test::addAgent(uk, QStringLiteral("Agent %1").arg(uk), {});
    test::setAgentSystem(100, 8);
    test::setAgentSystem(200, 8);
    test::setAgentSystem(300, 0);
}

db::ResultSet items() {
    return test::fo().query(
        "SELECT JuUkKod, JuSzazal, JuOssz, JuTipus, \"JPriSorszám\", \"Rögzítette\", "
        "\"szerződéssorszáma\", JuTerhK, JuTerhV FROM Jutalek ORDER BY \"Sorszám\"");
}
}  // namespace

class TestPosting : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerClosingTestModules(); }
    void init() {
        test::freshCommissionSession({closingRight()});
        agents();
    }

    void commissionKind_data() {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("paidLater");
        QTest::addColumn<int>("kind");
        QTest::newRow("551 days, negative") << 551 << -100.0 << false << 2;
        QTest::newRow("359 days") << 359 << 100.0 << true << 1;
        QTest::newRow("400 days, positive") << 400 << 100.0 << false << 2;
        QTest::newRow("400 days, negative") << 400 << -100.0 << false << 1;
        QTest::newRow("400 days, negative, paid later") << 400 << -100.0 << true << 2;
        QTest::newRow("exactly 360 days, positive") << 360 << 100.0 << false << 1;
        QTest::newRow("550 days, zero, paid later") << 550 << 0.0 << true << 2;
    }
    void commissionKind() {
        QFETCH(int, daysAgo);
        QFETCH(double, amount);
        QFETCH(bool, paidLater);
        QFETCH(int, kind);
        QCOMPARE(cl::commissionKind(kToday.addDays(-daysAgo), amount, kToday, [&] { return paidLater; }),
                 kind);
    }

    void periodDays_data() {
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("eight digits")
            << QVariant("20140701") << QVariant("20140731") << QDate(2014, 7, 1) << QDate(2014, 7, 31);
        QTest::newRow("points") << QVariant("2014.07.01.") << QVariant("2014/07/31") << QDate(2014, 7, 1)
                                << QDate(2014, 7, 31);
        QTest::newRow("dates") << QVariant(QDate(2014, 7, 1)) << QVariant(QDate(2014, 7, 31))
                               << QDate(2014, 7, 1) << QDate(2014, 7, 31);
        QTest::newRow("empty from") << QVariant() << QVariant("20140731") << kToday << QDate(2014, 7, 31);
        QTest::newRow("other length to")
            << QVariant("20140701") << QVariant("2014.7") << QDate(2014, 7, 1) << QDate(2014, 7, 1);
    }
    void periodDays() {
        QFETCH(QVariant, from);
        QFETCH(QVariant, to);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const PeriodDays d = cl::periodDays(from, to, kToday);
        QCOMPARE(d.first, first);
        QCOMPARE(d.last, last);
    }

    void agentParts() {
        const AgentPart p = agentPart(20, 1000, 33.33);
        QCOMPARE(p.amount, 333.0);
        QVERIFY(qAbs(p.percent - 6.666) < 1e-9);
        QCOMPARE(halfUp(1172.5), 1173.0);
        QCOMPARE(halfUp(-1172.5), -1172.0);
        QCOMPARE(halfUp(-1172.6), -1173.0);
        QCOMPARE(halfUp(6172.5), 6173.0);
    }

    // The worked example: 30000 at 20 % on a contract of 100 days, agents 60/40.
    void workedExample() {
        test::addSlotContract(1, "K-1", kToday.addDays(-100),
                              {100, 200, 300, 60.0, 40.0, 0.0, 30.0, 70.0, 0.0});
        test::addLoadedItem("K-1", 150000, 20, 30000, QDate(2024, 6, 1), QDate(2024, 6, 30));
        const PostingOutcome out = postLoadedCommission(test::fo(), 7, kToday);
        QCOMPARE(out.posted, 1);
        QCOMPARE(out.agentItems, 2);
        const db::ResultSet p = test::fo().query(
            "SELECT \"Sorszám\", OSSZEG, JUTTIPUS, KIFIZDAT, KIFIZETVE, ROGZUI, \"SzerződésSorszáma\", "
            "JutOka, "
            "ELETMKOD, B_KtvSzam, TERHKEZD FROM jutprinc");
        QCOMPARE(p.recordCount(), 1);
        QCOMPARE(p.at(0, 1).toDouble(), 30000.0);
        QCOMPARE(p.at(0, 2).toInt(), 1);
        QCOMPARE(p.at(0, 3).toDate(), kToday);
        QCOMPARE(p.at(0, 4).toInt(), 1);
        QCOMPARE(p.at(0, 5).toInt(), 7);
        QCOMPARE(p.at(0, 6).toInt(), 1);
        QCOMPARE(p.at(0, 7).toInt(), 8);
        QCOMPARE(p.at(0, 8).toString(), QStringLiteral("E1"));
        QVERIFY(p.at(0, 9).isNull());
        QCOMPARE(p.at(0, 10).toDate(), QDate(2024, 6, 1));
        const db::ResultSet j = items();
        QCOMPARE(j.recordCount(), 2);  // agent 300 is of system 0: no item
        QCOMPARE(j.at(0, 0).toInt(), 100);
        QCOMPARE(j.at(0, 1).toDouble(), 12.0);
        QCOMPARE(j.at(0, 2).toDouble(), 18000.0);
        QCOMPARE(j.at(1, 1).toDouble(), 8.0);
        QCOMPARE(j.at(1, 2).toDouble(), 12000.0);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(j.at(r, 3).toInt(), 1);
            QCOMPARE(j.at(r, 4), p.at(0, 0));
            QCOMPARE(j.at(r, 5).toInt(), 7);
            QCOMPARE(j.at(r, 6).toInt(), 1);
            QCOMPARE(j.at(r, 8).toDate(), QDate(2024, 6, 30));
        }
        QCOMPARE(test::count("D_BiztJutalek", "betoltve = 3"), 1);
        // A second pass takes nothing.
        QCOMPARE(postLoadedCommission(test::fo(), 7, kToday).posted, 0);
        QCOMPARE(test::count("jutprinc"), 1);
    }

    // Maintenance by the maintenance share; items that wait; an item posted already.
    void maintenanceAndWaitingItems() {
        test::addSlotContract(1, "K-1", kToday.addDays(-600), {100, 200, {}, 60.0, 40.0, {}, 30.0, 70.0});
        test::addSlotContract(2, "K-2", kToday.addDays(-10), {});  // no agent
        test::addLoadedItem("K-1", 0, 10, 1000);
        test::addLoadedItem("K-2", 0, 10, 1000);
        test::addLoadedItem("NOPE", 0, 10, 1000);
        test::addLoadedItem("K-1", 0, 10, 5000, {}, {}, 3);   // posted before
        test::addLoadedItem("K-1", 0, 10, 2000, {}, {}, {});  // empty status waits too
        const PostingOutcome out = postLoadedCommission(test::fo(), 7, kToday);
        QCOMPARE(out.posted, 2);
        QCOMPARE(out.waiting, 2);
        QCOMPARE(test::agentSums(), (QMap<int, double>{{100, 300 + 600}, {200, 700 + 1400}}));
        QCOMPARE(test::count("Jutalek", "JuTipus = 2"), 4);
        QCOMPARE(test::count("D_BiztJutalek", "betoltve = 1"), 2);
    }

    // Within one pass the items posted before count: a later item of a contract in its second year
    // with a negative amount is maintenance because an earlier item of the pass was paid out today.
    // Every agent item points at its own item's received row.
    void earlierItemsOfThePassCount() {
        test::addSlotContract(1, "K-1", kToday.addDays(-400), {100, 200, {}, 60.0, 40.0, {}, 30.0, 70.0});
        test::addSlotContract(2, "K-2", kToday.addDays(-30), {100, {}, {}, 100.0});
        test::addLoadedItem("K-2", 0, 10, 1000);
        test::addLoadedItem("K-1", 0, 10, 500);  // positive: maintenance
        test::addLoadedItem("K-2", 0, 10, 3000);
        test::addLoadedItem("K-1", 0, 10, -200);  // maintenance by the row of the item two above
        const PostingOutcome out = postLoadedCommission(test::fo(), 7, kToday);
        QCOMPARE(out.posted, 4);
        QCOMPARE(out.agentItems, 6);
        const db::ResultSet rs = test::fo().query(
            "SELECT J.JuKtvKod, J.JuOssz, J.JuTipus, P.KTVSZAM, P.OSSZEG, P.JUTTIPUS FROM Jutalek J JOIN "
            "jutprinc P ON P.\"Sorszám\" = J.\"JPriSorszám\" ORDER BY J.\"Sorszám\"");
        const struct {
            const char* ktv;
            double part, amount;
            int kind;
        } expected[] = {{"K-2", 1000, 1000, 1}, {"K-1", 150, 500, 2},  {"K-1", 350, 500, 2},
                        {"K-2", 3000, 3000, 1}, {"K-1", -60, -200, 2}, {"K-1", -140, -200, 2}};
        QCOMPARE(rs.recordCount(), 6);
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(rs.at(r, 0).toString(), QString::fromUtf8(expected[r].ktv));
            QCOMPARE(rs.at(r, 3).toString(), QString::fromUtf8(expected[r].ktv));
            QCOMPARE(rs.at(r, 1).toDouble(), expected[r].part);
            QCOMPARE(rs.at(r, 4).toDouble(), expected[r].amount);
            QCOMPARE(rs.at(r, 2).toInt(), expected[r].kind);
            QCOMPARE(rs.at(r, 5).toInt(), expected[r].kind);
        }
    }

    // A fleet line's inner number finds the fleet contract; positions 22 and 23 carry the line.
    void fleetLine() {
        test::addSlotContract(5, "FLOTTA-1", kToday.addDays(-30), {100, {}, {}, 100.0});
        test::addFleetLine(1, 5, 77, "B-1", kToday.addDays(-30), 50000);
        test::addFleetLine(2, 5, 78, "B-2", kToday.addDays(-30), 50000);
        test::addLoadedItem("B-2", 0, 10, 400);
        const PostingOutcome out = postLoadedCommission(test::fo(), 7, kToday);
        QCOMPARE(out.posted, 1);
        const db::ResultSet p =
            test::fo().query("SELECT B_KtvSzam, FlottaID, \"SzerződésSorszáma\" FROM jutprinc");
        QCOMPARE(p.at(0, 0).toString(), QStringLiteral("B-2"));
        QCOMPARE(p.at(0, 1).toInt(), 78);
        QCOMPARE(p.at(0, 2).toInt(), 5);
        QCOMPARE(test::agentSums(), (QMap<int, double>{{100, 400}}));
    }

    // Of the rows an item's number finds on one contract, its own number goes before a fleet line,
    // and of two fleet lines the lower vehicle, however the database hands the rows over.
    void rowOfTheContract_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QVariant>("fleetPolicy");
        QTest::addColumn<QVariant>("vehicle");
        QTest::newRow("own number and a fleet line") << "F-5" << QVariant() << QVariant();
        QTest::newRow("two fleet lines") << "B-9" << QVariant(QStringLiteral("B-9")) << QVariant(78);
    }
    void rowOfTheContract() {
        QFETCH(QString, item);
        QFETCH(QVariant, fleetPolicy);
        QFETCH(QVariant, vehicle);
        test::addSlotContract(5, "F-5", kToday.addDays(-30), {100, {}, {}, 100.0});
        test::addFleetLine(1, 5, 80, "F-5", kToday.addDays(-30), 50000);
        test::addFleetLine(2, 5, 79, "B-9", kToday.addDays(-30), 50000);
        test::addFleetLine(3, 5, 78, "B-9", kToday.addDays(-30), 50000);
        test::addLoadedItem(item, 0, 10, 400);
        QCOMPARE(postLoadedCommission(test::fo(), 7, kToday).posted, 1);
        const db::ResultSet p = test::fo().query("SELECT B_KtvSzam, FlottaID FROM jutprinc");
        QCOMPARE(p.recordCount(), 1);
        QCOMPARE(p.at(0, 0).isNull(), fleetPolicy.isNull());
        if (!fleetPolicy.isNull()) QCOMPARE(p.at(0, 0).toString(), fleetPolicy.toString());
        QCOMPARE(p.at(0, 1).isNull(), vehicle.isNull());
        if (!vehicle.isNull()) QCOMPARE(p.at(0, 1).toInt(), vehicle.toInt());
    }

    // A contract's agent items follow its agents' places (the slots in their order, the agents
    // list by agent code), not the agents' codes.
    void agentItemsInTheAgentsOrder_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("slots") << false << QList<int>{200, 100};
        QTest::newRow("agents list") << true << QList<int>{100, 200};
    }
    void agentItemsInTheAgentsOrder() {
        QFETCH(bool, list);
        QFETCH(QList<int>, order);
        test::addSlotContract(6, "A-6", kToday.addDays(-30), {200, 100, {}, 60.0, 40.0});
        if (list)
            for (int uk : {200, 100})
                ex("INSERT INTO d_szerzuzkot (SzerzID, UkKod, UkResz, Allapot) VALUES (6, ?, 50, 1)", {uk});
        test::addLoadedItem("A-6", 0, 10, 1000);
        QCOMPARE(postLoadedCommission(test::fo(), 7, kToday).agentItems, 2);
        const db::ResultSet j = items();
        QList<int> got;
        for (int r = 0; r < j.recordCount(); ++r) got << j.at(r, 0).toInt();
        QCOMPARE(got, order);
    }

    // Several contracts of one policy number: the item waits and is named.
    void severalContractsReported() {
        test::addSlotContract(1, "DUP", kToday.addDays(-30), {100, {}, {}, 100.0});
        test::addSlotContract(2, "DUP", kToday.addDays(-30), {200, {}, {}, 100.0});
        test::addLoadedItem("DUP", 0, 10, 400);
        const PostingOutcome out = postLoadedCommission(test::fo(), 7, kToday);
        QCOMPARE(out.posted, 0);
        QCOMPARE(out.ambiguous, QStringList{"DUP"});
        QVERIFY(ambiguousPolicyText(out.ambiguous).endsWith(QStringLiteral("DUP")));
        QCOMPARE(test::count("jutprinc"), 0);
    }

    // A fault at an agent item posts nothing at all.
    void faultPostsNothing() {
        test::addSlotContract(1, "K-1", kToday.addDays(-30), {100, 200, {}, 60.0, 40.0});
        test::addLoadedItem("K-1", 0, 10, 1000);
        test::addLoadedItem("K-1", 0, 10, 2000);
        int calls = 0;
        const db::ProcedureBody old = db::Procedures::replaceBody(
            "D_Jutalek_insert", [&](db::Connection&, QVariantList&) -> db::ResultSet {
                if (++calls == 3) throw db::DbError("injected");
                return {};
            });
        QVERIFY_THROWS_EXCEPTION(db::DbError, postLoadedCommission(test::fo(), 7, kToday));
        db::Procedures::replaceBody("D_Jutalek_insert", old);
        QCOMPARE(test::count("jutprinc"), 0);
        QCOMPARE(test::count("D_BiztJutalek", "betoltve = 3"), 0);
    }

    // Two workstations post the same waiting items at the same moment: each item is posted once,
    // with its agent items once; the second workstation posts what the first left (here nothing).
    void twoWorkstationsPostEachItemOnce() {
        test::addSlotContract(1, "K-1", kToday.addDays(-30), {100, 200, {}, 60.0, 40.0});
        const int kItems = 300;
        {
            db::Transaction tx(test::fo());
            for (int i = 0; i < kItems; ++i) test::addLoadedItem("K-1", 0, 10, 100 + i);
            tx.commit();
        }
        PostingOutcome outs[2];
        const QString text = test::lastConnectionText();
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                outs[n] = postLoadedCommission(c, 7, kToday);
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        QCOMPARE(outs[0].posted + outs[1].posted, kItems);
        QCOMPARE(std::min(outs[0].posted, outs[1].posted), 0);
        QCOMPARE(outs[0].agentItems + outs[1].agentItems, 2 * kItems);
        QCOMPARE(test::count("jutprinc"), kItems);
        QCOMPARE(test::count("Jutalek"), 2 * kItems);
        QCOMPARE(test::count("D_BiztJutalek", "betoltve = 3"), kItems);
        const double sum = kItems * 100 + kItems * (kItems - 1) / 2;
        QCOMPARE(test::agentSums(), (QMap<int, double>{{100, sum * 0.6}, {200, sum * 0.4}}));
    }

    // The posted mark takes only items still waiting: an item that another workstation posted while
    // this pass ran rolls the whole pass back.
    void itemPostedMeanwhileRollsBack() {
        test::addSlotContract(1, "K-1", kToday.addDays(-30), {100, {}, {}, 100.0});
        test::addLoadedItem("K-1", 0, 10, 1000);
        test::addLoadedItem("K-1", 0, 10, 2000);
        bool meanwhile = false;
        test::fo().setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (meanwhile || !sql.startsWith(QStringLiteral("UPDATE D_BiztJutalek"))) return;
            meanwhile = true;
            test::ex(QStringLiteral("UPDATE D_BiztJutalek SET betoltve = 3 WHERE jutosszeg = 2000"));
        });
        try {
            postLoadedCommission(test::fo(), 7, kToday);
            QFAIL("an item was posted twice");
        } catch (const db::DbError& e) {
            QCOMPARE(e.description(), db::claimLostText());
        }
        test::fo().setStatementObserver({});
        QVERIFY(meanwhile);
        QCOMPARE(test::count("jutprinc"), 0);
        QCOMPARE(test::count("Jutalek"), 0);
        QCOMPARE(test::count("D_BiztJutalek", "betoltve = 3"), 0);
    }

    // Loaded, posted, then closed: the posted items are settled in the closing, the paid-out received
    // rows are not distributed again, and awaiting ones are.
    void postedThenClosed() {
        test::addSlotContract(1, "K-1", QDate::currentDate().addDays(-30), {100, 200, {}, 60.0, 40.0});
        test::addLoadedItem("K-1", 0, 20, 30000);
        postLoadedCommission(test::fo(), 7, QDate::currentDate());
        test::addReceived(1, "K-1", 1000, 1, QDate::currentDate());
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        PeriodClosing c(test::fo());
        c.backup = [](db::Connection&, const QString&) {};
        const ClosingOutcome out = c.run({QString::number(QDate::currentDate().year()), "1", "",
                                          QDate::currentDate().toString("yyyy.MM.dd"), false, QString(),
                                          UserRights::munkamenetbol()});
        QCOMPARE(out.result, ClosingOutcome::Result::Closed);
        QCOMPARE(test::agentSums(out.zarasId), (QMap<int, double>{{100, 18000 + 600}, {200, 12000 + 400}}));
        QCOMPARE(test::count("Jutalek", "JuTipus IN (1, 2)"), 0);
    }

    void theButtonIsNotAClosing() {
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        test::addSlotContract(1, "K-1", QDate::currentDate().addDays(-30), {100, {}, {}, 100.0});
        test::addSlotContract(2, "DUP", QDate::currentDate().addDays(-30), {100, {}, {}, 100.0});
        test::addSlotContract(3, "DUP", QDate::currentDate().addDays(-30), {100, {}, {}, 100.0});
        test::addLoadedItem("K-1", 0, 20, 1000);
        test::addLoadedItem("DUP", 0, 20, 1000);
        ClosingWindow w;
        w.show();
        QVERIFY(!w.Command4->text().contains(QStringLiteral("TESZT")));
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        QVERIFY(!prompts.requests().isEmpty());
        QCOMPARE(prompts.requests().first().text,
                 QStringLiteral("Lekönyveli a könyvelésre váró betöltött jutalékokat?"));
        QVERIFY(prompts.lastText().startsWith(QStringLiteral("Lekönyvelt tételek: 1, várakozó tételek: 1.")));
        QVERIFY(prompts.lastText().endsWith(QStringLiteral("DUP")));
        QCOMPARE(test::count("D_Zaras_idoszakok"), 0);
    }
};

}  // namespace tst_posting

QTEST_MAIN(tst_posting::TestPosting)
#include "tst_posting.moc"
