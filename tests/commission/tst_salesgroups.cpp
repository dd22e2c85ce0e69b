// The sales groups and their dealer rate sets: saving a group and its payment parameters, recording
// a rate set (its checks, the decimal comma, both procedures or neither), the rate grid's colours,
// the group commission of a closing and its repeat, and the window driven under offscreen, on both
// backends.
#include "commission/structures/groupcommission.h"
#include "commission/structures/grouprates.h"
#include "commission/structures/salesgroups.h"
#include "commission/structures/salesgroupswindow.h"
#include "common/rules/changedrecord.h"
#include "common/rules/legacy.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "keptchoice.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentvalidity.h"
#include "scriptedprompter.h"
#include "structuresfixture.h"
#include "versionedstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tst_salesgroups {

using namespace kelvora;
using namespace kelvora::commission::structures;

namespace {
// Inserts the group straight into the table, past the store under test, so a test can start from a
// group of a given kind. No rate or payment parameter is set, which leaves KotesiRegi NULL, and
// parameterSave counts on that after a refused save.
int csoport(const QString& nev, int tipus, int aktiv = 1) {
    test::ex(QStringLiteral("INSERT INTO d_csoport (nev, tipus, aktiv, juttipus) VALUES (?, ?, ?, 1)"),
             {nev, tipus, aktiv});
    // The highest id is taken as the id just given, which works on both backends alike but holds
    // only while nobody else inserts a group between the two statements.
    return test::fo().scalar(QStringLiteral("SELECT MAX(id) FROM d_csoport")).toInt();
}

// A main insurer is matched to an insurer by its short name: groupCommissionOfClosing gives its
// insurers the same TGE and TAX that init() stores here under 903 and 904.
void foBiztosito(int id, const QString& rovid, const QString& nev) {
    test::ex(
        QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (?, ?, ?)"),
        {id, rovid, nev});
}

// Six different rates (10 and 5, 8 and 4, 6 and 3), so that an amount computed from them shows
// which rate was picked. The insurer is fixed at 903; a test that needs another insurer or base
// changes the returned row before recording it.
CsoportJutUjSor sor(int cs, const QString& tol, const QString& casco = QStringLiteral("10")) {
    CsoportJutUjSor s;
    s.csoport = cs;
    s.foBiztosito = 903;
    s.ervTol = tol;
    s.cascoJut = casco;
    s.cascFennt = QStringLiteral("5");
    s.gfbJut = QStringLiteral("8");
    s.gfbFennt = QStringLiteral("4");
    s.lakJut = QStringLiteral("6");
    s.lakFennt = QStringLiteral("3");
    return s;
}

// Sums what one agent got from the groups alone: CsoportKod is filled in the items of the group
// commission, so ordinary items of the same agent would not disturb the total.
double groupItems(int uk) {
    return test::sum(QStringLiteral("Jutalek"), QStringLiteral("JuOssz"),
                     QStringLiteral("JuUkKod = ? AND CsoportKod IS NOT NULL"), {uk});
}
}  // namespace

