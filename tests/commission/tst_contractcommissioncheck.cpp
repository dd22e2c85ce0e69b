// The per-contract commission check on both backends: the expected grid by the mode's rules, the
// received commission distributed in closings grouped by period, the totals, the client path.
#include "commission/checking/anniversary.h"
#include "commission/checking/contractcheck.h"
#include "commission/checking/contractcheckwindow.h"
#include "commission/checking/historyblock.h"
#include "commissionfixture.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "db/clock.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tst_contractcommissioncheck {

using namespace kelvora;
using namespace kelvora::commission;
using namespace kelvora::commission::checking;
using test::ex;

namespace {

// Puts one commission row into jutprinc for contract szerz. Premium, base and rate are fixed at
// 100002, 25000 and 5, and MODKOD and KTVSZAM stay those of contract 1 even when szerz is 2, so
// only SzerződésSorszáma tells the contracts apart. An invalid zaras is stored as a typed null,
// which stands for commission not yet distributed in a closing.
void received(int szerz, double osszeg, const QDate& tol, const QDate& ig, const QVariant& zaras,
              int tipus = 1) {
    ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", MODKOD, KTVSZAM, JUTTIPUS, EVESDIJ, JUTALAP, SZAZALEK, "
       "OSSZEG, "
       "TERHKEZD, TERHVEGE, zaras_id) VALUES (?, 10, 'KTV-1', ?, 100002, 25000, 5, ?, ?, ?, ?)",
       {szerz, tipus, osszeg, tol, ig, zaras.isValid() ? zaras : test::nullInt()});
}

// Stands in for a search: gives the list one row whose second column holds the contract number,
// then selects it. The selection is what makes the window load both grids, so the rows have to be
// set first.
void choose(JutalekEllenorzes& w, int sorszam) {
    w.Keresendő->setRows({{QStringLiteral("KTV "), QString::number(sorszam)}});
    w.Keresendő->setListIndex(0);
}

// Collects the texts of all columns, so that comparing a row also fails when the grid has a column
// too many or too few.
QStringList row(const Racs& g, int r) {
    QStringList out;
    for (int c = 0; c < g.cols(); ++c) out << g.textMatrix(r, c);
    return out;
}

}  // namespace

