// The override commission window driven under offscreen: the Ctrl, Enter search key, choosing the
// entitled agent, saving a setting, the list file, on both backends.
#include "agenttestkit.h"
#include "common/rules/listexport.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "fieldtablecheck.h"
#include "masterdata/agentprocedures.h"
#include "masterdata/agentrates.h"
#include "masterdata/override.h"
#include "masterdata/overridefields.h"
#include "masterdata/overridewindow.h"
#include "scriptedprompter.h"
#include "together.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>
#include <latch>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {
// Puts a rate straight into the table, past the checks of the window, so tests can set up ended,
// future or contradictory rows. The first code is the agent who receives, the second the one after
// whom it is paid. Without an end date a null of date type is bound, so the parameter still has a
// type.
void setting(int kap, int ad, double sz, const QDate& tol, const QVariant& ig = {}) {
    test::fo().execute(QStringLiteral("INSERT INTO D_FelulJutSzazalekok (UkKodKap, UkKodAd, Szazalek, "
                                      "ErvTol, ErvIg) VALUES (?, ?, ?, ?, ?)"),
                       {kap, ad, sz, tol, ig.isValid() ? ig : QVariant(QMetaType::fromType<QDate>())});
}

// Replaces the whole text of the box without sending any key. The search listens to keys, so each
// test sends Ctrl and Enter itself afterwards.
void gepel(TobboszlopKombo* doboz, const QString& szoveg) {
    doboz->setText(szoveg);
}
}  // namespace