class TestSalesGroups : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test treats the rows added here as global data, so each test method, and each row of its
    // own data table, runs once per backend.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerStructuresTestModules(); }
    // Runs before each method and each data row. The tests compare whole table counts and one of
    // them addresses its group by id 1, so they depend on starting without groups or rate sets
    // left by the one before.
    void init() {
        test::freshCommissionSession();
        foBiztosito(903, QStringLiteral("TGE"), QStringLiteral("Generali"));
        foBiztosito(904, QStringLiteral("TAX"), QStringLiteral("Axa"));
    }

    void groupSaveAndList() {
        // The two flags decide the kind and the active mark: false for the first stores kind 2, as
        // the check on tipus below shows, and the second becomes aktiv. The closing 0 is the
        // version handed over for a group that does not exist yet.
        csoportMentes(test::fo(), Uj, -1, QStringLiteral("Kereskedők"), false, true, 0);
        csoportMentes(test::fo(), Uj, -1, QStringLiteral("Régi"), true, false, 0);
        const db::ResultSet a = aktivCsoportok(test::fo());
        QCOMPARE(a.recordCount(), 1);
        QCOMPARE(a.at(0, QStringLiteral("tipus")).toInt(), 2);
        QCOMPARE(test::count(QStringLiteral("d_csoport"), QStringLiteral("aktiv = 0 AND juttipus = 1")), 1);
        // A change with id -1 must end quietly: no exception and no row, neither an updated one
        // nor a new one.
        csoportMentes(test::fo(), Modosit, -1, QStringLiteral("Senki"), true, true, 0);  // no group chosen
        QCOMPARE(test::count(QStringLiteral("d_csoport"), QStringLiteral("nev = 'Senki'")), 0);
        const db::ResultSet f = foBiztositok(test::fo());
        QVERIFY(f.recordCount() >= 2);
        // Compared with the table's own count instead of a fixed number, so the check holds
        // however many main insurers the fresh database already has beside the two of init().
        QCOMPARE(test::count(QStringLiteral("\"főbiztosító\"")), f.recordCount());
    }

    // Two workstations read one group; the later store of its name, or of its payment parameters,
    // over the version read is refused naming the group and keeps the first one's values.
    void laterGroupStoreIsRefused() {
        // The helper gets five parts in order: prepare the record, read its version, store a name
        // over a given version, the query for the stored value, and the pattern of the record's
        // name expected in the refusal. Id 1 may be written out because the group is the first one
        // of a fresh database.
        test::checkTwoWorkstations(
            {[](db::Connection&) { csoport(QStringLiteral("Régi"), 2); },
             [](db::Connection& c) { return csoportSor(c, 1).at(0, db::rowVersionColumn()).toLongLong(); },
             [](db::Connection& c, const QString& nev, qint64 v) {
                 csoportMentes(c, Modosit, 1, nev, false, true, v);
             },
             QStringLiteral("SELECT nev FROM d_csoport WHERE id = 1"), QStringLiteral("„%1” csoport")},
            test::fo());
    }
    // The payment parameters and the rate sets per main insurer are stored over the group's
    // version: the later store over an older read is refused and keeps the first one's value.
    void laterGroupSubStoreIsRefused_data() {
        QTest::addColumn<bool>("rates");
        QTest::newRow("payment parameters") << false;
        QTest::newRow("rate set per main insurer") << true;
    }
    void laterGroupSubStoreIsRefused() {
        QFETCH(bool, rates);
        // Rate sets belong to a kind 2 group and payment parameters to a kind 1 group, so the kind
        // follows the store being tested.
        const int cs = csoport(QStringLiteral("Egy"), rates ? 2 : 1);
        // stores `value` over `version`; gives the version the store left
        const auto store = [&](db::Connection& c, const QString& value, qint64 version) -> qint64 {
            if (rates) {
                // This store reports a failed check in its result instead of throwing. Turning it
                // into a DbError keeps a rejected row from passing as a success with a meaningless
                // version; the RowChanged caught further down can therefore only come from the
                // store itself.
                const CsoportJutMentes m =
                    csoportJutalekRogzites(c, {sor(cs, QStringLiteral("2024.01.01"), value), version});
                if (!m.rendben()) throw db::DbError(m.uzenet);
                return m.csoportVerzio;
            }
            CsoportParameterek p;
            p.kotesiRegi = value;
            return csoportParameterMentes(c, cs, {p, version});
        };
        // The maximum is enough for the rate sets because the values stored rise: 7, then the
        // refused 8, then 9. Had the refused store left a row behind, the query would give 8 where
        // 7 is expected.
        const QString stored = rates
                                   ? QStringLiteral("SELECT MAX(CascoSzazal) FROM D_CsoportJutSzBizt")
                                   : QStringLiteral("SELECT KotesiRegi FROM d_csoport WHERE id = %1").arg(cs);
        const auto value = [&] { return test::fo().scalar(stored).toDouble(); };
        // Two connections of their own to the same database play the two workstations, while the
        // session's connection only looks at the result.
        db::Connection first, second;
        first.open(test::fo().connectionText());
        second.open(test::fo().connectionText());
        // Both versions have to be read before the first store; read after it, the second one
        // would be current and nothing would be refused.
        const qint64 readFirst = csoportVerzio(first, cs);
        const qint64 readSecond = csoportVerzio(second, cs);
        QCOMPARE(readSecond, readFirst);
        const qint64 after = store(first, QStringLiteral("7"), readFirst);
        // The version returned must be the one now in the database, since the caller goes on
        // storing over it without reading the group again.
        QCOMPARE(after, csoportVerzio(test::fo(), cs));
        try {
            store(second, QStringLiteral("8"), readSecond);
            QFAIL("the later store went through");
        } catch (const db::RowChanged& x) {
            QCOMPARE(x.record(), QStringLiteral("„Egy” csoport"));
        }
        // A refusal must also end the transaction it happened in. One left open could keep its
        // locks and hold up the store that follows on the other connection.
        QVERIFY(!second.inTransaction());
        QCOMPARE(value(), 7.0);
        // over the version its own store left, the first workstation stores again
        store(first, QStringLiteral("9"), after);
        QCOMPARE(value(), 9.0);
    }

    void parameterSave_data() {
        QTest::addColumn<QString>("kotesiRegi");
        QTest::addColumn<QString>("fenntUj");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("kr");
        QTest::addColumn<double>("fu");
        // Typed 12,5 is stored as 12.5, and the empty second field counts as 0. The row with an
        // empty old binding rate shows the difference: that field is required, so the same
        // emptiness is refused there.
        QTest::newRow("decimal comma") << "12,5"
                                       << "" << true << 12.5 << 0.0;
        QTest::newRow("leading blanks, point") << "  7.25"
                                               << " 3" << true << 7.25 << 3.0;
        QTest::newRow("old binding empty") << ""
                                           << "1" << false << 0.0 << 0.0;
        // Here the first field is good and the second is not, so the row proves that one bad field
        // stops the whole save.
        QTest::newRow("not a number") << "12"
                                      << "x1" << false << 0.0 << 0.0;
    }
    void parameterSave() {
        QFETCH(QString, kotesiRegi);
        QFETCH(QString, fenntUj);
        QFETCH(bool, ok);
        QFETCH(double, kr);
        QFETCH(double, fu);
        const int cs = csoport(QStringLiteral("Egy"), 1);
        CsoportParameterek p;
        p.ervTol = QStringLiteral("2024.02.01");
        p.kotesiRegi = kotesiRegi;
        p.fenntUj = fenntUj;
        p.juttipus = 6;
        if (!ok) {
            // The exception alone is not enough: KotesiRegi must still be NULL, as csoport() left
            // it, which shows that nothing was written before the check failed.
            QVERIFY_THROWS_EXCEPTION(db::DbError, csoportParameterMentes(test::fo(), cs, {p, 0}));
            QCOMPARE(test::count(QStringLiteral("d_csoport"), QStringLiteral("KotesiRegi IS NULL")), 1);
            return;
        }
        csoportParameterMentes(test::fo(), cs, {p, 0});  // as read at a new group's version
        const db::ResultSet r = csoportSor(test::fo(), cs);
        QCOMPARE(r.at(0, QStringLiteral("KotesiRegi")).toDouble(), kr);
        QCOMPARE(r.at(0, QStringLiteral("FenntUj")).toDouble(), fu);
        // KotesiUj was never filled in the parameters, so a field left out is stored as 0 too, not
        // only one typed as empty.
        QCOMPARE(r.at(0, QStringLiteral("KotesiUj")).toDouble(), 0.0);
        QCOMPARE(r.at(0, QStringLiteral("juttipus")).toInt(), 6);
        QCOMPARE(masterdata::datumErtek(r.at(0, QStringLiteral("ErvTol"))), QDate(2024, 2, 1));
    }

    // Each refused row spoils one field of an otherwise good rate set, so the message can be tied
    // to that field. An empty message stands for a set that is accepted. In the cs column 0 means
    // the group made by the test itself, whose id is not known when this table is built.
    void rateChecks_data() {
        QTest::addColumn<int>("cs");
        QTest::addColumn<QVariant>("fo");
        QTest::addColumn<QString>("tol");
        QTest::addColumn<QString>("casco");
        QTest::addColumn<QString>("uzenet");
        QTest::newRow("no group") << -1 << QVariant(903) << "2024.01.01"
                                  << "1" << csoportKotelezoUzenet();
        QTest::newRow("no insurer") << 0 << QVariant() << "2024.01.01"
                                    << "1" << masterdata::biztositoKotelezoUzenet();
        QTest::newRow("bad date") << 0 << QVariant(903) << "2024.13.01"
                                  << "1" << masterdata::ervTolKotelezoUzenet();
        QTest::newRow("not a number") << 0 << QVariant(903) << "2024.01.01"
                                      << "1x" << masterdata::szazalekNemSzamUzenet();
        QTest::newRow("above 100") << 0 << QVariant(903) << "2024.01.01"
                                   << "101" << szazalekTartomanyUzenet();
        QTest::newRow("negative") << 0 << QVariant(903) << "2024.01.01"
                                  << "-1" << szazalekTartomanyUzenet();
        QTest::newRow("comma") << 0 << QVariant(903) << "2024.01.01"
                               << "12,5" << QString();
    }
    void rateChecks() {
        QFETCH(int, cs);
        QFETCH(QVariant, fo);
        QFETCH(QString, tol);
        QFETCH(QString, casco);
        QFETCH(QString, uzenet);
        const int g = csoport(QStringLiteral("Dealer"), 2);
        // 0 is replaced by the id of the new group, while -1 goes through unchanged as no group
        // chosen.
        CsoportJutUjSor s = sor(cs == 0 ? g : cs, tol, casco);
        s.foBiztosito = fo;
        s.lakJut = QStringLiteral("2,5");  // the other modes read a decimal comma too
        // With -1 in place of a version the store does not compare versions; setsAndGrid records
        // three sets for one group this way, although each store moves the group's version on.
        QCOMPARE(csoportJutalekRogzites(test::fo(), {s, -1}).uzenet, uzenet);
        // A refused set must leave the table empty, an accepted one adds exactly one row.
        QCOMPARE(test::count(QStringLiteral("D_CsoportJutSzBizt")), uzenet.isEmpty() ? 1 : 0);
        if (uzenet.isEmpty()) {
            QCOMPARE(test::sum(QStringLiteral("D_CsoportJutSzBizt"), QStringLiteral("CascoSzazal")), 12.5);
            QCOMPARE(test::sum(QStringLiteral("D_CsoportJutSzBizt"), QStringLiteral("LakasSzazal")), 2.5);
        }
    }

    // A later set ends the earlier one the day before; the grid lists the one valid today first and
    // colours each by validity; a set starting and ending on one day is left out.
    void setsAndGrid() {
        const int g = csoport(QStringLiteral("Dealer"), 2);
        // Today is read once and also handed to the grid, so the dates of the sets and the colours
        // are judged by the same day.
        const QDate ma = QDate::currentDate();
        QVERIFY(
            csoportJutalekRogzites(test::fo(), {sor(g, legacy::dateText(ma.addDays(-30))), -1}).rendben());
        QVERIFY(csoportJutalekRogzites(test::fo(),
                                       {sor(g, legacy::dateText(ma.addDays(10)), QStringLiteral("12")), -1})
                    .rendben());
        // The first set started 30 days ago with no end. The second starts in 10 days, so the
        // first now ends in 9 days and no day is covered twice or left out.
        QCOMPARE(masterdata::datumErtek(test::fo().scalar(
                     QStringLiteral("SELECT ErvIg FROM D_CsoportJutSzBizt WHERE CascoSzazal = 10"))),
                 ma.addDays(9));
        // recorded again on the same day: the earlier one of that day is voided and not listed
        QVERIFY(csoportJutalekRogzites(test::fo(),
                                       {sor(g, legacy::dateText(ma.addDays(10)), QStringLiteral("13")), -1})
                    .rendben());
        // The table now holds three sets with casco rates 10, 12 and 13. The 12 was replaced on
        // its own starting day and drops out, so the grid has its heading and two rows.
        Racs racs;
        csoportJutalekRacsTolt(racs, csoportJutalekok(test::fo(), g), ma);
        QCOMPARE(racs.rows(), 3);
        QCOMPARE(racs.textMatrix(1, 1), QStringLiteral("10"));
        QCOMPARE(racs.textMatrix(1, 0), QStringLiteral("Generali"));
        // White marks the set valid today; the one still to come, in the row below, has its own
        // colour.
        QCOMPARE(racs.cellBackColor(1, 0), QColor(255, 255, 255));
        QCOMPARE(racs.textMatrix(2, 1), QStringLiteral("13"));
        QCOMPARE(racs.cellBackColor(2, 5), QColor(192, 192, 255));
        QCOMPARE(racs.textMatrix(1, 9), QStringLiteral("NEM"));
        QCOMPARE(racs.textMatrix(1, 10), QStringLiteral("Éves díj"));
    }

    // The two procedures commit together: a failing second leaves the earlier set open.
    void bothProceduresOrNeither() {
        const int g = csoport(QStringLiteral("Dealer"), 2);
        QVERIFY(csoportJutalekRogzites(test::fo(), {sor(g, QStringLiteral("2024.01.01")), -1}).rendben());
        // replaceBody gives back the body it replaces. The replacement stays in force for later
        // calls too, so the real body has to be put back before any other test records a rate set.
        auto eredeti = db::Procedures::replaceBody(QStringLiteral("D_CsoportJutSzazalekok2"),
                                                   [](db::Connection&, QVariantList&) -> db::ResultSet {
                                                       throw db::DbError(QStringLiteral("injected"));
                                                   });
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, csoportJutalekRogzites(test::fo(), {sor(g, QStringLiteral("2024.06.01")), -1}));
        db::Procedures::replaceBody(QStringLiteral("D_CsoportJutSzazalekok2"), eredeti);
        // One open set is the only right answer: none would mean that the end date given to the
        // first set survived the failure, two that the new set got in beside it.
        QCOMPARE(test::count(QStringLiteral("D_CsoportJutSzBizt"), QStringLiteral("ErvIg IS NULL")), 1);
    }

    // The group commission of closing 5: each received row of a dealer's contract earns the rate of
    // its mode kind and commission kind from the set valid on its period start.
    void groupCommissionOfClosing() {
        const int g = csoport(QStringLiteral("Dealer"), 2);
        const int egyes = csoport(QStringLiteral("Klasszikus"), 1);
        test::addAgent(50, QStringLiteral("Autóház"), QStringLiteral("D50"), 4);
        test::addAgent(51, QStringLiteral("Ügynök"), QStringLiteral("U51"));
        // The agent's ukhiercim holds the group's id. Agent 50 goes into the dealer group, agent
        // 51 into a kind 1 group, which must earn nothing here.
        test::ex(QStringLiteral("UPDATE Uzkot SET ukhiercim = ? WHERE UKKOD = 50"), {g});
        test::ex(QStringLiteral("UPDATE Uzkot SET ukhiercim = ? WHERE UKKOD = 51"), {egyes});
        test::addInsurer(5, QStringLiteral("Generali Zrt."), QStringLiteral("TGE"));
        test::addInsurer(6, QStringLiteral("Axa Zrt."), QStringLiteral("TAX"));
        // The modes share their other arguments and differ in id, name and the last number, the
        // mode kind that leads to the casco, gfb or lak pair of rates.
        test::addMode(10, QStringLiteral("Casco"), 10, 5, {}, {}, {}, 21);
        test::addMode(11, QStringLiteral("KGFB"), 10, 5, {}, {}, {}, 22);
        test::addMode(12, QStringLiteral("Lakás"), 10, 5, {}, {}, {}, 32);
        QVERIFY(csoportJutalekRogzites(test::fo(), {sor(g, QStringLiteral("2024.01.01")), -1}).rendben());
        // Ends the first set on 2024.06.30, so a period starting in August finds 12 per cent and
        // one starting earlier finds 10.
        QVERIFY(csoportJutalekRogzites(test::fo(),
                                       {sor(g, QStringLiteral("2024.07.01"), QStringLiteral("12")), -1})
                    .rendben());
        CsoportJutUjSor axa = sor(g, QStringLiteral("2024.01.01"));
        // A set for another main insurer does not end the Generali ones, although the group and
        // the starting day are the same.
        axa.foBiztosito = 904;
        axa.jutalekAlapBefolyt = true;  // on the commission received
        QVERIFY(csoportJutalekRogzites(test::fo(), {axa, -1}).rendben());
        test::addClosing(4, QStringLiteral("2024.05"));
        test::addClosing(5, QStringLiteral("2024.06"));
        test::addContractOf(1, 50);
        test::addContractOf(2, 51);
        // One object is reused for all the rows and keeps its values from one addReceived to the
        // next, so each step names only what changes. Reordering the steps or dropping an
        // assignment changes the rows after it as well.
        test::Befolyt b;
        b.szerzodes = 1, b.jutalap = 10000, b.osszeg = 1000;  // casco binding: 10 % of 10,000
        test::addReceived(b);
        b.modkod = 11, b.juttipus = 2, b.jutalap = 20000;  // KGFB maintenance: 4 % of 20,000
        test::addReceived(b);
        b.modkod = 12, b.juttipus = 1, b.jutalap = 5000;  // other binding: 6 % of 5,000
        test::addReceived(b);
        b.modkod = 10, b.jutalap = 10000, b.terhkezd = QDate(2024, 8, 1);  // the later set: 12 %
        test::addReceived(b);
        // The base of 10,000 is still in the object. A commission wrongly taken on it would be
        // 1,000, while 10 per cent of the 700 received is 70.
        b.biztosito = 6, b.osszeg = 700, b.terhkezd = QDate(2024, 3, 1);  // Axa on 700 received: 10 %
        test::addReceived(b);
        // Back to Generali with a mode, base and period that would earn 1,000, so only the closing
        // number keeps this row out.
        b.biztosito = 5, b.zaras = 4;  // another closing
        test::addReceived(b);
        b.zaras = 5, b.szerzodes = 2;  // not a dealer's contract
        test::addReceived(b);

        // Called directly with the number of the closing, without running a whole closing around
        // it.
        db::Procedures::call(test::fo(), QStringLiteral("D_CsoportJutFelt"), {5});
        // Seven rows were received and two must be passed over, the one of closing 4 and the one
        // of agent 51.
        QCOMPARE(test::count(QStringLiteral("Jutalek"), QStringLiteral("CsoportKod IS NOT NULL")), 5);
        QCOMPARE(groupItems(50), 1000.0 + 800 + 300 + 1200 + 70);
        QCOMPARE(groupItems(51), 0.0);
        QCOMPARE(test::count(QStringLiteral("Jutalek"),
                             QStringLiteral("zaras_id = 5 AND JuFizheto = 1 AND JuKototte = 50")),
                 5);
        // a repeat changes nothing
        db::Procedures::call(test::fo(), QStringLiteral("D_CsoportJutFelt"), {5});
        // Counted without a condition this time, so a second run that added an item of any sort
        // would show.
        QCOMPARE(test::count(QStringLiteral("Jutalek")), 5);
        QCOMPARE(groupItems(50), 3370.0);
    }

    // The window changes a group's name while another workstation changes the group: its active
    // mark (a field the window stores) refuses the change, and Yes reads the group as stored with
    // the typed name kept, and both end stored; both changing the name asks, showing both; the
    // payment parameters stored meanwhile (no field of the change) refuse nothing.
    void groupChangedMeanwhile_data() {
        // The changed field is written as SQL because it goes straight into the other
        // workstation's UPDATE. A clash is the pair the dialog shows, the typed value first and
        // the stored one after it.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("clashes");
        QTest::addColumn<QString>("name");  // stored in the end
        QTest::addColumn<int>("active");
        QTest::newRow("the active mark") << "aktiv = 0" << true << QStringList() << "Kereskedők" << 0;
        QTest::newRow("the name too")
            << "nev = 'Dílerek'" << true << QStringList{"Kereskedők / Dílerek"} << "Kereskedők" << 1;
        QTest::newRow("the parameters") << "KotesiRegi = 5" << false << QStringList() << "Kereskedők" << 1;
    }
    void groupChangedMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asked);
        QFETCH(QStringList, clashes);
        QFETCH(QString, name);
        QFETCH(int, active);
        const int g = csoport(QStringLiteral("Dealer"), 2);
        test::ScriptedPrompter p;
        FrmCsoportok w;
        w.show();
        w.cmbCsoportok->setCurrentIndex(w.cmbCsoportok->findData(g));
        // Opens the chosen group for changing. This has to come before the other workstation's
        // UPDATE, so that the window works from the older state; CmdB[2] stores it later.
        QTest::mouseClick(w.CmdB[1], Qt::LeftButton);
        w.txtCsopNev->setText(QStringLiteral("Kereskedők"));
        {
            db::Connection masik;
            masik.open(test::fo().connectionText());
            // The version is raised by hand because this UPDATE goes past the store functions.
            // Without that the window would have no sign that the row had changed.
            masik.execute(QStringLiteral("UPDATE d_csoport SET %1, %2 WHERE id = ?")
                              .arg(meanwhile, db::rowVersionBump()),
                          {g});
        }
        QStringList rows;
        // The dialog of clashing values is modal and would block the click, so its answer is set
        // up beforehand. It collects the pairs shown into rows, and the handler is taken off again
        // right after the click.
        test::answerKeptValues(rows);
        // An answer is prepared only where a question is expected, and the number of requests is
        // checked afterwards, so a question too many or too few fails the test.
        if (asked) p.answer(Answer::Yes);
        QTest::mouseClick(w.CmdB[2], Qt::LeftButton);
        setModalHandler({});
        QCOMPARE(p.requests().size(), asked ? 1 : 0);
        QCOMPARE(rows, clashes);
        if (asked) {
            // The question names the group by the name typed in the window, not by the one stored.
            QCOMPARE(p.lastText(), reloadKeepingEditsQuestion(QStringLiteral("„Kereskedők” csoport")));
        }
        // read again with the typed name kept, stored by that store
        QCOMPARE(w.CsoportMuvelet, int(Mentve));
        const db::ResultSet r = csoportSor(test::fo(), g);
        QCOMPARE(r.at(0, QStringLiteral("nev")).toString(), name);
        QCOMPARE(r.at(0, QStringLiteral("aktiv")).toInt(), active);
    }

    // Another workstation changes a kind-1 group's payment parameters while the window changes its
    // old binding rate: the table kind there, the rate here are both stored by her one store after
    // Yes, the option chosen there shown; the same rate there too asks, showing both, and stores the
    // one she keeps. A change of the group's name refuses nothing.
    void parametersChangedMeanwhile_data() {
        // The group starts with rate 10 and table kind 2, and the window types 12,5. With the
        // other side at 9, the result is 12.5 or 9 depending on whose value is kept; the kind
        // stays 2 unless the other side set it to 7.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("clashes");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<double>("rate");  // KotesiRegi stored in the end
        QTest::addColumn<int>("table");    // juttipus stored in the end
        QTest::newRow("the table kind") << "juttipus = 7" << true << QStringList() << true << 12.5 << 7;
        QTest::newRow("the same rate, hers kept")
            << "KotesiRegi = 9" << true << QStringList{"12,5 / 9"} << true << 12.5 << 2;
        QTest::newRow("the same rate, the stored kept")
            << "KotesiRegi = 9" << true << QStringList{"12,5 / 9"} << false << 9.0 << 2;
        QTest::newRow("the group's name") << "nev = 'Mások'" << false << QStringList() << true << 12.5 << 2;
    }
    void parametersChangedMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asked);
        QFETCH(QStringList, clashes);
        QFETCH(bool, mine);
        QFETCH(double, rate);
        QFETCH(int, table);
        const int g = csoport(QStringLiteral("Egyes"), 1);
        // Known starting values make it possible to tell a changed field from an untouched one:
        // FenntUj is changed by neither side and must still be 3 at the end.
        test::ex(
            QStringLiteral("UPDATE d_csoport SET juttipus = 2, KotesiRegi = 10, FenntUj = 3 WHERE id = ?"),
            {g});
        test::ScriptedPrompter p;
        FrmCsoportok w;
        w.show();
        w.cmbCsoportok->setCurrentIndex(w.cmbCsoportok->findData(g));
        w.SSTab1->setCurrentIndex(1);
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        w.txtKotesiRegi->setText(QStringLiteral("12,5"));
        {
            db::Connection masik;
            masik.open(test::fo().connectionText());
            masik.execute(QStringLiteral("UPDATE d_csoport SET %1, %2 WHERE id = ?")
                              .arg(meanwhile, db::rowVersionBump()),
                          {g});
        }
        QStringList rows;
        // mine decides which value the dialog keeps, the typed one or the stored one.
        test::answerKeptValues(rows, mine);
        if (asked) p.answer(Answer::Yes);
        QTest::mouseClick(w.CmdB[6], Qt::LeftButton);
        setModalHandler({});
        QCOMPARE(p.requests().size(), asked ? 1 : 0);
        if (asked) QCOMPARE(p.lastText(), reloadKeepingEditsQuestion(QStringLiteral("„Egyes” csoport")));
        QCOMPARE(rows, clashes);
        // The frame is locked again once the parameters are stored, so this shows that the single
        // click was enough, with no second store after the question.
        QVERIFY(!w.fraJutalek->isEnabled());  // stored by that store
        const db::ResultSet r = csoportSor(test::fo(), g);
        QCOMPARE(r.at(0, QStringLiteral("KotesiRegi")).toDouble(), rate);
        QCOMPARE(r.at(0, QStringLiteral("juttipus")).toInt(), table);
        QCOMPARE(r.at(0, QStringLiteral("FenntUj")).toDouble(), 3.0);
        // The option buttons are indexed by juttipus, so the button of the stored kind must be the
        // one checked, also when the other workstation chose it.
        QVERIFY(w.JTábla[table]->isChecked());
    }

    // One sitting at the window from end to end: a dealer group with its members and a new rate
    // set, then the payment parameters of a kind 1 group, then a new group.
    void windowRoad() {
        const int g = csoport(QStringLiteral("Dealer"), 2);
        const int e = csoport(QStringLiteral("Egyes"), 1);
        test::addAgent(50, QStringLiteral("Autóház"), QStringLiteral("D50"));
        test::ex(QStringLiteral("UPDATE Uzkot SET ukhiercim = ? WHERE UKKOD = 50"), {g});
        test::ScriptedPrompter prompter;
        FrmCsoportok w;
        w.show();
        QCOMPARE(w.cmbCsoportok->count(), 2);
        QCOMPARE(w.cmbFoBiztositok->count(), test::count(QStringLiteral("\"főbiztosító\"")));
        w.cmbCsoportok->setCurrentIndex(w.cmbCsoportok->findData(g));
        QCOMPARE(w.txtCsopNev->text(), QStringLiteral("Dealer"));
        QVERIFY(w.optJutalap[1]->isChecked());
        // The kind of the group decides which frame is offered, the rates per insurer or the
        // payment parameters. isHidden() looks at the widget's own state, so the check also holds
        // when the tab page around it is not the current one.
        QVERIFY(!w.fraBiztJut->isHidden());
        QVERIFY(w.fraJutalek->isHidden());
        // The list of members has no heading row, so a single member makes one row and stands in
        // row 0; the rate grid below does have one.
        QCOMPARE(w.grdCsoporttagok->rows(), 1);
        QCOMPARE(w.grdCsoporttagok->textMatrix(0, 0), QStringLiteral("Autóház"));

        w.cmbFoBiztositok->setCurrentIndex(w.cmbFoBiztositok->findData(903));
        w.txtErvTol->setText(QStringLiteral("2024.01.01"));
        w.txtCascoJut->setText(QStringLiteral("12,5"));
        QTest::mouseClick(w.cmbRogzites, Qt::LeftButton);
        // No question or message may come up while recording; if one does, its text is printed
        // with the failure.
        QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.lastText()));
        QCOMPARE(w.grdJutSzazalekok->rows(), 2);
        QCOMPARE(w.grdJutSzazalekok->textMatrix(1, 1), QStringLiteral("12,5"));

        w.cmbCsoportok->setCurrentIndex(w.cmbCsoportok->findData(e));
        QVERIFY(!w.fraJutalek->isHidden());
        QVERIFY(w.fraBiztJut->isHidden());
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        // Choosing option 6 shows Label33 and is what gets stored as juttipus 6 below.
        w.JTábla[6]->click();
        QVERIFY(!w.Label33->isHidden());
        w.txtKotesiRegi->setText(QStringLiteral("12,5"));
        QTest::mouseClick(w.CmdB[6], Qt::LeftButton);
        QCOMPARE(csoportSor(test::fo(), e).at(0, QStringLiteral("KotesiRegi")).toDouble(), 12.5);
        QCOMPARE(csoportSor(test::fo(), e).at(0, QStringLiteral("juttipus")).toInt(), 6);

        QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
        w.txtCsopNev->setText(QStringLiteral("Új csoport"));
        w.chkAktiv->setChecked(true);
        QTest::mouseClick(w.CmdB[2], Qt::LeftButton);
        // The list is filled again after the store, so the new group appears beside the first two
        // without reopening the window.
        QCOMPARE(w.cmbCsoportok->count(), 3);
        QCOMPARE(w.CsoportMuvelet, int(Mentve));
    }
};

}  // namespace tst_salesgroups

// Creates the QApplication that the window tests need and runs the private slots of the class.
QTEST_MAIN(tst_salesgroups::TestSalesGroups)
#include "tst_salesgroups.moc"