// Each test gets a new session with the same clients, modes and contracts, works on the window as
// a user would and reads the grids and labels back. Contract 1 is the one with worked figures; 2
// and 3 serve the mode without commission and the client search.
class TestContractCommissionCheck : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are global data in Qt Test, so every test below runs once for each backend,
    // with init() before each run.
    void initTestCase_data() { test::addBackendRows(); }
    // Runs once, ahead of the first init(), so the schemas of this check are registered before a
    // session is set up.
    void initTestCase() {
        test::registerCommissionTestModules();
        registerContractCheckSchema();
        registerAnniversarySchema();
    }
    void init() {
        test::freshCommissionSession();
        munkamenet().SetErtek26 = 1;
        test::addClient(50, "Kiss Anna");
        test::addClient(60, "Tóth Béla");
        test::addInsurer(5, "Allianz");
        test::addMode(10, "Casco", 20.0, 5.0, 0, 0, 0);
        // The closing 3 and 1 make this mode draw no rows at all; contract 2 is put under it for
        // aModeThatDrawsNothing().
        test::addMode(11, "Lakás", 20.0, 5.0, 0, 3, 1);
        test::Szerzodes a;
        // The figures are chosen to show rounding: a quarter of 100002 is 25000.5, and the tests
        // expect a base of 25000. The termination falls exactly on the start of a quarter,
        // 2013.09.15, to test that boundary.
        a.kezdet = QDate(2012, 3, 15);
        a.edij = 100002;
        a.fizutem = 4;
        a.storno = QDate(2013, 9, 15);
        test::addContract(a);
        test::Szerzodes b;
        b.sorszam = 2;
        b.ktv = QStringLiteral("KTV-2");
        b.modozat = 11;
        // Client 60 holds the policy and client 50 is the insured, so this contract has to turn up
        // in the search of both.
        b.szerzodo = 60;
        b.biztott = 50;
        test::addContract(b);
        test::Szerzodes c;
        c.sorszam = 3;
        c.ktv = QStringLiteral("KTV-3");
        c.rendszam = QString();
        // The same client in both roles, to show that the search does not list a contract twice.
        c.szerzodo = 60;
        c.biztott = 60;
        test::addContract(c);
        ex("INSERT INTO D_Zaras_idoszakok (Zaras_ID, IdoszakNev) VALUES (7, '2013.04 április')");
        ex("INSERT INTO D_Zaras_idoszakok (Zaras_ID, IdoszakNev) VALUES (8, '2013.07 július')");
    }

    void expectedRowsOfATerminatedContract() {
        JutalekEllenorzes w;
        QCOMPARE(w.block->txtSzerzKezdTol->text(),
                 QString::number(QDate::currentDate().year() - 5) + ".01.01");
        QCOMPARE(w.block->txtSzerzKezdIg->text(),
                 QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        QVERIFY(w.block->txtEvesDijErv->text().isEmpty());
        // Row 0 holds the captions, so a row count of 1 means an empty grid throughout these
        // tests.
        QCOMPARE(w.grdJutEloiras->rows(), 1);
        QCOMPARE(row(*w.grdJutEloiras, 0),
                 (QStringList{"Időszak kezdete", "Időszak vége", "Éves díj", "Jutalék alap", "Jutalék %",
                              "Jutalék összeg", "Jutaléktípus"}));
        choose(w, 1);
        Racs& g = *w.grdJutEloiras;
        // Captions, one yearly acquisition row and two quarterly maintenance rows. The first is
        // 20% of 100002, 20000.4, shown as 20000; the others are 5% of 25000, which is 1250.
        QCOMPARE(g.rows(), 4);
        QCOMPARE(row(g, 1),
                 (QStringList{"2012.03.15", "2013.03.15", "100002", "100002", "20", "20000", "kötési"}));
        QCOMPARE(row(g, 2),
                 (QStringList{"2013.03.15", "2013.06.15", "100002", "25000", "5", "1250", "fenntartási"}));
        QCOMPARE(row(g, 3).first(),
                 QStringLiteral("2013.06.15"));  // the period starting on the termination is not drawn
        // The sum of the expected rows: 20000 + 1250 + 1250.
        QCOMPARE(w.lblKiadSzam->text(), QStringLiteral("22500"));
        QCOMPARE(w.lblBevSzam->text(), QStringLiteral("0"));
        QCOMPARE(w.FGData->rows(), 1);
        QCOMPARE(w.FGData->textMatrix(0, 7), QStringLiteral("Időszak"));
    }

    // Today is 2014.08.05 by the program's clock, on the workstation and on the database server:
    // the contract in force gets its rows up to today, not up to the day the test runs.
    void inForceContractOnItsDay() {
        // Holds the program's clock for as long as this object lives, so it has to be created
        // before the window, which fills its date range on construction.
        clock::Fixed morning(QDateTime(QDate(2014, 8, 5), QTime(10, 0)));
        // Without a termination the contract counts as in force, and today becomes the limit for
        // its rows.
        ex("UPDATE szerzek SET storno = NULL WHERE \"Szerződéssorszám\" = 1");
        JutalekEllenorzes w;
        QCOMPARE(w.block->txtSzerzKezdTol->text(), QStringLiteral("2009.01.01"));
        QCOMPARE(w.block->txtSzerzKezdIg->text(), QStringLiteral("2014.08.05"));
        choose(w, 1);
        Racs& g = *w.grdJutEloiras;
        QCOMPARE(g.rows(), 8);
        QCOMPARE(row(g, 1),
                 (QStringList{"2012.03.15", "2013.03.15", "100002", "100002", "20", "20000", "kötési"}));
        // Quarters follow from the first anniversary on. The last one starts on 2014.06.15,
        // because the next start, 2014.09.15, lies after the fixed today.
        const QStringList starts = {"2013.03.15", "2013.06.15", "2013.09.15",
                                    "2013.12.15", "2014.03.15", "2014.06.15"};
        for (int i = 0; i < starts.size(); ++i) {
            // The first acquisition row is checked above, hence the offset of 2. mid(3) leaves out
            // the two dates and the premium.
            const QStringList r = row(g, i + 2);
            QCOMPARE(r.at(0), starts.at(i));
            QCOMPARE(r.mid(3), (QStringList{"25000", "5", "1250", "fenntartási"}));
        }
        // 20000 + 6 × 1250.
        QCOMPARE(w.lblKiadSzam->text(), QStringLiteral("27500"));
    }

    void receivedGroupedByPeriod() {
        received(1, 1250, QDate(2013, 3, 15), QDate(2013, 6, 14), 7);
        received(1, 1250, QDate(2013, 6, 15), QDate(2013, 9, 14), 8);
        received(1, -1250, QDate(2013, 6, 15), QDate(2013, 9, 14), 8);  // a reversal in the same group
        received(1, 1300, QDate(2013, 6, 15), QDate(2013, 9, 14), 8);
        received(1, 999, QDate(2013, 9, 15), QDate(2013, 12, 14), QVariant());  // not yet distributed
        received(2, 500, QDate(2013, 3, 15), QDate(2013, 6, 14), 7);            // another contract
        JutalekEllenorzes w;
        choose(w, 1);
        Racs& g = *w.FGData;
        // Captions and one row for each of the closings 7 and 8. The row without a closing and the
        // one of contract 2 must add nothing.
        QCOMPARE(g.rows(), 3);
        QCOMPARE(row(g, 1), (QStringList{"2013.03.15", "2013.06.14", "100002", "25000", "5", "1250", "1",
                                         "2013.04 április"}));
        // Amounts and bases are summed over the group, while premium and rate are not: 1250 - 1250
        // + 1300 = 1300. The reversal has a positive base like the rest, so the base comes to 3 ×
        // 25000 = 75000.
        QCOMPARE(row(g, 2), (QStringList{"2013.06.15", "2013.09.14", "100002", "75000", "5", "1300", "1",
                                         "2013.07 július"}));
        // 1250 + 1300; the undistributed 999 is left out here too.
        QCOMPARE(w.lblBevSzam->text(), QStringLiteral("2550"));
    }

    void aModeThatDrawsNothing() {
        JutalekEllenorzes w;
        // Loaded first on purpose: rows or a total left over from contract 1 would show up after
        // the switch.
        choose(w, 1);
        choose(w, 2);  // acquisition kind 3 and no maintenance: the caption row only
        QCOMPARE(w.grdJutEloiras->rows(), 1);
        QCOMPARE(w.lblKiadSzam->text(), QStringLiteral("0"));
    }

    void contractsOfAClient() {
        JutalekEllenorzes w;
        QVERIFY(w.KeresettÜgyfél->isHidden());
        QVERIFY(w.Text1->isHidden());
        QCOMPARE(w.KerAdat->count(), 9);
        QCOMPARE(w.KerAdat->itemText(8), QStringLiteral("Alvázszám"));
        // The fifth search kind looks by client, and brings up the two client fields that were
        // hidden until now.
        w.KerAdat->setCurrentIndex(4);
        QVERIFY(!w.KeresettÜgyfél->isHidden());
        QVERIFY(!w.Text1->isHidden());
        w.Text1->setText(QStringLiteral("Kiss"));
        QCOMPARE(w.KeresettÜgyfél->text(), QStringLiteral("Kiss"));
        // Replaces the search result with fixed rows; the fourth column carries the client numbers
        // given in init().
        w.KeresettÜgyfél->setRows({{"Kiss Anna ", "", "", "50", "0"}, {"Tóth Béla ", "", "", "60", "1"}});
        w.KeresettÜgyfél->setListIndex(0);
        QCOMPARE(w.Keresendő->listCount(), 2);  // policyholder of one, insured of the other
        QCOMPARE(w.Keresendő->listIndex(), -1);
        QCOMPARE(w.grdJutEloiras->rows(), 1);  // nothing loaded until a contract is chosen
        QStringList texts;
        for (int i = 0; i < 2; ++i) texts << w.Keresendő->listText(i, 0);
        // The order of the list is not part of what is tested, so the texts are sorted before
        // comparing.
        texts.sort();
        // Policy number, plate and the first four letters of the mode's name, with a space at the
        // end.
        QCOMPARE(texts, (QStringList{"KTV-1 - ABC-123 - Casc ", "KTV-2 - ABC-123 - Laká "}));
        w.KeresettÜgyfél->setListIndex(1);  // policyholder and insured of contract 3: listed once
        QCOMPARE(w.Keresendő->listCount(), 2);
        // KTV-1 belongs to the previous client only, so finding it would mean that the list was
        // not rebuilt.
        for (int i = 0; i < 2; ++i)
            QVERIFY(w.Keresendő->listText(i, 0) != QStringLiteral("KTV-1 - ABC-123 - Casc "));
        bool found = false;
        for (int i = 0; i < 2; ++i)
            if (w.Keresendő->listText(i, 1) == QStringLiteral("3")) {
                found = true;
                // An empty plate keeps its separators, which leaves two spaces between the dashes.
                QCOMPARE(w.Keresendő->listText(i, 0), QStringLiteral("KTV-3 -  - Casc "));
                QCOMPARE(w.Keresendő->listText(i, 2), QStringLiteral("2023.03.01"));
                QCOMPARE(w.Keresendő->listText(i, 3), QString());
            }
        QVERIFY(found);
        w.KerAdat->setCurrentIndex(0);
        QVERIFY(w.Text1->isHidden());
        // Changing the search kind hides the client fields but leaves the contracts already found
        // in the list.
        QCOMPARE(w.Keresendő->listCount(), 2);
    }

    // Checks what is read from the database for the schedule: an own commission start when set and
    // the contract's start otherwise, the termination at midnight or the server's time, and an
    // empty result for a contract number that does not exist.
    void scheduleInputFromTheContract() {
        ex("UPDATE szerzek SET \"JutÉrvKezd\" = ? WHERE \"Szerződéssorszám\" = 3", {QDate(2024, 1, 1)});
        const auto in = contractScheduleInput(test::fo(), 3, QDate(2024, 6, 1));
        QVERIFY(in);
        QCOMPARE(in->kezdet, QDate(2023, 3, 1));
        QCOMPARE(in->jutErvKezd, QDate(2024, 1, 1));
        QCOMPARE(in->fizutem, std::optional<int>(4));
        QVERIFY(in->vege.isValid());  // in force: the server's current time
        // One day of slack, as the server's date may be behind the workstation's, for example
        // around midnight or in another time zone.
        QVERIFY(in->vege.date() >= QDate::currentDate().addDays(-1));
        const auto vegzett = contractScheduleInput(test::fo(), 1, QDate(2024, 6, 1));
        QCOMPARE(vegzett->vege, QDateTime(QDate(2013, 9, 15), QTime(0, 0)));
        QCOMPARE(vegzett->jutErvKezd, QDate(2012, 3, 15));  // not set: the start
        QVERIFY(!contractScheduleInput(test::fo(), 99, QDate(2024, 6, 1)));
    }
};

}  // namespace tst_contractcommissioncheck

// The windows need an application object, which this macro creates. The moc include below is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_contractcommissioncheck::TestContractCommissionCheck)
#include "tst_contractcommissioncheck.moc"