// Each test gets the same three agents from init() and mostly works through a real window,
// pressing keys and clicking its buttons, then compares the grid, the messages and the table.
class TestOverride : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerAgentTestSchema();
    }
    // The names are chosen for the prefix search: "Bró" finds only 100, "Autó K" only 101 and
    // "autóh" only 102, though the last two both begin with "Autó". The apostrophe in the third
    // tries the quoting of names in searches and lists.
    void init() {
        test::freshAgentSession();
        test::addAgent(100, "Bróker Béla", "B1");
        test::addAgent(101, "Autó Kereskedés", "A1");
        test::addAgent(102, "Autóház O'Hara", "A2");
    }
    // Both settings outlive a single test. The opener may hold a lambda that refers to a local
    // variable of the finished test, and two tests put a throwing function in place of
    // D_FeluljutRogzit. Qt calls cleanup() after a failed test as well, so the next one starts
    // with the real procedure.
    void cleanup() {
        setListaFajlMegnyito({});
        db::Procedures::define(QStringLiteral("D_FeluljutRogzit"),
                               db::Procedures::parameters("D_FeluljutRogzit"), D_FeluljutRogzit);
    }

    // The window's fields come from its table, and the table is sound as data.
    void fieldTableIsSound() {
        // The check returns a list of problems, joined into the failure message so that one run
        // shows them all.
        const QStringList problems = test::fieldTableCheck(feluljutalekMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyFieldIsBuiltFromTheTable() {
        FrmFeluljutalek w;
        // The same number of fields on both sides rules out one missing from the window or added
        // outside the table; the check after it goes through the built fields.
        QCOMPARE(w.mezok().table().size(), feluljutalekMezok().size());
        const QStringList problems = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(w.mezok().suffix(QStringLiteral("txtErvTol"))->text(), QStringLiteral("-tól"));
    }

    void loadShowsTitlesOnly() {
        FrmFeluljutalek w;
        // The title row counts as a row, so 1 means no settings are shown, and a grid with one
        // setting has 2.
        QCOMPARE(w.grdKereskedesek->rows(), 1);
        QCOMPARE(w.grdKereskedesek->textMatrix(0, 0), QStringLiteral("Márkakereskedés"));
        QCOMPARE(w.grdKereskedesek->textMatrix(0, 1), QStringLiteral("Jutalék mértéke %"));
        QCOMPARE(w.Kiválasztott->listCount(), 0);
    }

    void searchKey() {
        // One stored rate for agent 100, so that choosing the agent visibly fills the grid.
        setting(100, 101, 2, QDate(2020, 1, 1));
        FrmFeluljutalek w;
        gepel(w.Kiválasztott, "bró");
        // Enter with no Ctrl before it must not search, even though the text would match.
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.Kiválasztott->listCount(), 0);  // Enter alone
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Control);
        // The window remembers the last two keys: Bill holds the latest and Bill2 the one before.
        // Ctrl is 17 and Enter 13, so the search runs when an Enter finds 17 in front of it.
        QCOMPARE(w.Bill, 17);
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.Bill2, 17);
        QCOMPARE(w.Bill, 13);
        // The typed text was "bró" and the agent is "Bróker Béla", so letter case does not count.
        // The value of the box is the agent's code, not the name.
        QCOMPARE(w.Kiválasztott->value().toString(), QStringLiteral("100"));
        QCOMPARE(w.grdKereskedesek->rows(), 2);  // chosen at once, grid loaded
        QCOMPARE(w.grdKereskedesek->textMatrix(1, 0), QStringLiteral("Autó Kereskedés"));
        // Ctrl in one box, Enter in the other: the search of the box of the Enter
        gepel(w.cmbMarkakereskedes, "autóh");
        // The remembered keys belong to the window and not to a box, which is why a Ctrl pressed
        // here still counts for an Enter in the other one.
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Control);
        QTest::keyClick(w.cmbMarkakereskedes->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.cmbMarkakereskedes->value().toString(), QStringLiteral("102"));
        QCOMPARE(w.grdKereskedesek->rows(), 2);  // the grid does not change
        // no match: list and grid stay
        gepel(w.Kiválasztott, "zzz");
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Control);
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.Kiválasztott->listCount(), 1);
        QCOMPARE(w.grdKereskedesek->rows(), 2);
    }

    void gridRows() {
        // All dates are counted from today, so the ended, current and future cases stay what they
        // are whenever the test runs.
        const QDate ma = QDate::currentDate();
        setting(100, 101, 2, ma.addYears(-1), ma.addDays(-1));  // ended
        setting(100, 101, 3, ma);                               // open, current from today
        setting(100, 102, 4, ma.addDays(-3), ma.addDays(-3));   // start = end: hidden
        setting(100, 102, 5, ma.addDays(5));                    // not yet valid
        FrmFeluljutalek w;
        gepel(w.Kiválasztott, "B");
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Control);
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Return);
        Racs& g = *w.grdKereskedesek;
        // Four settings were stored and three are shown below the title: the one that starts and
        // ends on the same day is left out.
        QCOMPARE(g.rows(), 4);
        // Agent 101 comes before 102, and within 101 the rate running now stands above the ended
        // one.
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("3"));
        // Column 3 is the end date, empty for a rate that is still open.
        QCOMPARE(g.textMatrix(1, 3), QString());
        // The colour tells the state of a row: this one for a rate in force, the darker (64, 64,
        // 255) for an ended one and the lighter (192, 192, 255) for one that has not begun.
        QCOMPARE(g.cellBackColor(1, 0), QColor(160, 160, 255));
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("2"));
        QCOMPARE(g.cellBackColor(2, 3), QColor(64, 64, 255));
        QCOMPARE(g.textMatrix(3, 0), QStringLiteral("Autóház O'Hara"));
        QCOMPARE(g.cellBackColor(3, 2), QColor(192, 192, 255));
    }

    // The same number may be typed with a comma or a point, and "1 234,50" with its thousands
    // space is read as 1234.5. Text that is no number is not refused: 0 is stored for it.
    void save_data() {
        QTest::addColumn<QString>("szazalek");
        QTest::addColumn<double>("tarolt");
        QTest::newRow("comma") << "1,5" << 1.5;
        QTest::newRow("point") << "1.5" << 1.5;
        QTest::newRow("display form") << "1 234,50" << 1234.5;
        QTest::newRow("no number") << "x" << 0.0;
    }
    void save() {
        QFETCH(QString, szazalek);
        QFETCH(double, tarolt);
        test::ScriptedPrompter prompter;
        FrmFeluljutalek w;
        gepel(w.Kiválasztott, "Bró");
        // Given a Ctrl modifier, QTest sends the Ctrl press before the Return, so the window sees
        // the same order of keys as in searchKey().
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(w.Kiválasztott->value().toString(), QStringLiteral("100"));
        gepel(w.cmbMarkakereskedes, "Autó K");
        QTest::keyClick(w.cmbMarkakereskedes->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        w.txtJutSzazalek->setText(szazalek);
        // Read back after setting because the field may show the text in its own form; the
        // comparison at the end is with what was shown just before saving.
        const QString beirt = w.txtJutSzazalek->text();
        w.txtErvTol->setText(QDate::currentDate().toString("yyyy.MM.dd"));
        w.cmbRogzites->click();
        // A successful save is silent, so any message here means that a check or the storing
        // failed.
        QVERIFY(prompter.requests().isEmpty());
        QCOMPARE(
            test::fo()
                .scalar("SELECT Szazalek FROM D_FelulJutSzazalekok WHERE UkKodKap = 100 AND UkKodAd = 101")
                .toDouble(),
            tarolt);
        // The grid was loaded empty when the agent was chosen; the second row shows that saving
        // loads it again. The percentage stays in its field for the next entry.
        QCOMPARE(w.grdKereskedesek->rows(), 2);
        QCOMPARE(w.txtJutSzazalek->text(), beirt);
    }

    void displayFormat() {
        // Brackets mean a negative number, matching the second half of the display format below:
        // -1.5 is shown as (1,50) and has to be read back as -1.5.
        QCOMPARE(feluljutalekSzazalek(QStringLiteral("(1,50)")), -1.5);
        QCOMPARE(feluljutalekSzazalek(QStringLiteral("1 234,50")), 1234.5);
        FrmFeluljutalek w;
        // The cast gives null if the field was not built as an amount field, and the check after
        // it stops the test before the pointer is used.
        auto* mezo = qobject_cast<OsszegMezo*>(w.txtJutSzazalek);
        QVERIFY(mezo);
        QCOMPARE(mezo->formatum(), QStringLiteral("#,##0.00;(#,##0.00)"));
    }

    // Each row leaves out exactly one of the three required entries, so the expected message can
    // only come from that one.
    void saveChecks_data() {
        QTest::addColumn<bool>("jogosult");
        QTest::addColumn<bool>("ado");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("uzenet");
        QTest::newRow("no entitled agent") << false << true << "2024.01.01" << jogosultKotelezoUzenet();
        QTest::newRow("no agent after whom")
            << true << false << "2024.01.01" << markakereskedesKotelezoUzenet();
        QTest::newRow("no date") << true << true << "" << ervTolKotelezoUzenet();
    }
    void saveChecks() {
        QFETCH(bool, jogosult);
        QFETCH(bool, ado);
        QFETCH(QString, datum);
        QFETCH(QString, uzenet);
        test::ScriptedPrompter prompter;
        FrmFeluljutalek w;
        // When the row says so the box is left untouched, and the save finds no agent chosen in
        // it.
        if (jogosult) {
            gepel(w.Kiválasztott, "Bró");
            QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        }
        if (ado) {
            gepel(w.cmbMarkakereskedes, "Autó K");
            QTest::keyClick(w.cmbMarkakereskedes->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        }
        w.txtJutSzazalek->setText("2");
        w.txtErvTol->setText(datum);
        w.cmbRogzites->click();
        // Compares the full list of messages, so a second message after the first would fail as
        // well; the count after it shows that a refused save stores nothing.
        QCOMPARE(prompter.texts(), QStringList{uzenet});
        QCOMPARE(test::count("D_FelulJutSzazalekok"), 0);
    }

    // Two workstations entering a rate of one pair from one date at once, each having read the
    // pair's rates before either stores (on the server): one rate of the pair counts from that day,
    // the later replacing the earlier as when they are entered in turn, or the second told so.
    void oneRateOfAPairFromADateAtOnce() {
        // Each workstation runs beside the other and opens its own connection from this text, as
        // two separate programs would.
        const QString text = test::lastConnectionText();
        std::latch read(2);
        // Makes the job for one rate. The rate is captured by value because the parameter is gone
        // by the time the job runs; the connection text and the latch are shared by reference and
        // live until the test ends.
        const auto workstation = [&](const QString& rate) {
            return [&, rate] {
                db::Connection c;
                c.open(text);
                // Holds each side just before its INSERT until the other has arrived too, so both
                // have done their reading and neither sees the other's row. Without it one could
                // finish before the other began.
                test::meetBefore(c, read, QStringLiteral("INSERT INTO D_FelulJutSzazalekok"));
                const FeluljutalekMentes m =
                    feluljutalekRogzites(c, {100, 101, rate, QStringLiteral("2024.03.01")});
                // A refusal comes back as a value, not as an exception; it is thrown here so that
                // its text appears among the failures.
                if (m.allapot != FeluljutalekMentes::Mentve) throw Error(m.hiba);
            };
        };
        QStringList failures =
            test::runTogether({workstation(QStringLiteral("5")), workstation(QStringLiteral("6"))});
        // A job that succeeded leaves an empty text. What remains may be nothing, or the single
        // message about simultaneous entry; two refusals or any other error fail the test.
        failures.removeAll(QString());
        QVERIFY2(failures.isEmpty() || failures == QStringList{egyidejuFeluljutalekUzenet()},
                 qPrintable(failures.join(QLatin1Char('\n'))));
        // A rate that ends on the day it starts has been replaced and no longer counts, so this
        // condition finds the rates really in force.
        QCOMPARE(test::count("D_FelulJutSzazalekok", "ErvIg IS NULL OR ErvIg <> ErvTol"), 1);
        // If both were stored there are two rows, one of them ended on its first day; if one was
        // refused there is just one, 2 - 1.
        QCOMPARE(test::count("D_FelulJutSzazalekok"), 2 - int(failures.size()));
    }

    // An older database holding two rates of a pair in force from one date keeps both at the
    // schema update, which names them, until one is entered again from that date.
    void twoRatesFromOneDateAtTheSchemaUpdate() {
        // The index is dropped first so that two rates of one pair can stand from the same date,
        // as in the older database this test imitates.
        test::fo().execute(QStringLiteral("DROP INDEX ux_d_feluljutszazalekok_nap"));
        setting(100, 101, 5, QDate(2024, 3, 1));
        setting(100, 101, 6, QDate(2024, 3, 1));
        setting(100, 101, 7, QDate(2024, 3, 1), QDate(2024, 3, 1));  // ended on its first day: no rate
        QStringList notices = db::Schema::ensure(test::fo());
        // One notice for the pair, naming both agents and both rates, so a user can find and
        // settle the case.
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].contains(QStringLiteral("100 – 101")) &&
                     notices[0].contains(QStringLiteral("5")) && notices[0].contains(QStringLiteral("6")),
                 qPrintable(notices[0]));
        // The update only reports: all three rows are still there, and neither rate was chosen
        // over the other.
        QCOMPARE(test::count("D_FelulJutSzazalekok"), 3);
        test::ScriptedPrompter prompter;
        // Entering 8 from the same date settles it. Both 5 and 6 stop counting and 8 is the only
        // rate in force, but no row is deleted, so four remain and the next schema update has
        // nothing to report.
        QCOMPARE(
            feluljutalekRogzites(test::fo(), {100, 101, QStringLiteral("8"), QStringLiteral("2024.03.01")})
                .allapot,
            FeluljutalekMentes::Mentve);
        QCOMPARE(db::Schema::ensure(test::fo()), QStringList());
        QCOMPARE(test::count("D_FelulJutSzazalekok", "ErvIg IS NULL OR ErvIg <> ErvTol"), 1);
        QCOMPARE(test::count("D_FelulJutSzazalekok"), 4);
    }

    void failingSecondProcedureLeavesNothing() {
        // An open rate from 2020 which the save would have to end before adding the new one;
        // whether it is still open afterwards shows if the whole save was undone.
        setting(100, 101, 2, QDate(2020, 1, 1));
        // Replaces only the function and keeps the registered parameter list, so the call reaches
        // it in the usual way. cleanup() puts the real one back.
        db::Procedures::define(QStringLiteral("D_FeluljutRogzit"),
                               db::Procedures::parameters("D_FeluljutRogzit"),
                               [](db::Connection&, QVariantList&) -> db::ResultSet {
                                   throw db::DbError(QStringLiteral("megszakadt"));
                               });
        test::ScriptedPrompter prompter;
        FrmFeluljutalek w;
        gepel(w.Kiválasztott, "Bró");
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        gepel(w.cmbMarkakereskedes, "Autó K");
        QTest::keyClick(w.cmbMarkakereskedes->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        w.txtJutSzazalek->setText("7");
        w.txtErvTol->setText("2024.01.01");
        w.cmbRogzites->click();
        QCOMPARE(prompter.requests().size(), 1);
        // Only the end of the message is compared, since the text of the database error stands
        // there after the window's own words.
        QVERIFY(prompter.lastText().endsWith(QStringLiteral("megszakadt")));
        QCOMPARE(test::count("D_FelulJutSzazalekok"), 1);
        QCOMPARE(test::count("D_FelulJutSzazalekok", "ErvIg IS NULL"),
                 1);  // the earlier setting is not ended
        // After a failure the typed percentage stays, so the user can try again without entering
        // it anew.
        QCOMPARE(w.txtJutSzazalek->text(), QStringLiteral("7"));
    }

    // A failure the record step does not give back as a value still ends in the window's own guard.
    void unexpectedFailureOfTheSaveIsShownByTheWindow() {
        // Throws the general Error and not a DbError as the test above does, so the failure takes
        // the other way out: past the record step and up to the window.
        db::Procedures::define(
            QStringLiteral("D_FeluljutRogzit"), db::Procedures::parameters("D_FeluljutRogzit"),
            [](db::Connection&, QVariantList&) -> db::ResultSet { throw Error(QStringLiteral("váratlan")); });
        test::ScriptedPrompter prompter;
        FrmFeluljutalek w;
        gepel(w.Kiválasztott, "Bró");
        QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        gepel(w.cmbMarkakereskedes, "Autó K");
        QTest::keyClick(w.cmbMarkakereskedes->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        w.txtJutSzazalek->setText("7");
        w.txtErvTol->setText("2024.01.01");
        w.cmbRogzites->click();
        QCOMPARE(prompter.requests().size(), 1);
        // Here the whole text is compared, the window's own introduction with the thrown
        // description after it, and the title is the window's caption.
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("Hiba történt a felüljutalék rögzítése közben.\nA hiba leírása: váratlan"));
        QCOMPARE(prompter.requests().at(0).title, FrmFeluljutalek::caption());
        QCOMPARE(test::count("D_FelulJutSzazalekok"), 0);
        QCOMPARE(w.txtJutSzazalek->text(), QStringLiteral("7"));
    }

    // Two of the three settings can be listed. The third names agent 999, whom init() never adds,
    // and is expected to be missing from the file.
    void listFile() {
        setting(100, 101, 2.5, QDate(2020, 1, 1));
        setting(102, 100, 3, QDate(2021, 1, 1), QDate(2021, 12, 31));
        setting(100, 999, 4, QDate(2021, 1, 1));  // the agent after whom does not exist
        QString megnyitott;
        // Catches the path in a local variable; cleanup() removes the opener before the next test
        // could call it.
        setListaFajlMegnyito([&](const QString& p) { megnyitott = p; });
        test::ScriptedPrompter prompter;
        FrmFeluljutalek w;
        w.cmdLista->click();
        QVERIFY(prompter.requests().isEmpty());
        QVERIFY(!megnyitott.isEmpty());
        // The session keeps the same path that was handed to the opener.
        QCOMPARE(munkamenet().ExportFajlNev, megnyitott);
        QVERIFY(QFileInfo(megnyitott).fileName().startsWith(QStringLiteral("FeluljutalekBeallitasok")));
        QFile f(megnyitott);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is in the Windows-1250 code page, so it has to be decoded before accented names
        // such as "Autóház" can be compared.
        QStringDecoder dec("Windows-1250");
        const QString tartalom = dec.decode(f.readAll());
        const QStringList sorok = tartalom.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The title line and two settings. The empty part after the last line break is skipped by
        // the split and does not count.
        QCOMPARE(sorok.size(), 3);
        QVERIFY(sorok[0].contains(QStringLiteral("AkiKapja")) || sorok[0].contains(QStringLiteral("Aki")));
        QVERIFY(tartalom.contains(QStringLiteral("Autóház O'Hara")));
    }

    void emptyList() {
        QString megnyitott;
        setListaFajlMegnyito([&](const QString& p) { megnyitott = p; });
        test::ScriptedPrompter prompter;
        FrmFeluljutalek w;
        w.cmdLista->click();
        // With no rates stored, the message is the only result: no file is opened, and the
        // session's file name stays empty.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nincs átadandó adat!")});
        QVERIFY(megnyitott.isEmpty());
        QVERIFY(munkamenet().ExportFajlNev.isEmpty());
    }
};

// The tests create real widgets, so they need the application object that this macro sets up
// before running them.
QTEST_MAIN(TestOverride)
#include "tst_override.moc"
