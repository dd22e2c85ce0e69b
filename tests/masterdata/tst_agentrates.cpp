// The rates per main insurer: colours by validity, the window's grid and its save with the checks,
// on both backends.
#include "agenttestkit.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "fieldtablecheck.h"
#include "masterdata/agentprocedures.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentratesfields.h"
#include "masterdata/agentrateswindow.h"
#include "masterdata/agentvalidity.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>

using namespace kelvora;
using namespace kelvora::masterdata;

// validity_data() puts Ervenyesseg values into a test data column, and QFETCH reads them back
// through the meta-type system, so the enum has to be known there. The macro stands outside the
// anonymous namespace and names the type in full.
Q_DECLARE_METATYPE(kelvora::masterdata::Ervenyesseg)

namespace {
// Fixed "today" for validity(), handed to ervenyesseg() as its third argument, so the boundary
// rows give the same result on whatever day the test runs. The window tests use
// QDate::currentDate() instead, because the window is given no date.
const QDate kMa(2024, 6, 15);

// Puts a rate straight into the table, past the two save procedures, so a test can set up rows
// that are ended, overlapping or start and end on one day. An invalid QVariant for ig, befolyt or
// alap stores NULL. Leaving out befolyt or alap stores 0, which is a different case for the grid.
void rate(int uk, int fo, const QDate& tol, const QVariant& ig, double casco = 1, const QVariant& befolyt = 0,
          const QVariant& alap = 0) {
    // An invalid variant carries no type, so it is swapped for a null of the column's own type,
    // QDate or int, before it is bound.
    test::fo().execute(
        QStringLiteral("INSERT INTO D_UzKotJutSzBizt (UkKod, FoBiztosito, CascoSzazal, ErvTol, ErvIg, "
                       "BefolytJutalekos, Jutalekalap) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {uk, fo, casco, tol, ig.isValid() ? ig : QVariant(QMetaType::fromType<QDate>()),
         befolyt.isValid() ? befolyt : QVariant(QMetaType::fromType<int>()),
         alap.isValid() ? alap : QVariant(QMetaType::fromType<int>())});
}
}  // namespace

