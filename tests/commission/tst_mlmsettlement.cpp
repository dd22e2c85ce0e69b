// The multi-level settlement of a period closing: the snapshot of the structures, its walk order,
// the commission of each agent above a contract's first agent, and a repeat that changes nothing,
// on both backends.
#include "closingfixture.h"
#include "commission/closing/closingwindow.h"
#include "commission/closing/periodclosing.h"
#include "commission/structures/mlmsettlement.h"
#include "common/procedures/mlmstructure.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "scriptedprompter.h"
#include "structuresfixture.h"

#include <QPushButton>

#include <QTest>

namespace tst_mlmsettlement {

using namespace kelvora;
using namespace kelvora::commission::structures;

namespace {
// Structure "Alfa" (1 point = 1000 Ft): level 1 pays 20, level 2 30, level 3 50 a point. Agents:
// 10 (level 3) at the top with 11 (level 2) and 12 (level 1) below, 13 (level 1) below 11, and 20
// (level 1) at the top; 30 and 31 each other's superior, 32 its own superior, 33 below the loop.
int alfa = 0;

void structure() {
    alfa = test::addStructure(QStringLiteral("Alfa"), 1000);
    test::addLevel(alfa, 1, 20);
    test::addLevel(alfa, 2, 30);
    test::addLevel(alfa, 3, 50);
    for (int uk : {10, 11, 12, 13, 20, 30, 31, 32, 33, 99})
        test::addAgent(uk, QStringLiteral("Ügynök %1").arg(uk), QStringLiteral("K%1").arg(uk));
    test::place(10, 0, 3, alfa);
    test::place(11, 10, 2, alfa);
    test::place(12, 10, 1, alfa);
    test::place(13, 11, 1, alfa);
    test::place(20, 0, 1, alfa);
    test::place(30, 31, 1, alfa);
    test::place(31, 30, 1, alfa);
    test::place(32, 32, 1, alfa);
    test::place(33, 30, 1, alfa);
}

// Closing 5 took: contract 1 of agent 13 (bases 60,000 and 40,000), contract 2 of agent 12 (50,000),
// contract 3 of agent 30 (in the loop), contract 4 of agent 99 (no place); contract 5 of agent 13
// belongs to closing 4.
void business() {
    test::addClosing(4, QStringLiteral("2024.05"));
    test::addClosing(5, QStringLiteral("2024.06"));
    const QList<QPair<int, int>> contracts{{1, 13}, {2, 12}, {3, 30}, {4, 99}, {5, 13}};
    for (const auto& [sz, uk] : contracts) test::addContractOf(sz, uk);
    test::Befolyt b;
    b.szerzodes = 1, b.jutalap = 60000, b.osszeg = 6000;
    test::addReceived(b);
    b.jutalap = 40000, b.osszeg = 4000;
    test::addReceived(b);
    b.szerzodes = 2, b.jutalap = 50000;
    test::addReceived(b);
    b.szerzodes = 3, b.jutalap = 10000;
    test::addReceived(b);
    b.szerzodes = 4;
    test::addReceived(b);
    b.szerzodes = 5, b.zaras = 4;
    test::addReceived(b);
}

double earned(int zaras, int uk) {
    return test::sum(QStringLiteral("mlm_jutalek"), QStringLiteral("osszeg"),
                     QStringLiteral("zaras_id = ? AND mlm_ukkod = ?"), {zaras, uk});
}

QString snapshot(int zaras) {
    const db::ResultSet r = test::fo().query(
        QStringLiteral(
            "SELECT mlm_ukkod, felettes, mlm_szint, sorrend, listazandok FROM mlm_zaras WHERE zaras_id = ? "
            "ORDER BY mlm_ukkod"),
        {zaras});
    QStringList out;
    for (int i = 0; i < r.recordCount(); ++i)
        out << QStringLiteral("%1<%2 L%3 #%4 %5")
                   .arg(r.at(i, 0).toString(), r.at(i, 1).toString(), r.at(i, 2).toString(),
                        r.at(i, 3).toString(), r.at(i, 4).toString());
    return out.join(QLatin1Char('|'));
}
}  // namespace

class TestMlmSettlement : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerStructuresTestModules(); }
    void init() {
        test::freshCommissionSession({commission::closing::closingRight()});
        structure();
        business();
    }

    // The snapshot holds the agents whose chain reaches the company, in walk order, each with its
    // subtree; the loop, the agent that is its own superior and everyone below them are left out.
    void snapshotAndOrder() {
        mlmSzamfejtes(test::fo(), 5, mlmIdoszakNev(QStringLiteral("2024"), QStringLiteral("06")));
        QCOMPARE(snapshot(5), QStringLiteral("10<0 L3 #0 ,10,11,13,12,|11<10 L2 #1 ,11,13,|12<10 L1 #3 ,12,|"
                                             "13<11 L1 #2 ,13,|20<0 L1 #4 ,20,"));
        QCOMPARE(test::fo()
                     .scalar(QStringLiteral("SELECT idoszaknev FROM mlm_zarasok WHERE zaras_id = 5"))
                     .toString(),
                 QStringLiteral("2024.06 MLM"));
        // the shared subtree text lists the same agents (its siblings come in the database's order)
        QStringList kodok =
            MlmAlsoSzintekListaz(test::fo(), 10, 5, alfa).split(QLatin1Char(','), Qt::SkipEmptyParts);
        kodok.sort();
        QCOMPARE(kodok, (QStringList{"11", "12", "13"}));
        // the settlement makes no closing of its own
        QCOMPARE(test::count(QStringLiteral("D_Zaras_idoszakok")), 2);
    }

    // Points are the base over the point value; each agent of the chain earns its level's unit
    // price less the highest one paid below it.
    void commissionUpTheChain() {
        const MlmSzamfejtesEredmeny e = mlmSzamfejtes(test::fo(), 5, QStringLiteral("2024.06 MLM"));
        QCOMPARE(e.szerzodesek, 2);
        QCOMPARE(e.tetelek, 5);
        // contract 1: 100 points; 13 gets 100 × 20, 11 100 × (30 − 20), 10 100 × (50 − 30)
        // contract 2: 50 points; 12 gets 50 × 20, 10 50 × (50 − 20)
        QCOMPARE(earned(5, 13), 2000.0);
        QCOMPARE(earned(5, 11), 1000.0);
        QCOMPARE(earned(5, 12), 1000.0);
        QCOMPARE(earned(5, 10), 3500.0);
        QCOMPARE(earned(5, 20), 0.0);
        QCOMPARE(
            test::count(QStringLiteral("mlm_jutalek"), QStringLiteral("mlm_ukkod IN (30, 31, 32, 33, 99)")),
            0);
        QCOMPARE(test::count(QStringLiteral("mlm_kiosztas"), QStringLiteral("zaras_id = 5")), 2);
    }

    // A repeat, also after the structure changed, keeps the snapshot and settles nothing twice.
    void repeatChangesNothing() {
        mlmSzamfejtes(test::fo(), 5, QStringLiteral("2024.06 MLM"));
        const QString elotte = snapshot(5);
        const double osszes = test::sum(QStringLiteral("mlm_jutalek"), QStringLiteral("osszeg"));
        test::place(12, 0, 3, alfa);
        const MlmSzamfejtesEredmeny e = mlmSzamfejtes(test::fo(), 5, QStringLiteral("2024.06 MLM"));
        QCOMPARE(e.szerzodesek, 0);
        QCOMPARE(e.tetelek, 0);
        QCOMPARE(snapshot(5), elotte);
        QCOMPARE(test::sum(QStringLiteral("mlm_jutalek"), QStringLiteral("osszeg")), osszes);
        QCOMPARE(test::count(QStringLiteral("mlm_zarasok")), 1);
        // the contract's procedure alone is idempotent as well
        db::Procedures::call(test::fo(), QStringLiteral("D_MLM_jutalek"), {1, 100000.0, 5});
        QCOMPARE(test::sum(QStringLiteral("mlm_jutalek"), QStringLiteral("osszeg")), osszes);
    }

    // Another closing settles its own received commission with its own snapshot.
    void eachClosingItsOwn() {
        mlmSzamfejtes(test::fo(), 4, QStringLiteral("2024.05 MLM"));
        QCOMPARE(test::count(QStringLiteral("mlm_kiosztas")), 1);
        QCOMPARE(earned(4, 13), 10.0 * 20);  // contract 5: 10,000 of base, 10 points
        QCOMPARE(earned(5, 13), 0.0);
    }

    // A loop of superiors stored in a snapshot does not make the chain endless.
    void chainSurvivesLoop() {
        addClosingWithLoop();
        db::Procedures::call(test::fo(), QStringLiteral("D_MLM_jutalek"), {3, 10000.0, 7});
        // 30 earns 10 × 20; 31 (same level) adds nothing; the walk stops where it came round
        QCOMPARE(earned(7, 30), 200.0);
        QCOMPARE(test::count(QStringLiteral("mlm_jutalek"), QStringLiteral("zaras_id = 7")), 1);
        db::Procedures::call(test::fo(), QStringLiteral("MLMZarasSorrend"), {7, alfa});
        QCOMPARE(
            test::count(QStringLiteral("mlm_zaras"), QStringLiteral("zaras_id = 7 AND sorrend IS NOT NULL")),
            0);
    }

    // Nothing of a failed settlement stays: the snapshot goes with the commission.
    void failureLeavesNothing() {
        auto eredeti = db::Procedures::replaceBody(QStringLiteral("D_MLM_jutalek"), {});
        int hivas = 0;
        db::Procedures::replaceBody(QStringLiteral("D_MLM_jutalek"), [&](db::Connection& c, QVariantList& a) {
            if (++hivas == 2) throw db::DbError(QStringLiteral("injected"));
            return eredeti(c, a);
        });
        QVERIFY_THROWS_EXCEPTION(db::DbError, mlmSzamfejtes(test::fo(), 5, QStringLiteral("2024.06 MLM")));
        db::Procedures::replaceBody(QStringLiteral("D_MLM_jutalek"), eredeti);
        QCOMPARE(test::count(QStringLiteral("mlm_zarasok")), 0);
        QCOMPARE(test::count(QStringLiteral("mlm_zaras")), 0);
        QCOMPARE(test::count(QStringLiteral("mlm_jutalek")), 0);
        QCOMPARE(test::count(QStringLiteral("mlm_kiosztas")), 0);
        // and a closing that does not exist is refused
        QVERIFY_THROWS_EXCEPTION(db::DbError, mlmSzamfejtes(test::fo(), 99, QStringLiteral("x")));
        QCOMPARE(legutobbiZaras(test::fo()), 5);
    }

    // A period closed with the multi-level box ticked and dealer rates present: the agents' shares,
    // the group commission and the multi-level commission of that closing; a repeat of either
    // settlement, or of the buttons, changes nothing, and the period cannot be closed again.
    void closingWithMultiLevelAndGroupRates() {
        using namespace kelvora::commission::closing;
        for (const char* t : {"mlm_jutalek", "jutprinc", "szerzek", "D_Zaras_idoszakok"})
            test::ex(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        test::ex(
            QStringLiteral("INSERT INTO d_csoport (nev, tipus, aktiv, juttipus) VALUES ('Dealer', 2, 1, 1)"));
        const int g = test::fo().scalar(QStringLiteral("SELECT MAX(id) FROM d_csoport")).toInt();
        test::addAgent(50, QStringLiteral("Autóház"), QStringLiteral("D50"), 4);
        test::ex(QStringLiteral("UPDATE Uzkot SET ukhiercim = ? WHERE UKKOD = 50"), {g});
        test::ex(
            QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (903, "
                           "'TGE', 'Teszt')"));
        test::addInsurer(5, QStringLiteral("Teszt Zrt."), QStringLiteral("TGE"));
        test::addMode(10, QStringLiteral("Casco"), 10, 5, {}, {}, {}, 21);
        test::ex(
            QStringLiteral("INSERT INTO D_CsoportJutSzBizt (CsoportKod, FoBiztosito, CascoSzazal, ErvTol, "
                           "JutalekAlap) VALUES (?, 903, 10, ?, 0)"),
            {g, QDate(2014, 1, 1)});
        test::addSlotContract(101, "K-101", QDate(2014, 1, 1), {13, {}, {}, 100.0, {}, {}, 100.0});
        test::addSlotContract(102, "K-102", QDate(2014, 1, 1), {50, {}, {}, 100.0, {}, {}, 100.0});
        // Agent 13's commission is set at the contract; the dealer's contract rate is 10 %.
        test::setAgentSystem(13, 8);
        test::ex(
            QStringLiteral("UPDATE szerzek SET \"JutalékSzázalék\" = 10 WHERE \"Szerződéssorszám\" = 102"));
        test::addReceived(101, "K-101", 10000, 1, QDate(2014, 7, 10), {}, 5, 100000);
        test::addReceived(102, "K-102", 2000, 1, QDate(2014, 7, 11), {}, 5, 20000);

        test::ScriptedPrompter prompter;
        prompter.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        PeriodClosing c(test::fo());
        c.backup = [](db::Connection&, const QString&) {};
        c.sendStatus = [](const QString&, const QString&, const QString&, const QString&, const QString&,
                          const QString&) {};
        const ClosingRequest july{QStringLiteral("2014"),
                                  QStringLiteral("07"),
                                  QString(),
                                  QStringLiteral("2014.07.31"),
                                  true,
                                  QString(),
                                  UserRights::munkamenetbol()};
        const ClosingOutcome o = c.run(july);
        QVERIFY2(o.result == ClosingOutcome::Result::Closed,
                 qPrintable(prompter.texts().join(QLatin1Char('\n'))));
        const int z = o.zarasId;
        // agent 13's whole 10,000; the dealer's contract rate and group rate, each 10 % of its 20,000 base
        QCOMPARE(test::agentSums(z), (QMap<int, double>{{13, 10000}, {50, 2000 + 2000}}));
        QCOMPARE(
            test::count(QStringLiteral("Jutalek"), QStringLiteral("CsoportKod = ? AND JuTipus = 3"), {g}), 1);
        // every item's percentage of its base gives its amount, the group item's as the agents'
        QCOMPARE(test::count(QStringLiteral("Jutalek"),
                             QStringLiteral("ABS(JuSzazal * JuAlap / 100 - JuOssz) >= 1")),
                 0);
        // the multi-level commission of the closing's 100,000 base: 100 points up the chain of 13
        QCOMPARE(earned(z, 13), 2000.0);
        QCOMPARE(earned(z, 11), 1000.0);
        QCOMPARE(earned(z, 10), 2000.0);
        QCOMPARE(test::fo()
                     .scalar(QStringLiteral("SELECT idoszaknev FROM mlm_zarasok WHERE zaras_id = ?"), {z})
                     .toString(),
                 QStringLiteral("2014.07 MLM"));
        QCOMPARE(test::count(QStringLiteral("D_Zaras_idoszakok")), 1);

        const int elemek = test::count(QStringLiteral("Jutalek"));
        const double mlm = test::sum(QStringLiteral("mlm_jutalek"), QStringLiteral("osszeg"));
        mlmSzamfejtes(test::fo(), z, QStringLiteral("2014.07 MLM"));
        db::Procedures::call(test::fo(), QStringLiteral("D_CsoportJutFelt"), {z});
        ClosingWindow w;
        for (const char* gomb : {"MLM_kioszt", "cmdMLMszamfejt"}) {
            auto* b = w.findChild<QPushButton*>(QString::fromUtf8(gomb));
            QVERIFY2(b, gomb);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QCOMPARE(test::count(QStringLiteral("Jutalek")), elemek);
        QCOMPARE(test::sum(QStringLiteral("mlm_jutalek"), QStringLiteral("osszeg")), mlm);
        QCOMPARE(test::count(QStringLiteral("mlm_kiosztas")), 1);
        QCOMPARE(c.run(july).result, ClosingOutcome::Result::NotStarted);
    }

  private:
    void addClosingWithLoop() {
        test::addClosing(7, QStringLiteral("2024.07"));
        test::ex(QStringLiteral("INSERT INTO mlm_zarasok (zaras_id, idoszaknev) VALUES (7, 'kézi')"));
        for (const auto& [uk, f] : QList<QPair<int, int>>{{30, 31}, {31, 30}})
            test::ex(QStringLiteral(
                         "INSERT INTO mlm_zaras (zaras_id, mlm_rendszer, mlm_ukkod, felettes, mlm_szint) "
                         "VALUES (7, ?, ?, ?, 1)"),
                     {alfa, uk, f});
    }
};

}  // namespace tst_mlmsettlement

QTEST_MAIN(tst_mlmsettlement::TestMlmSettlement)
#include "tst_mlmsettlement.moc"
