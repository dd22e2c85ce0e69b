// The closing window under the offscreen platform on both backends: its loading defaults, the
// awaiting view and its switch, the places left for the statement and structure buttons, and a
// closing started from the button.
#include "closingfixture.h"
#include "commission/closing/closingfields.h"
#include "commission/closing/closingwindow.h"
#include "commission/closing/periodclosing.h"
#include "common/rules/legacy.h"
#include "common/rules/rights.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;
using namespace kelvora::commission::closing;
using test::ex;

// Each test builds its own ClosingWindow on a database that init has just refilled, so the order
// of a test is to insert the rows first and construct the window after, because the defaults under
// test are set by the time the constructor returns. User actions are text edits and button clicks,
// and questions raised on the way are answered by a ScriptedPrompter that also records their
// texts. Results are then read back from the widgets, the database or both.
class TestClosingWindow : public QObject {
    Q_OBJECT

  private slots:
    // These rows are global test data, so each test function runs once per backend, and the rows
    // of firstClosingsPeriod are multiplied by them.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerClosingTestModules(); }
    // Runs again before every test and data row, so nothing a closing writes reaches the next one.
    // The session holds the closing right by default; closingNeedsItsRight replaces it with one
    // that lacks it. The contract names agent 100 with a share of 100.0, which is why a received
    // 1000 later comes out as exactly 1000 for that agent.
    void init() {
        test::freshCommissionSession({closingRight()});
        test::addInsurer(5, QStringLiteral("Allianz"));
        test::addInsurer(6, QStringLiteral("Generali"));
        test::addAgent(100, QStringLiteral("Kovács Ödön"), QStringLiteral("K1"), 8);
        test::addSlotContract(1, "K-1", QDate(2014, 1, 1), {100, {}, {}, 100.0});
    }

