// The multi-level structure editor: the checks of the three saves in their order, the agents'
// places (no agent its own superior, no loop of superiors), the tree, and the window driven under
// offscreen, on both backends.
#include "commission/structures/mlmstructures.h"
#include "commission/structures/mlmwindow.h"
#include "common/rules/changedrecord.h"
#include "common/widgets/grid.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "db/rowversion.h"
#include "keptchoice.h"
#include "scriptedprompter.h"
#include "structuresfixture.h"
#include "testdb.h"
#include "together.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <latch>

namespace tst_agentstructures {

using namespace kelvora;
using namespace kelvora::commission::structures;

namespace {
// The column name goes into the statement as text because SQL binds values, not identifiers, so
// callers pass literals; UKKOD is bound. The result stays a QVariant because NULL and 0 differ in
// ukmlm: 0 is a place directly below "Cég", NULL is no place at all. toInt() turns both into 0, so
// a test for a missing place has to use isNull().
QVariant uzkot(int uk, const char* oszlop) {
    return test::fo().scalar(
        QStringLiteral("SELECT %1 FROM Uzkot WHERE UKKOD = ?").arg(QString::fromUtf8(oszlop)), {uk});
}

// Flattens the tree depth first, a parent before its children and siblings in their stored order,
// with two blanks of indent for each level: the root gets none, an agent below "Cég" two, that
// agent's subordinate four. One list comparison thus checks texts, nesting and sibling order
// together.
QStringList faSzovegek(const MlmFaCsomopont& cs, int melyseg = 0) {
    QStringList out{QString(melyseg * 2, QLatin1Char(' ')) + cs.szoveg};
    for (const MlmFaCsomopont& gy : cs.gyerekek) out << faSzovegek(gy, melyseg + 1);
    return out;
}
}  // namespace

// Qt Test runs the private slots by name: a slot ending in _data fills the table for the slot it
// is named after, and initTestCase_data fills a global table whose rows repeat every test. Tests
// either call the save functions directly on test::fo() or drive FrmMLM by its buttons, and then
// read the tables back to see what was really stored.
class TestAgentStructures : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerStructuresTestModules(); }
    // Runs before every data row of every test, not just once per test. The tests count rows in
    // whole tables and use fixed agent codes such as 10 and 11, so each has to start without the
    // records of the one before.
    void init() { test::freshCommissionSession(); }

    void structureChecks_data() {
        // An empty uzenet means that the save must succeed. Only then is tarolt compared with the
        // stored PONT, so the 0.0 in the refused rows is a filler.
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QString>("pont");
        QTest::addColumn<QString>("uzenet");
        QTest::addColumn<double>("tarolt");
        QTest::newRow("blank name") << "   "
                                    << "5"
                                    << "Érvénytelen név!" << 0.0;
        QTest::newRow("zero") << "B"
                              << "0"
                              << "Érvénytelen pont összeg!" << 0.0;
        QTest::newRow("negative") << "B"
                                  << "-2"
                                  << "Érvénytelen pont összeg!" << 0.0;
        // A text without digits gets the same message as a zero, so it is refused and not stored
        // as 0.
        QTest::newRow("no digits") << "B"
                                   << "abc"
                                   << "Érvénytelen pont összeg!" << 0.0;
        // Only a point separates decimals. Reading stops at the comma, so "1,5" is accepted and
        // stored as 1, whereas "1.5" in the next row is stored as 1.5.
        QTest::newRow("comma ends the number") << "B"
                                               << "1,5"
                                               << "" << 1.0;
        QTest::newRow("point") << "B"
                               << "1.5"
                               << "" << 1.5;
        // The test stores "Alfa" beforehand, so "alfa" is taken only if the comparison ignores
        // letter case.
        QTest::newRow("name taken, letter case aside") << "alfa"
                                                       << "3"
                                                       << "Már van ilyen nevű MLM rendszer!" << 0.0;
        // The stored row is looked up by the name exactly as typed, blanks included. Were the name
        // trimmed on saving, the lookup would find nothing and give 0 instead of 2.
        QTest::newRow("blanks kept") << " Béta "
                                     << "2"
                                     << "" << 2.0;
    }
    void structureChecks() {
        QFETCH(QString, nev);
        QFETCH(QString, pont);
        QFETCH(QString, uzenet);
        QFETCH(double, tarolt);
        test::addStructure(QStringLiteral("Alfa"), 1);
        const MlmMentes m = mlmRendszerMentes(test::fo(), true, -1, nev, pont, -1);
        QCOMPARE(m.uzenet, uzenet);
        // "Alfa" is already there: 2 rows mean that the new structure was added, 1 that the
        // refusal stored nothing.
        QCOMPARE(test::count(QStringLiteral("mlm_alap")), uzenet.isEmpty() ? 2 : 1);
        if (uzenet.isEmpty())
            QCOMPARE(test::fo()
                         .scalar(QStringLiteral("SELECT PONT FROM mlm_alap WHERE NEV = ?"), {nev})
                         .toDouble(),
                     tarolt);
    }

    // Two workstations storing the same new names at once: each name is stored once, and for each
    // one workstation is told that the name is taken. On the server both have checked the first name
    // before either stores it.
    void twoWorkstationsStoreANameOnce() {
        const QString text = test::lastConnectionText();
        const bool server = test::fo().backend() == db::Backend::PostgreSQL;
        // A latch counts down once and cannot be used again, so each thread may arrive just one
        // time; the flag "waited" sees to that for the 20 names that follow.
        std::latch checked(2);
        int refused[2] = {0, 0};
        auto workstation = [&](int n) {
            // n is captured by value because the returned function runs after the call that made
            // it has ended. The rest is captured by reference, which holds because runTogether is
            // finished before these locals go.
            return [&, n] {
                db::Connection c;
                c.open(text);
                // Away from the server the flag starts as true, so the threads never wait for each
                // other there and the names are stored in whatever order the two happen to run.
                bool waited = !server;
                c.setStatementObserver([&](const QString& sql, const QVariantList&) {
                    // The observer holds a thread at its first INSERT into mlm_alap, when its
                    // check of the name is already done. As neither can store "Rendszer 0" until
                    // both have arrived, both find that name free, and the refusal of one must
                    // come from the storing itself and not from the earlier check.
                    if (waited || !sql.startsWith(QStringLiteral("INSERT")) ||
                        !sql.contains(QStringLiteral("mlm_alap")))
                        return;
                    waited = true;
                    checked.arrive_and_wait();
                });
                // Each thread counts in its own element of refused, so the counters need no lock;
                // they are read only after both threads are done.
                for (int i = 0; i < 20; ++i)
                    if (!mlmRendszerMentes(c, true, -1, QStringLiteral("Rendszer %1").arg(i),
                                           QStringLiteral("5"), -1)
                             .rendben())
                        ++refused[n];
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        QCOMPARE(test::count(QStringLiteral("mlm_alap")), 20);
        // Two workstations trying 20 names make 40 saves: 20 stored and 20 refused, however the
        // refusals are divided between the two.
        QCOMPARE(refused[0] + refused[1], 20);
    }

    void renameKeepsOwnNameOnly() {
        const int a = test::addStructure(QStringLiteral("Alfa"), 1);
        test::addStructure(QStringLiteral("Béta"), 1);
        // The row version is read again for each save, since the first save makes the earlier one
        // out of date; the second must be refused for its name and not for an old version. If the
        // structure is not found the result is -2, which differs from the -1 passed for new
        // records.
        const auto verzio = [&] {
            const db::ResultSet rs = mlmRendszerek(test::fo());
            for (int r = 0; r < rs.recordCount(); ++r)
                if (rs.at(r, QStringLiteral("ID")).toInt() == a) return db::rowVersionOf(rs, r);
            return qint64(-2);
        };
        QVERIFY(mlmRendszerMentes(test::fo(), false, a, QStringLiteral("Alfa"), QStringLiteral("4"), verzio())
                    .rendben());
        QCOMPARE(
            mlmRendszerMentes(test::fo(), false, a, QStringLiteral("Béta"), QStringLiteral("4"), verzio())
                .uzenet,
            QStringLiteral("Már van ilyen nevű MLM rendszer!"));
        // The PONT of 4 comes from the first save, which kept the structure's own name; NEV is
        // still "Alfa" because the refused rename changed nothing.
        QCOMPARE(test::count(QStringLiteral("mlm_alap"), QStringLiteral("NEV = 'Alfa' AND PONT = 4")), 1);
    }

    void levelChecks_data() {
        QTest::addColumn<QString>("szint");
        QTest::addColumn<QString>("sajat");
        QTest::addColumn<QString>("ar");
        QTest::addColumn<QString>("uzenet");
        QTest::newRow("zero level") << "0"
                                    << "0"
                                    << "1"
                                    << "Érvénytelen szint!";
        // Only the level 0 is refused, a negative one is stored. The unit price below follows the
        // same pattern: 0 is refused and -5 accepted, while own points are refused when below 0
        // and may be 0.
        QTest::newRow("negative level") << "-1"
                                        << "0"
                                        << "1"
                                        << "";
        // This row breaks two rules at once, a level already in use and negative own points. The
        // expected message fixes the order of the checks: the level comes first.
        QTest::newRow("taken before own points") << "2"
                                                 << "-1"
                                                 << "1"
                                                 << "Már van ilyen szint ebben az MLM rendszerben!";
        QTest::newRow("own points below 0") << "3"
                                            << "-1"
                                            << "1"
                                            << "Érvénytelen sajátpont!";
        QTest::newRow("unit price 0") << "3"
                                      << "0"
                                      << "0"
                                      << "Érvénytelen egységár!";
        QTest::newRow("negative unit price") << "3"
                                             << "0"
                                             << "-5"
                                             << "";
    }
    void levelChecks() {
        QFETCH(QString, szint);
        QFETCH(QString, sajat);
        QFETCH(QString, ar);
        QFETCH(QString, uzenet);
        const int a = test::addStructure(QStringLiteral("Alfa"), 1);
        const int b = test::addStructure(QStringLiteral("Béta"), 1);
        test::addLevel(a, 2, 10);
        // Rows that try level 3 in "Alfa" would be refused as taken if the check looked at all
        // structures together.
        test::addLevel(b, 3, 10);  // the same number in another structure does not count
        const MlmMentes m =
            mlmSzintMentes(test::fo(), true, a, {}, szint, sajat, QStringLiteral("0"), ar, -1);
        QCOMPARE(m.uzenet, uzenet);
        // The level 2 added above is counted too, so a stored row gives 2 and a refused one leaves
        // 1.
        QCOMPARE(test::count(QStringLiteral("mlm_alap_sor"), QStringLiteral("MLM_AZON = ?"), {a}),
                 uzenet.isEmpty() ? 2 : 1);
        // The total points have their own check. Level 7 is free and the other values are valid,
        // so the -1 is the only thing that can be refused here.
        QCOMPARE(mlmSzintMentes(test::fo(), true, a, {}, QStringLiteral("7"), QStringLiteral("0"),
                                QStringLiteral("-1"), QStringLiteral("1"), -1)
                     .uzenet,
                 QStringLiteral("Érvénytelen összpont!"));
    }

    // An agent cannot be its own superior, nor be put below someone of its own subtree.
    void placeChecks() {
        const int a = test::addStructure(QStringLiteral("Alfa"), 1);
        for (int uk : {10, 11, 12, 13})
            test::addAgent(uk, QStringLiteral("Ü%1").arg(uk), QStringLiteral("K%1").arg(uk));
        // The same h is changed step by step through the test, so each check starts from the
        // values left by the one before. felettes 0 puts the agent directly below "Cég"; the level
        // has not been set yet, and that alone gets the first save refused.
        MlmHely h;
        h.ukkod = 10;
        h.felettes = 0;
        QCOMPARE(mlmHelyMentes(test::fo(), a, h).uzenet, QStringLiteral("Szint nincs megadva!"));
        h.szint = 1;
        QVERIFY(mlmHelyMentes(test::fo(), a, h).rendben());
        QCOMPARE(uzkot(10, "ukmlm").toInt(), 0);
        QCOMPARE(uzkot(10, "ukmlm_tipus").toInt(), a);
        // test::place stores a place as given, without the checks of mlmHelyMentes; that is how
        // the agent 13 can be put below himself further down.
        test::place(11, 10, 2, a);
        test::place(12, 11, 3, a);
        h.felettes = 10;
        QCOMPARE(mlmHelyMentes(test::fo(), a, h).uzenet, sajatFelettesUzenet());
        // Going up from the chosen superior the chain is 12, 11, 10. It meets the agent being
        // placed, so storing it would close a loop.
        h.felettes = 12;  // 12 is below 11, below 10
        QCOMPARE(mlmHelyMentes(test::fo(), a, h).uzenet, korbeFelettesUzenet());
        QCOMPARE(uzkot(10, "ukmlm").toInt(), 0);
        // a loop already stored does not hang the check
        test::place(13, 13, 1, a);
        // The chain above 13 leads back to 13 for ever and reaches neither "Cég" nor 11. The check
        // has to stop at an agent it has already seen, and as 11 is not among them the place is
        // accepted.
        h.ukkod = 11;
        h.felettes = 13;
        QVERIFY(mlmHelyMentes(test::fo(), a, h).rendben());
        QCOMPARE(uzkot(11, "ukmlm").toInt(), 13);
    }

    // Two workstations placing two agents below each other at once, each having checked its chain
    // before either stores (on the server): one place is stored, the other is refused, and no chain
    // runs round.
    void twoAgentsPlacedBelowEachOtherAtOnce() {
        const int a = test::addStructure(QStringLiteral("Alfa"), 1);
        const QString text = test::lastConnectionText();
        for (int round = 0; round < 5; ++round) {
            // Each round takes a fresh pair, 20 and 21, then 22 and 23, up to 28 and 29, so no
            // place stored in one round affects the next. The latch is made anew in each round as
            // well, since it serves only once.
            const int x = 20 + 2 * round, y = x + 1;
            test::addAgent(x, QStringLiteral("Ü%1").arg(x), QStringLiteral("K%1").arg(x));
            test::addAgent(y, QStringLiteral("Ü%1").arg(y), QStringLiteral("K%1").arg(y));
            std::latch checked(2);
            QString refusals[2];
            const auto workstation = [&](int n, int agent, int superior) {
                return [&, n, agent, superior] {
                    db::Connection c;
                    c.open(text);
                    // Holds the workstation before its UPDATE of Uzkot until the other has got
                    // that far too. The chain has been checked by then, and neither check could
                    // see the other's place.
                    test::meetBefore(c, checked, QStringLiteral("UPDATE Uzkot"));
                    MlmHely h;
                    h.ukkod = agent;
                    h.felettes = superior;
                    h.szint = 1;
                    refusals[n] = mlmHelyMentes(c, a, h).uzenet;
                };
            };
            QCOMPARE(test::runTogether({workstation(0, x, y), workstation(1, y, x)}),
                     (QStringList{QString(), QString()}));
            // Either workstation may win. Sorting puts the empty text of the successful one first,
            // so the comparison does not depend on which it was.
            QStringList told{refusals[0], refusals[1]};
            told.sort();
            QCOMPARE(told, (QStringList{QString(), korbeFelettesUzenet()}));
            // Counts the agents of the pair whose superior is also in the pair: 2 would be a
            // stored loop, 0 would mean that neither place was stored.
            QCOMPARE(test::count(QStringLiteral("Uzkot"),
                                 QStringLiteral("UKKOD IN (%1, %2) AND ukmlm IN (%1, %2)").arg(x).arg(y)),
                     1);
        }
    }

    // Leaving moves the direct subordinates up to the former superior with their levels.
    void leavingMovesSubordinatesUp() {
        const int a = test::addStructure(QStringLiteral("Alfa"), 1);
        for (int uk : {10, 11, 12, 13})
            test::addAgent(uk, QStringLiteral("Ü%1").arg(uk), QStringLiteral("K%1").arg(uk));
        test::place(10, 0, 3, a);
        test::place(11, 10, 2, a);
        test::place(12, 11, 1, a);
        // felettes is left unset, and that is what makes this save a leaving; a place directly
        // below "Cég" would need a 0. korabbiFelettes names the agent who takes over the
        // subordinates.
        MlmHely h;
        h.ukkod = 11;
        h.korabbiFelettes = 10;
        h.szint = 1;
        QVERIFY(mlmHelyMentes(test::fo(), a, h).rendben());
        QVERIFY(uzkot(11, "ukmlm").isNull());
        QVERIFY(uzkot(11, "ukmlm_tipus").isNull());
        // The chain was 12, 11, 10. With 11 gone, 12 hangs directly below 10 and keeps its own
        // level 1 instead of taking over the 2 of 11.
        QCOMPARE(uzkot(12, "ukmlm").toInt(), 10);
        QCOMPARE(uzkot(12, "ukmlm_szint").toInt(), 1);
        h.ukkod = 13;  // had no place: nothing else changes
        h.korabbiFelettes = QVariant();
        QVERIFY(mlmHelyMentes(test::fo(), a, h).rendben());
        // The two are 10, whose ukmlm is 0 and so not NULL, and 12, now below 10.
        QCOMPARE(test::count(QStringLiteral("Uzkot"), QStringLiteral("ukmlm IS NOT NULL")), 2);
    }

    void treeLeavesOutLoops() {
        const int a = test::addStructure(QStringLiteral("Alfa"), 1);
        for (int uk : {10, 11, 12, 20, 30, 31, 32})
            test::addAgent(uk, QStringLiteral("Ü%1").arg(uk), QStringLiteral("K%1").arg(uk));
        test::place(10, 0, 3, a);
        test::place(11, 10, 2, a);
        test::place(12, 10, 1, a);
        test::place(20, 0, 1, a);
        // 30 and 31 are each other's superior and 32 is his own, so no way leads from "Cég" down
        // to any of them. The tree is left with the root and four of the seven agents.
        test::place(30, 31, 1, a);
        test::place(31, 30, 1, a);
        test::place(32, 32, 1, a);
        QCOMPARE(faSzovegek(mlmFa(mlmFaSorok(test::fo(), a))),
                 (QStringList{"Cég", "  [K10] Ü10 (3.szint )", "    [K11] Ü11 (2.szint )",
                              "    [K12] Ü12 (1.szint )", "  [K20] Ü20 (1.szint )"}));
        // the agents list still shows them
        QCOMPARE(mlmUzletkotok(test::fo(), a, false).recordCount(), 7);
    }

    // The window on an empty database: only the structure's "Új" can be used.
    void windowOnEmptyDatabase() {
        FrmMLM w;
        // The one row is the heading, so the grid has no structures. The two entries of
        // CmbFelettes are there without any agent; the second is "Cég".
        QCOMPARE(w.FGData[0]->rows(), 1);
        QCOMPARE(w.CmbFelettes->count(), 2);
        QVERIFY(w.CmdB[0]->isEnabled());
        for (int i : {1, 2, 4, 5, 6, 7}) QVERIFY2(!w.CmdB[i]->isEnabled(), qPrintable(QString::number(i)));
    }

    // A structure, a level and an agent's place made through the window, the tree's right button
    // and a refused superior.
    void windowRoad() {
        test::addAgent(10, QStringLiteral("Aladár"), QStringLiteral("K10"));
        test::addAgent(11, QStringLiteral("Béla"), QStringLiteral("K11"));
        // Declared before the window, so it is there when the window opens and is destroyed only
        // after it.
        test::ScriptedPrompter prompter;
        FrmMLM w;
        w.show();
        QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
        // Allapot tells what is being edited: 0 nothing, 1 a structure, 2 a level, 3 an agent's
        // place. CmdB[4] stores whichever it is; success brings it back to 0, while a refusal
        // leaves it as it was so that the typed values can be corrected.
        QCOMPARE(w.Allapot, 1);
        w.TxtMLMNév->setText(QStringLiteral("Alfa"));
        w.TxtPont->setText(QStringLiteral("1000"));
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(w.Allapot, 0);
        QCOMPARE(w.FGData[0]->textMatrix(1, 1), QStringLiteral("Alfa"));
        QTest::mouseClick(w.CmdB[1], Qt::LeftButton);
        w.TxtSzint->setText(QStringLiteral("1"));
        w.TxtEAr->setText(QStringLiteral("0"));
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("Érvénytelen egységár!"));
        QCOMPARE(w.Allapot, 2);
        w.TxtEAr->setText(QStringLiteral("20"));
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(w.Allapot, 0);
        // The level just stored is offered at once for the agents' places; the steps below choose
        // it as index 0.
        QCOMPARE(w.CmbSzint->count(), 1);

        w.SSTab->setCurrentIndex(2);
        // The heading and the two agents: Aladár is row 1, Béla row 2, both listed though neither
        // has a place yet.
        QCOMPARE(w.FGData[2]->rows(), 3);
        w.FGData[2]->setRow(1);  // Aladár
        QTest::mouseClick(w.CmdB[6], Qt::LeftButton);
        QCOMPARE(w.Allapot, 3);
        w.CmbFelettes->setCurrentIndex(1);  // "Cég"
        w.CmbSzint->setCurrentIndex(0);
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(w.Allapot, 0);
        QCOMPARE(uzkot(10, "ukmlm").toInt(), 0);
        QCOMPARE(w.FGData[2]->textMatrix(1, 2), QStringLiteral("Cég"));
        // Aladár now has a place, so he can be chosen as a superior and joins the list as its
        // third entry, index 2. Béla has no place and is not offered.
        QCOMPARE(w.CmbFelettes->count(), 3);

        // Aladár chosen as his own superior is refused
        QTest::mouseClick(w.CmdB[6], Qt::LeftButton);
        w.CmbFelettes->setCurrentIndex(2);
        w.CmbSzint->setCurrentIndex(0);
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(prompter.lastText(), sajatFelettesUzenet());
        QCOMPARE(w.Allapot, 3);
        // The refused place is still being edited, so it is dropped here before going on to the
        // tree.
        QTest::mouseClick(w.CmdB[5], Qt::LeftButton);

        w.SSTab->setCurrentIndex(1);
        QCOMPARE(w.TrvW->topLevelItemCount(), 1);
        QTreeWidgetItem* gyoker = w.TrvW->topLevelItem(0);
        // Béla has no place in the structure, so Aladár is the only one below the root.
        QCOMPARE(gyoker->childCount(), 1);
        QCOMPARE(gyoker->child(0)->text(0), QStringLiteral("[K10] Aladár (1.szint )"));
        w.TrvW->setCurrentItem(gyoker);
        // The handler is called directly and works on the current item, which is why
        // setCurrentItem has to come first.
        w.TrvW_MouseUp(Qt::RightButton);  // the root does nothing
        QCOMPARE(w.Allapot, 0);
        w.TrvW->setCurrentItem(gyoker->child(0));
        w.TrvW_MouseUp(Qt::RightButton);
        // On an agent the right button opens the editing of his place: it changes to the agents'
        // tab, selects his row and shows his stored superior, "Cég" at index 1.
        QCOMPARE(w.SSTab->currentIndex(), 2);
        QCOMPARE(w.Allapot, 3);
        QCOMPARE(w.FGData[2]->row(), 1);
        QCOMPARE(w.CmbFelettes->currentIndex(), 1);
    }
    // Another workstation stores the structure, and its level, after this window read them: the
    // window's store is refused with the shared question instead of storing over it; No keeps
    // what was typed here, Yes reads the record as stored with the fields typed here kept, and both
    // end stored. Where both changed one field she chooses, seeing both values.
    void windowOverAStructureStoredMeanwhile() {
        const int a = test::addStructure(QStringLiteral("Alfa"), 1);
        test::addLevel(a, 1, 10);
        test::ScriptedPrompter prompter;
        FrmMLM w;
        w.show();
        db::Connection other;
        other.open(test::fo().connectionText());
        // Stores as the other workstation. It reads the row version just before saving, so its own
        // save is up to date, and the window is the one left with an old version. Row 0 is enough
        // because there is only one structure.
        const auto rendszerTarol = [&](const QString& nev, const QString& pont) {
            const db::ResultSet r = mlmRendszerek(other);
            QVERIFY(mlmRendszerMentes(other, false, a, nev, pont, db::rowVersionOf(r, 0)).rendben());
        };
        const auto rendszer = [&](const char* oszlop) {
            return test::fo()
                .scalar(QStringLiteral("SELECT %1 FROM mlm_alap WHERE ID = ?").arg(QLatin1String(oszlop)),
                        {a})
                .toString();
        };
        QStringList valasztas;
        // Collects in valasztas the pairs of values put up for a choice, hers first, and keeps
        // hers. The list stays empty as long as no field was changed on both sides.
        test::answerKeptValues(valasztas);
        rendszerTarol(QStringLiteral("Alfa"), QStringLiteral("3"));

        // The question names the structure as typed here, "Béta", although it is still stored as
        // "Alfa".
        const QStringList rendszerKerdes{reloadKeepingEditsQuestion(QStringLiteral("„Béta” MLM rendszer"))};
        QTest::mouseClick(w.CmdB[7], Qt::LeftButton);
        w.TxtMLMNév->setText(QStringLiteral("Béta"));
        // The answer has to be given in advance, because the click returns only when the store,
        // with its question, is over.
        prompter.answer(Answer::No);
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(prompter.texts(), rendszerKerdes);
        QCOMPARE(rendszer("NEV"), QStringLiteral("Alfa"));
        QCOMPARE(w.Allapot, 1);  // still editing what was typed
        QCOMPARE(w.TxtMLMNév->text(), QStringLiteral("Béta"));
        QCOMPARE(w.TxtPont->text(), QStringLiteral("1"));
        // Empties the recorded texts so that the next comparison sees only the question of the
        // next store.
        prompter.clear();
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(prompter.texts(), rendszerKerdes);
        QCOMPARE(valasztas, QStringList());  // no field both changed: nothing asked
        // read again with hers kept, stored by that store
        QCOMPARE(w.Allapot, 0);
        // The two changes are joined: the name typed here and the point 3 stored by the other
        // workstation, not the 1 that this window had read.
        QCOMPARE(rendszer("NEV"), QStringLiteral("Béta"));
        QCOMPARE(rendszer("PONT").toDouble(), 3.0);

        // both change the point: she sees both and keeps hers
        rendszerTarol(QStringLiteral("Béta"), QStringLiteral("4"));
        // The window still holds the point 3 from its last store while 4 is stored by now. Typing
        // 9 makes both sides differ from 3, so the point cannot be joined by itself and she has to
        // choose.
        QTest::mouseClick(w.CmdB[7], Qt::LeftButton);
        w.TxtPont->setText(QStringLiteral("9"));
        prompter.clear();
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(valasztas, QStringList{QStringLiteral("9 / 4")});
        QCOMPARE(prompter.texts(), rendszerKerdes);
        QCOMPARE(w.Allapot, 0);
        QCOMPARE(rendszer("PONT").toDouble(), 9.0);
        // Emptied so that the later comparison shows that the level's store asked for no choice of
        // its own.
        valasztas.clear();
        prompter.clear();

        const db::ResultSet szintek = mlmSzintek(other, a);
        QVERIFY(mlmSzintMentes(other, false, a, szintek.at(0, QStringLiteral("AZON")), QStringLiteral("1"),
                               QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("10"),
                               db::rowVersionOf(szintek, 0))
                    .rendben());
        const auto szint = [&](const char* oszlop) {
            return test::fo()
                .scalar(QStringLiteral("SELECT %1 FROM mlm_alap_sor WHERE MLM_AZON = ?")
                            .arg(QLatin1String(oszlop)),
                        {a})
                .toDouble();
        };
        const QStringList szintKerdes{reloadKeepingEditsQuestion(QStringLiteral("1. MLM szint"))};
        QTest::mouseClick(w.CmdB[2], Qt::LeftButton);
        w.TxtEAr->setText(QStringLiteral("15"));
        prompter.answer(Answer::No);
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(prompter.texts(), szintKerdes);
        // After No the other workstation's own points are still in place: the refused store wrote
        // nothing over them.
        QCOMPARE(szint("SAJATPONT"), 20.0);
        QCOMPARE(w.Allapot, 2);
        QCOMPARE(w.TxtEAr->text(), QStringLiteral("15"));
        prompter.clear();
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(prompter.texts(), szintKerdes);
        QCOMPARE(valasztas, QStringList());
        QCOMPARE(w.Allapot, 0);
        // Joined as with the structure: own points 20 from the other workstation, unit price 15
        // from this window.
        QCOMPARE(szint("SAJATPONT"), 20.0);
        QCOMPARE(szint("EGYSEGAR"), 15.0);
        // Takes the handler away at the end, so that dialogs opened by a later test are not
        // answered by this one.
        setModalHandler({});
    }
};

}  // namespace tst_agentstructures

// Makes the main function with the application object that the widgets need. The moc file is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(tst_agentstructures::TestAgentStructures)
#include "tst_agentstructures.moc"