// The backend rows added in initTestCase_data() make QtTest run the whole class once per row. The
// window tests put rates in with rate(), build FrmBiztJutRogz, fill its boxes and click
// cmbRogzites, then compare the table, the grid and the messages caught by the ScriptedPrompter.
// The window must be built after the rates are inserted, since the tests read its grid without
// asking for a reload.
class TestAgentRates : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerAgentTestSchema();
    }
    // Runs before each test function and each of its data rows. The window takes no agent
    // argument, so the agent chosen through KivalasztottUkKod() has to be set before a test builds
    // one. The main insurers are cleared first so that exactly codes 1 and 2 are on offer.
    void init() {
        test::freshAgentSession();
        test::addAgent(100, "Kovács", "K1", {}, 4);
        test::clearMainInsurers();
        test::addMainInsurer(1, "Allianz");
        test::addMainInsurer(2, "Generali");
        KivalasztottUkKod() = 100;
    }
    // failingSecondProcedureLeavesNothing() swaps this procedure for one that throws. QtTest calls
    // cleanup() after a failed test as well, so the real body is back before the next test saves.
    // The parameter list is read from the registry and put back unchanged.
    void cleanup() {
        db::Procedures::define(QStringLiteral("D_BiztositonkentiJutSzazalekok2"),
                               db::Procedures::parameters("D_BiztositonkentiJutSzazalekok2"),
                               D_BiztositonkentiJutSzazalekok2);
    }

    void validity_data() {
        QTest::addColumn<QDate>("tol");
        QTest::addColumn<QDate>("ig");
        QTest::addColumn<Ervenyesseg>("allapot");
        QTest::newRow("ended") << QDate(2024, 1, 1) << QDate(2024, 6, 14) << Ervenyesseg::Lejart;
        QTest::newRow("current") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << Ervenyesseg::Ervenyes;
        // The end date counts as a valid day: a rate ending on 15 June is still current on 15
        // June, while the first row, ending on 14 June, is over.
        QTest::newRow("ending today") << QDate(2024, 1, 1) << kMa << Ervenyesseg::Ervenyes;
        QTest::newRow("open, from today") << kMa << QDate() << Ervenyesseg::Ervenyes;
        QTest::newRow("open, from tomorrow") << kMa.addDays(1) << QDate() << Ervenyesseg::MegNemErvenyes;
        // Contradictory dates win over the comparison with today. Judged by its end alone this row
        // would be Lejart, and the next one, judged by its start of 2025-05-01, would be
        // MegNemErvenyes.
        QTest::newRow("start after end, past")
            << QDate(2023, 5, 1) << QDate(2023, 1, 1) << Ervenyesseg::Ellentmondo;
        QTest::newRow("start after end, future")
            << QDate(2025, 5, 1) << QDate(2025, 1, 1) << Ervenyesseg::Ellentmondo;
    }
    void validity() {
        QFETCH(QDate, tol);
        QFETCH(QDate, ig);
        QFETCH(Ervenyesseg, allapot);
        QCOMPARE(ervenyesseg(tol, ig, kMa), allapot);
    }

    void colours() {
        QCOMPARE(jutalekSorSzinek(Ervenyesseg::Lejart).hatter, QColor(64, 64, 255));
        QCOMPARE(jutalekSorSzinek(Ervenyesseg::Lejart).betu, QColor(128, 255, 255));
        QCOMPARE(jutalekSorSzinek(Ervenyesseg::Ervenyes).hatter, QColor(255, 255, 255));
        QCOMPARE(feluljutalekSorSzinek(Ervenyesseg::Ervenyes).hatter, QColor(160, 160, 255));
        QCOMPARE(jutalekSorSzinek(Ervenyesseg::MegNemErvenyes).hatter, QColor(192, 192, 255));
        // This background is taken from the active palette and not from a fixed colour, so the
        // expected value is looked up at run time too.
        QCOMPARE(jutalekSorSzinek(Ervenyesseg::Ellentmondo).hatter,
                 QGuiApplication::palette().color(QPalette::Active, QPalette::Dark));
        QCOMPARE(jutalekSorSzinek(Ervenyesseg::Ellentmondo).betu, QColor(0, 0, 0));
        // For Nincs the background is an invalid QColor, which a caller can tell apart from a real
        // colour such as white.
        QVERIFY(!jutalekSorSzinek(Ervenyesseg::Nincs).hatter.isValid());
    }

    // The window's fields come from its table, and the table is sound as data.
    void fieldTableIsSound() {
        // The check returns its findings as a list. Joining them into the failure message shows
        // all the problems of the table in one run.
        const QStringList problems = test::fieldTableCheck(biztJutMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyFieldIsBuiltFromTheTable() {
        FrmBiztJutRogz w;
        QCOMPARE(w.mezok().table().size(), biztJutMezok().size());
        const QStringList problems = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // Having the right parent matters as well as existing: the box must sit inside the group
        // box for new rates, at whatever depth.
        QVERIFY(w.fraUjJutalek->isAncestorOf(w.txtEGYEBfennt));
        QCOMPARE(w.cmbJutalap->count(), 2);
        QCOMPARE(w.chkBefolyt->text(), QStringLiteral("Befolyt jutalékos rendszer"));
    }

    void emptyGrid() {
        FrmBiztJutRogz w;
        // rows() counts the heading row, so a grid without rates has one row and the first rate is
        // in row 1.
        QCOMPARE(w.grdJutSzazalekok->rows(), 1);
        QCOMPARE(w.grdJutSzazalekok->cols(), 13);
        QCOMPARE(w.grdJutSzazalekok->textMatrix(0, 0), QStringLiteral("Főbiztosító"));
        QCOMPARE(w.grdJutSzazalekok->textMatrix(0, 12), QStringLiteral("Jutalékszámítás alapja"));
        QCOMPARE(w.cmbFoBiztositok->listCount(), 2);
        QCOMPARE(w.cmbFoBiztositok->listText(1, 0), QStringLiteral("Generali"));
        // Column 2 of the insurer list holds the code and column 0 the name. The code is what the
        // save tests pass to setValue().
        QCOMPARE(w.cmbFoBiztositok->listText(1, 2), QStringLiteral("2"));
        QCOMPARE(w.cmbJutalap->currentIndex(), 0);
        // No insurer is chosen at the start, so saving an untouched window runs into the insurer
        // check, while the calculation basis already stands on its first entry.
        QCOMPARE(w.cmbFoBiztositok->listIndex(), -1);
    }

    // The rows go in out of display order on purpose, so the expected order can come only from the
    // window's sorting.
    void gridRowsAndColours() {
        const QDate ma = QDate::currentDate();
        rate(100, 2, ma.addYears(-2), ma.addYears(-1), 1, 1, 0);                 // ended, Generali
        rate(100, 2, ma.addYears(-1).addDays(1), QVariant(), 2, QVariant(), 2);  // current open, Generali
        rate(100, 1, ma.addDays(10), QVariant(), 3, 0, QVariant());              // not yet, Allianz
        rate(100, 1, ma.addDays(-5), ma.addDays(-5), 4);                         // start = end: hidden
        rate(100, 1, ma.addDays(-30), ma.addDays(20), 5, 0, 1);                  // current, Allianz
        rate(101, 1, ma.addDays(-30), QVariant(), 6);                            // another agent
        FrmBiztJutRogz w;
        Racs& g = *w.grdJutSzazalekok;
        // The heading plus four of the six rates: the one that starts and ends on the same day and
        // the one of agent 101 are left out.
        QCOMPARE(g.rows(), 5);
        // current rows first, by main insurer name
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("Allianz"));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("5"));
        QCOMPARE(g.textMatrix(1, 12), QStringLiteral("befizetett díj"));
        QCOMPARE(g.textMatrix(2, 0), QStringLiteral("Generali"));
        QCOMPARE(g.textMatrix(2, 10), QString());              // open-ended
        QCOMPARE(g.textMatrix(2, 11), QStringLiteral("NEM"));  // empty flag
        // Basis 2 and a NULL basis (row 3) both read as unknown, while basis 1 in the first row
        // has a text of its own.
        QCOMPARE(g.textMatrix(2, 12), QStringLiteral("nem ismert"));
        QCOMPARE(g.cellBackColor(2, 5), QColor(255, 255, 255));
        QCOMPARE(g.textMatrix(3, 0), QStringLiteral("Allianz"));
        QCOMPARE(g.cellBackColor(3, 0), QColor(192, 192, 255));
        QCOMPARE(g.textMatrix(3, 12), QStringLiteral("nem ismert"));
        QCOMPARE(g.textMatrix(4, 11), QStringLiteral("IGEN"));
        QCOMPARE(g.cellBackColor(4, 12), QColor(64, 64, 255));
        QCOMPARE(g.cellForeColor(4, 12), QColor(128, 255, 255));
        QCOMPARE(g.textMatrix(4, 9), legacy_date(ma.addYears(-2)));
    }

    void saveChecks_data() {
        QTest::addColumn<bool>("biztosito");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("lakas");
        QTest::addColumn<QString>("uzenet");
        // Insurer and date are both missing here, yet a single message is expected, so checking
        // stops at the first failure and the insurer comes before the date.
        QTest::newRow("no insurer, no date: the first message only") << false << ""
                                                                     << "" << biztositoKotelezoUzenet();
        QTest::newRow("no date") << true << ""
                                 << "" << ervTolKotelezoUzenet();
        // 30 February has the right shape but is no calendar day, and it gets the same message as
        // an empty date.
        QTest::newRow("wrong date") << true << "2024.02.30"
                                    << "" << ervTolKotelezoUzenet();
        QTest::newRow("home rate not a number") << true << "2024.01.01"
                                                << "sok" << szazalekNemSzamUzenet();
    }
    void saveChecks() {
        QFETCH(bool, biztosito);
        QFETCH(QString, datum);
        QFETCH(QString, lakas);
        QFETCH(QString, uzenet);
        test::ScriptedPrompter prompter;
        FrmBiztJutRogz w;
        if (biztosito) w.cmbFoBiztositok->setValue(1);
        w.txtErvTol->setText(datum);
        w.txtLAKjut->setText(lakas);
        w.txtCascoJut->setText(QStringLiteral("12"));
        w.cmbRogzites->click();
        // A refused save gives exactly one message, stores nothing and leaves the boxes as typed,
        // so the user can correct the one wrong entry.
        QCOMPARE(prompter.texts(), QStringList{uzenet});
        QCOMPARE(test::count("D_UzKotJutSzBizt"), 0);
        QCOMPARE(w.txtCascoJut->text(), QStringLiteral("12"));
    }

    // Follows typed text to stored numbers: "12.5" and "12,5" both give 12.5, a box with blanks
    // gives 0 and "-3,25" gives -3.25.
    void savesNumbers() {
        test::ScriptedPrompter prompter;
        const QDate ma = QDate::currentDate();
        rate(100, 1, ma.addYears(-1), QVariant(), 9);
        FrmBiztJutRogz w;
        w.cmbFoBiztositok->setValue(1);
        w.txtCascoJut->setText(QStringLiteral("12.5"));
        w.txtGFBjut->setText(QStringLiteral("12,5"));
        w.txtLAKjut->setText(QStringLiteral("   "));
        w.txtEGYEBfennt->setText(QStringLiteral("-3,25"));
        w.chkBefolyt->setChecked(true);
        w.cmbJutalap->setCurrentIndex(1);
        w.txtErvTol->setText(legacy_date(ma));
        w.cmbRogzites->click();
        QVERIFY(prompter.requests().isEmpty());
        // Asking for open rows finds one record only if the save has also put an end date on the
        // earlier open rate.
        const db::ResultSet rs =
            test::fo().query("SELECT * FROM D_UzKotJutSzBizt WHERE UkKod = 100 AND ErvIg IS NULL");
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value("CascoSzazal").toDouble(), 12.5);
        QCOMPARE(rs.value("KGFBSzazal").toDouble(), 12.5);
        QCOMPARE(rs.value("LakasSzazal").toDouble(), 0.0);
        QCOMPARE(rs.value("EgyebFentSz").toDouble(), -3.25);
        QCOMPARE(rs.value("BefolytJutalekos").toInt(), 1);
        QCOMPARE(rs.value("Jutalekalap").toInt(), 1);
        // the earlier rate ended the day before; both show, the new one first
        QCOMPARE(w.grdJutSzazalekok->rows(), 3);
        // The grid writes the decimal comma even though this rate was typed with a point.
        QCOMPARE(w.grdJutSzazalekok->textMatrix(1, 1), QStringLiteral("12,5"));
        QCOMPARE(w.grdJutSzazalekok->textMatrix(2, 10), legacy_date(ma.addDays(-1)));
        QCOMPARE(w.txtCascoJut->text(), QStringLiteral("12.5"));  // the entry boxes keep what was typed
    }

    // A rate dated between two others: right after it is stored it ends the day before the later
    // one, and the earlier one ends the day before it.
    void rateBetweenTwoOthersEndsBeforeTheLaterOne() {
        test::ScriptedPrompter prompter;
        rate(100, 1, QDate(2023, 1, 1), QDate(2024, 6, 30), 5);
        rate(100, 1, QDate(2024, 7, 1), QVariant(), 7);
        FrmBiztJutRogz w;
        w.cmbFoBiztositok->setValue(1);
        w.txtCascoJut->setText(QStringLiteral("6"));
        w.txtErvTol->setText(QStringLiteral("2024.03.01"));
        w.cmbRogzites->click();
        QVERIFY(prompter.requests().isEmpty());
        // Sorted by start date, row 0 is the rate from 2023, row 1 the new one and row 2 the later
        // one. The new start of 2024-03-01 moves the end of row 0 from 30 June to 29 February, as
        // 2024 is a leap year.
        const db::ResultSet rs = test::fo().query(
            "SELECT ErvTol, ErvIg, CascoSzazal FROM D_UzKotJutSzBizt WHERE UkKod = 100 ORDER BY ErvTol");
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.at(1, 0).toDate(), QDate(2024, 3, 1));
        QCOMPARE(rs.at(1, 1).toDate(), QDate(2024, 6, 30));  // its own end date
        QCOMPARE(rs.at(1, 2).toDouble(), 6.0);
        QCOMPARE(rs.at(0, 1).toDate(), QDate(2024, 2, 29));
        QCOMPARE(rs.at(2, 0).toDate(), QDate(2024, 7, 1));
        QVERIFY(rs.at(2, 1).isNull());
    }

    void typingFilter() {
        FrmBiztJutRogz w;
        w.show();
        // keyClicks() sends one key event per character, as a user would. Of "1,5,x" the first
        // comma becomes a point, and the second comma and the letter are dropped, leaving "1.5".
        QTest::keyClicks(w.txtCascoJut, "1,5,x");
        QCOMPARE(w.txtCascoJut->text(), QStringLiteral("1.5"));
        QTest::keyClicks(w.txtLAKjut, "1,5,x");
        QCOMPARE(w.txtLAKjut->text(), QStringLiteral("1,5,x"));  // home and other boxes are not filtered
    }

    // The second procedure fails: the first one's ending of the earlier row is undone too.
    void failingSecondProcedureLeavesNothing() {
        const QDate ma = QDate::currentDate();
        rate(100, 1, ma.addYears(-1), QVariant(), 9);
        // Keeps the name and the parameter list and replaces just the body, so the window's save
        // reaches it in the normal way and fails at its second step.
        db::Procedures::define(QStringLiteral("D_BiztositonkentiJutSzazalekok2"),
                               db::Procedures::parameters("D_BiztositonkentiJutSzazalekok2"),
                               [](db::Connection&, QVariantList&) -> db::ResultSet {
                                   throw db::DbError(QStringLiteral("szerver hiba"));
                               });
        test::ScriptedPrompter prompter;
        FrmBiztJutRogz w;
        w.cmbFoBiztositok->setValue(1);
        w.txtCascoJut->setText(QStringLiteral("20"));
        w.txtErvTol->setText(legacy_date(ma));
        w.cmbRogzites->click();
        QCOMPARE(prompter.requests().size(), 1);
        QVERIFY(prompter.lastText().endsWith(QStringLiteral("A hiba leírása: szerver hiba")));
        QCOMPARE(test::count("D_UzKotJutSzBizt"), 1);
        // The earlier rate is still open, so both procedures run in one transaction. Were the
        // first one committed alone, the agent would be left with an ended rate and no successor.
        QCOMPARE(test::count("D_UzKotJutSzBizt", "ErvIg IS NULL"), 1);
        QCOMPARE(w.txtCascoJut->text(), QStringLiteral("20"));
    }

  private:
    // The date format shared by the window's entry box and its grid, for example 2024.06.15.
    static QString legacy_date(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd")); }
};

// Supplies main() with the application object that widgets and the palette need. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestAgentRates)
#include "tst_agentrates.moc"