    void loadsWithDefaults() {
        ClosingWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Jutalékzárás"));
        QCOMPARE(w.SSTab1->count(), 4);
        QCOMPARE(w.SSTab1->currentIndex(), 1);
        QCOMPARE(w.SSTab1->tabText(2), QStringLiteral("Kiosztásra váró jutalékok"));
        // The window is not shown in this test, so isVisible would be false for every child.
        // isHidden tells apart what the window itself has hidden.
        QVERIFY(w.Fra1->isHidden());
        QVERIFY(w.cmdLyoness->isHidden());
        QVERIFY(!w.chkMLMzarasis->isChecked());
        const QDate today = QDate::currentDate();
        QCOMPARE(w.Text4->text(), legacy::dateText(today));
        QCOMPARE(w.txtIdoszakEv->text(), QString::number(today.year()));
        // The month is padded to two digits, so March must read "03" and not "3".
        QCOMPARE(w.txtIdoszakHo->text(), QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
        QCOMPARE(w.Text1->text(), legacy::dateText(today));
        QVERIFY(w.KiosztandóJut->isHidden());  // nothing awaits
        // Other code hangs its buttons and its tab into these places, so each must exist as soon
        // as the window is constructed.
        for (auto s : {ClosingWindow::Slot::StatementButtons, ClosingWindow::Slot::MultiLevelButtons,
                       ClosingWindow::Slot::AwaitingListButtons, ClosingWindow::Slot::MultiLevelTab})
            QVERIFY(w.slot(s) != nullptr);
    }

    // The window is built from its field table: every field made, named and tagged as the rights
    // engine reads it; the list kinds stand in the print frame between the heading and the agent.
    void windowBuiltFromItsFieldTable() {
        // Both checks return a list of problems, and an empty list is a pass. Joining the list
        // into the message shows every wrong field in one run.
        const QStringList table = test::fieldTableCheck(closingWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        ClosingWindow w;
        const QStringList window = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        for (QWidget* c : {static_cast<QWidget*>(w.cmdJutSzamfejtes), static_cast<QWidget*>(w.Command4)})
            QCOMPARE(tagOf(c), QStringLiteral("[%1]").arg(closingRight()));
        QCOMPARE(w.JutListaTul0->text(), QStringLiteral("&Üzletkötői"));
        QCOMPARE(w.JutListaTul1->text(), QStringLiteral("&Márkakereskedői"));
        // Fields that form an array share one control name and differ only in the index property:
        // JutListaTul1 is stored as "JutListaTul" with index 1, not under its member name.
        QCOMPARE(w.JutListaTul1->property(kControlNameProperty).toString(), QStringLiteral("JutListaTul"));
        QCOMPARE(w.JutListaTul1->property(kIndexProperty).toInt(), 1);
        QVERIFY(w.Fra1->isAncestorOf(w.JutListaTul0) && w.Fra1->isAncestorOf(w.ÜK1));
        // The same widgets are compared as the focus chain visits them and as the table lists
        // them, so moving a row in the table without moving the tab order fails here.
        QCOMPARE(test::inFocusOrder(&w, test::controlsInTableOrder(w.mezok())),
                 test::controlsInTableOrder(w.mezok()));
        const QList<QWidget*> print = {w.Text3, w.JutListaTul0, w.JutListaTul1, w.ÜK1, w.txtIdoszakEv};
        QCOMPARE(test::inFocusOrder(&w, print), print);
        QVERIFY(w.SSTab1->widget(3)->isAncestorOf(w.MLM_uzkot));
    }

    // With closings on record the defaults continue from the latest one instead of from today. It
    // ended on 2014-12-20, so Text1 becomes the next day, 2014.12.21, while the new period is the
    // following month, 2015 and 01, and Text4 is that month's last day, 2015.01.31.
    void defaultsAfterAClosing() {
        ex("INSERT INTO D_Zaras_idoszakok (IdoszakNev, idoszakig) VALUES ('2014.11', ?)",
           {QDate(2014, 11, 30)});
        ex("INSERT INTO D_Zaras_idoszakok (IdoszakNev, idoszakig) VALUES ('2014.12', ?)",
           {QDate(2014, 12, 20)});
        ex("INSERT INTO Jutalek (JuUkKod, JuOssz, JuKifDat) VALUES (100, 1, ?)", {QDate(2014, 12, 20)});
        ClosingWindow w;
        QCOMPARE(w.Text4->text(), QStringLiteral("2015.01.31"));
        QCOMPARE(w.txtIdoszakEv->text(), QStringLiteral("2015"));
        QCOMPARE(w.txtIdoszakHo->text(), QStringLiteral("01"));
        QCOMPARE(w.Text1->text(), QStringLiteral("2014.12.21"));
        // Both closings are offered, and the later one is preselected in both lists.
        QCOMPARE(w.cmbZarasIdMKER->count(), 2);
        QCOMPARE(w.cmbZarasIdMKER->currentText(), QStringLiteral("2014.12"));
        QCOMPARE(w.cmbZarasID->currentText(), QStringLiteral("2014.12"));
        // Editing Text4 puts the default period back.
        w.txtIdoszakHo->setText(QStringLiteral("05"));
        // The typed date lies in March, yet the month returns to 01: the period does not follow
        // Text4, it is reset to the default. Any code that fills both must therefore write Text4
        // first and the period after it.
        w.Text4->setText(QStringLiteral("2015.03.31"));
        QCOMPARE(w.txtIdoszakHo->text(), QStringLiteral("01"));
    }

    void awaitingViewSwitches() {
        // The two Allianz amounts are summed into one row, 1000 + 500.5 = 1500.5, shown with a
        // decimal comma. The 300 given with insurer 6 makes the second row.
        test::addReceived(1, "K-1", 1000, 1, QDate(2014, 7, 1));
        test::addReceived(1, "K-1", 500.5, 1, QDate(2014, 7, 1));
        test::addReceived(1, "K-1", 300, 1, QDate(2014, 7, 1), {}, 6);
        ClosingWindow w;
        w.show();
        w.SSTab1->setCurrentIndex(2);
        QVERIFY(!w.KiosztandóJut->isHidden());
        QCOMPARE(w.KiosztandóJut->rows(), 2);
        // Row 0 already holds data in this grid, so rows() counts insurers without a heading row.
        QCOMPARE(w.KiosztandóJut->textMatrix(0, 0), QStringLiteral("Allianz"));
        QCOMPARE(w.KiosztandóJut->textMatrix(0, 1), QStringLiteral("1500,5"));
        QTest::mouseClick(w.cmdKiosztottJutalek, Qt::LeftButton);
        // The caption names the view the next click leads to, not the one on display, so it
        // changes together with the content.
        QCOMPARE(w.cmdKiosztottJutalek->text(), QStringLiteral("Váltás a kapott jutalékok nézetre"));
        QVERIFY(!w.KiosztandóJut->isHidden());
        QCOMPARE(w.KiosztandóJut->rows(), 0);  // nothing closed yet
        QTest::mouseClick(w.cmdKiosztottJutalek, Qt::LeftButton);
        QCOMPARE(w.KiosztandóJut->rows(), 2);
        QCOMPARE(w.cmdKiosztottJutalek->text(), QStringLiteral("Váltás a kifizetendő jutalékok nézetre"));
    }

    // A closing from the button: asked first, closed, the window reloaded with the new closing.
    void closingFromTheButton() {
        test::addReceived(1, "K-1", 1000, 1, QDate(2014, 7, 1));
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        ClosingWindow w;
        w.show();
        w.txtIdoszakEv->setText(QStringLiteral("2014"));
        w.txtIdoszakHo->setText(QStringLiteral("7"));
        w.Text4->setText(QStringLiteral("2014.07.31"));
        // The period is entered again because the edit of Text4 just before has put the default
        // back. Without these two lines the closing would run for the default period and not for
        // 2014.07.
        w.txtIdoszakEv->setText(QStringLiteral("2014"));
        w.txtIdoszakHo->setText(QStringLiteral("7"));
        QTest::mouseClick(w.cmdJutSzamfejtes, Qt::LeftButton);
        QVERIFY(!prompts.texts().isEmpty());
        // The month was typed as "7" but the question says 2014.07, so the window pads it before
        // it names the period.
        QVERIFY(prompts.texts().first().startsWith(QStringLiteral("Lezárja a(z) 2014.07 időszakot")));
        QCOMPARE(prompts.lastText(), QStringLiteral("A zárás befejeződött..."));
        // The finished closing is reloaded into the window: it is selected in the list, nothing
        // awaits any more, so the grid hides, and the next until date moves from 2014.07.31 to the
        // end of August.
        QCOMPARE(w.cmbZarasIdMKER->currentText(), QStringLiteral("2014.07"));
        QVERIFY(w.KiosztandóJut->isHidden());
        QCOMPARE(w.Text4->text(), QStringLiteral("2014.08.31"));
        QCOMPARE(test::agentSums(), (QMap<int, double>{{100, 1000}}));
        // After the closing the switched view has a row, now by agent instead of by insurer, with
        // the whole 1000.
        w.SSTab1->setCurrentIndex(2);
        QTest::mouseClick(w.cmdKiosztottJutalek, Qt::LeftButton);
        QCOMPARE(w.KiosztandóJut->textMatrix(0, 0), QStringLiteral("Kovács Ödön"));
        QCOMPARE(w.KiosztandóJut->textMatrix(0, 1), QStringLiteral("1000"));
    }

    // The first closing of a new office: its period begins with what it takes, or with its month,
    // not on its until date (the agents' statements print it as "Időszak: from - until").
    void firstClosingsPeriod_data() {
        QTest::addColumn<QDate>("itemStart");
        QTest::addColumn<QDate>("expected");
        // The item starts in November although the closing is for December, and the closing's
        // start must reach back to 2026-11-20.
        QTest::newRow("a posted item of November") << QDate(2026, 11, 20) << QDate(2026, 11, 20);
        // With no date on the item, the start falls back to the first day of the closing's month,
        // 2026-12-01.
        QTest::newRow("a posted item without a period") << QDate() << QDate(2026, 12, 1);
    }
    void firstClosingsPeriod() {
        QFETCH(QDate, itemStart);
        QFETCH(QDate, expected);
        // what the posting of a loaded statement left for the closing: an agent item, nothing awaiting
        ex("INSERT INTO Jutalek (JuUkKod, JuOssz, JuTipus, JuTerhK, JuSzfDat) VALUES (100, 5000, 1, ?, ?)",
           {itemStart.isValid() ? QVariant(itemStart) : QVariant(QMetaType(QMetaType::QDate)),
            QDate(2026, 12, 20)});
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);
        ClosingWindow w;
        w.show();
        // Text4 comes before the year and month, since editing it would overwrite them with the
        // default period.
        w.Text4->setText(QStringLiteral("2026.12.26"));
        w.txtIdoszakEv->setText(QStringLiteral("2026"));
        w.txtIdoszakHo->setText(QStringLiteral("12"));
        QTest::mouseClick(w.cmdJutSzamfejtes, Qt::LeftButton);
        QCOMPARE(prompts.lastText(), QStringLiteral("A zárás befejeződött..."));
        const db::ResultSet z =
            test::fo().query("SELECT IdoszakNev, IdoszakTol, idoszakig FROM D_Zaras_idoszakok");
        // Exactly one closing may be recorded, with its name built from the typed year and month,
        // its start from the data row and its end from Text4.
        QCOMPARE(z.recordCount(), 1);
        QCOMPARE(z.at(0, 0).toString(), QStringLiteral("2026.12"));
        QCOMPARE(z.at(0, 1).toDate(), expected);
        QCOMPARE(z.at(0, 2).toDate(), QDate(2026, 12, 26));
        // The item went in with JuTipus 1 and no zaras_id. One row of type 3 carrying a closing id
        // shows that the closing has dealt with it.
        QCOMPARE(test::count("Jutalek", "zaras_id IS NOT NULL AND JuTipus = 3"), 1);
    }

    // Without the right the closing button is disabled.
    void closingNeedsItsRight() {
        // This discards the session made by init and opens one with no rights passed in. It must
        // happen before the window is constructed, as the buttons are checked straight after.
        test::freshCommissionSession();
        ClosingWindow w;
        QVERIFY(!w.cmdJutSzamfejtes->isEnabled());
        QVERIFY(!w.Command4->isEnabled());
    }
};

// Widgets need a QApplication, which this main creates. The moc file is included below because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestClosingWindow)
#include "tst_closingwindow.moc"
