// The holdings transfer and the forwarding sheet's insurer choice under offscreen, on both
// backends: the agent pickers, positions 1 and 3 moved with the clients, the checks before it, a
// failure in the middle leaving everything as it was; the insurers offered and the report asked for.
#include "common/widgets/multicombo.h"
#include "db/dberror.h"
#include "fieldtablecheck.h"
#include "fleets/forwardingwindow.h"
#include "fleets/holdings.h"
#include "fleets/holdingswindow.h"
#include "fleets/windowfields.h"
#include "fleetsfixture.h"
#include "layoutcheck.h"
#include "reports/reportrunner.h"
#include "reports/reportwindow.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QTest>

namespace tst_holdings {

using namespace kelvora;
using namespace kelvora::fleets;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
TobboszlopKombo* agent(FrmOrokites& w, int i) {
    return w.mezok().as<TobboszlopKombo>(fieldKey("ÜK1", i));
}
// Types the text and presses Ctrl+Enter in the picker's own line edit, since that key pair is what
// starts the search; agentPicker() shows that Enter without Ctrl picks nothing.
void search(FrmOrokites& w, int i, const QString& text) {
    agent(w, i)->setText(text);
    QTest::keyClick(agent(w, i)->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
}
void tick(FrmOrokites& w, int position, bool on = true) {
    w.mezok().as<QCheckBox>(fieldKey("chkUzletkoto", position))->setChecked(on);
}
QVariant at(const char* sql) {
    return munkamenet().fo().scalar(u(sql));
}
void closeReportWindows() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<reports::Nyomtat*>(t)) delete t;
}
}  // namespace

// Each test function runs once per backend row, with init() before it and cleanup() after it. The
// counts and agent numbers expected below rest on the two contracts and the client change that
// init() makes, so a change there has to be carried through these numbers.
class TestHoldings : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerFleetModules();
    }
    void init() {
        db::Connection& c = test::fleetSession();
        // agent 11 in every position of its own contract, in position 2 of another one
        a_ = test::addContract(c, "H-1", 1, 1, 501, 11, 11, 11);
        // Agent 11 sits only in position 2 here, so a transfer that ticks 1 and 3 must pass this
        // contract by.
        b_ = test::addContract(c, "H-2", 3, 1, 501, 13, 11, 12);
        c.execute("UPDATE Ugyfel SET UGUZKOT3 = 11 WHERE UGKOD = 3");
    }
    // Runs even when a check has failed and left its test early, so neither a throwing observer
    // nor an open report window reaches the next test.
    void cleanup() {
        munkamenet().fo().setStatementObserver({});
        closeReportWindows();
    }

    void fieldTablesAndLayout() {
        QCOMPARE(test::fieldTableCheck(holdingsTransferFields()), QStringList());
        QCOMPARE(test::fieldTableCheck(forwardingInsurerFields()), QStringList());
        FrmOrokites h;
        FrmBiztValasztAjTovhoz f;
        QCOMPARE(test::windowFieldProblems(&h, h.mezok()), QStringList());
        QCOMPARE(test::windowFieldProblems(&f, f.mezok()), QStringList());
        QCOMPARE(test::clippedTextsWhenShown(&h), QStringList());
        QCOMPARE(test::clippedTextsWhenShown(&f), QStringList());
    }

    void agentPicker() {
        FrmOrokites w;
        search(w, 0, u("Kiss"));
        QCOMPARE(agent(w, 0)->value().toInt(), 11);
        QCOMPARE(agent(w, 0)->text(), u("Kiss Anna"));
        // The search completed the typed text, and the part that was not typed is selected: 4
        // typed characters out of 9 leave the last 5.
        QCOMPARE(agent(w, 0)->selText(), u(" Anna"));
        // by visible code, with the other setting; Enter alone and no match leave the box
        munkamenet().Beallitas1 = 0;
        search(w, 1, u("N"));
        QCOMPARE(agent(w, 1)->value().toInt(), 12);
        search(w, 1, u("zz"));
        QCOMPARE(agent(w, 1)->listCount(), 1);
        agent(w, 0)->setText(u("Sz"));
        QTest::keyClick(agent(w, 0)->lineEdit(), Qt::Key_Return);
        // Picker 0 held agent 11 until its text was replaced; -1 shows that the old choice is gone
        // and that plain Enter made no new one.
        QCOMPARE(agent(w, 0)->listIndex(), -1);
    }

    void positionsOneAndThreeWithClients() {
        test::ScriptedPrompter p;
        FrmOrokites w;
        search(w, 0, u("Kiss"));
        search(w, 1, u("Tóth"));
        tick(w, 1);
        tick(w, 3);
        w.mezok().as<QCheckBox>(u("chkUgyfelorokites"))->setChecked(true);
        w.cmbOrokites_Click();
        QCOMPARE(p.lastText(), holdingsDoneText());
        db::Connection& c = munkamenet().fo();
        const db::ResultSet a =
            c.query("SELECT UZKOTO1, UZKOTO2, UZKOTO3 FROM szerzek WHERE \"Szerződéssorszám\" = ?", {a_});
        QCOMPARE((QList<int>{a.at(0, 0).toInt(), a.at(0, 1).toInt(), a.at(0, 2).toInt()}),
                 (QList<int>{14, 11, 14}));
        const db::ResultSet b =
            c.query("SELECT UZKOTO1, UZKOTO2, UZKOTO3 FROM szerzek WHERE \"Szerződéssorszám\" = ?", {b_});
        QCOMPARE((QList<int>{b.at(0, 0).toInt(), b.at(0, 1).toInt(), b.at(0, 2).toInt()}),
                 (QList<int>{13, 11, 12}));
        QCOMPARE(at("SELECT UGUZKOT FROM Ugyfel WHERE UGKOD = 1").toInt(), 14);
        QCOMPARE(at("SELECT UGUZKOT2 FROM Ugyfel WHERE UGKOD = 1").toInt(), 12);  // position 2 not ticked
        // init() put agent 11 in this client's third position, so the change to 14 proves that
        // clients follow the same ticks as contracts.
        QCOMPARE(at("SELECT UGUZKOT3 FROM Ugyfel WHERE UGKOD = 3").toInt(), 14);
        // the same again changes nothing more
        w.cmbOrokites_Click();
        // After the first run no contract has agent 11 in position 1 or 3, so the second run finds
        // nothing to move and H-1 stays the one contract with agent 14.
        QCOMPARE(at("SELECT COUNT(*) FROM szerzek WHERE UZKOTO1 = 14 OR UZKOTO3 = 14").toInt(), 1);
    }

    void checksBeforeTheTransfer_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("no current agent")
            << "" << u("Tóth") << true << u("Nincs kiválasztva az örökhagyó üzletkötő!");
        QTest::newRow("no heir") << u("Kiss") << "" << true << u("Nincs kiválasztva az örökös üzletkötő!");
        // Ticking no position is not refused: the run ends with the usual closing message, and the
        // counts in the test show that neither the contract nor the client moved, although the
        // client box is ticked.
        QTest::newRow("no box ticked") << u("Kiss") << u("Tóth") << false << holdingsDoneText();
    }
    void checksBeforeTheTransfer() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, box);
        QFETCH(QString, message);
        test::ScriptedPrompter p;
        FrmOrokites w;
        if (!from.isEmpty()) search(w, 0, from);
        if (!to.isEmpty()) search(w, 1, to);
        tick(w, 1, box);
        w.mezok().as<QCheckBox>(u("chkUgyfelorokites"))->setChecked(true);
        w.cmbOrokites_Click();
        QCOMPARE(p.lastText(), message);
        QCOMPARE(at("SELECT COUNT(*) FROM szerzek WHERE UZKOTO1 = 11").toInt(), 1);
        QCOMPARE(at("SELECT UGUZKOT FROM Ugyfel WHERE UGKOD = 1").toInt(), 11);
    }

    void failureLeavesEverythingAsItWas() {
        db::Connection& c = munkamenet().fo();
        // Throwing from the observer breaks the transfer at its client update. transferHoldings()
        // is called directly, without the window, so the exception comes through to the test.
        c.setStatementObserver([](const QString& sql, const QVariantList&) {
            if (sql.startsWith(u("UPDATE Ugyfel"))) throw db::DbError(u("hiba"));
        });
        HoldingsTransfer t{11, 14, {true, true, true}, true};
        QVERIFY_THROWS_EXCEPTION(db::DbError, transferHoldings(c, t));
        c.setStatementObserver({});
        // H-1 and H-2 both hold agent 11 somewhere, which makes 2, and agent 14 must appear
        // nowhere; other figures mean that part of the transfer stayed behind.
        QCOMPARE(
            at("SELECT COUNT(*) FROM szerzek WHERE UZKOTO1 = 11 OR UZKOTO2 = 11 OR UZKOTO3 = 11").toInt(), 2);
        QCOMPARE(
            at("SELECT COUNT(*) FROM szerzek WHERE UZKOTO1 = 14 OR UZKOTO2 = 14 OR UZKOTO3 = 14").toInt(), 0);
    }

    void forwardingSheetOfTheFirstInsurer() {
        db::Connection& c = munkamenet().fo();
        // In name order this insurer would stand ahead of the one expected as preselected, so
        // offering it would show both in the count and in the text.
        c.execute("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (0, 'Aaa nulla')");
        c.execute(
            "INSERT INTO CEG (NEV, IRSZ, VAROS, CIM) VALUES ('Alkusz Kft.', '1111', 'Budapest', 'Fő utca "
            "1.')");
        c.execute("UPDATE szerzek SET \"Állapot\" = 1");
        munkamenet().AjanlatTovabbitasMod = 1;
        test::ScriptedPrompter p;
        FrmBiztValasztAjTovhoz w;
        auto* b = w.mezok().as<TobboszlopKombo>(u("BiztositoCB"));
        QCOMPARE(b->listCount(), 3);  // key 0 is never offered
        QCOMPARE(b->text(), u("Alfa Biztosító"));
        w.cmbOK_Click();
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(munkamenet().NyomtatasTipus, 7);
        reports::Nyomtat* n = nullptr;
        // cmbOK_Click() gives nothing back here, so the report window it opened is looked up among
        // the top-level widgets; the loop keeps the last match, and cleanup() having closed
        // earlier ones leaves a single candidate.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<reports::Nyomtat*>(t)) n = x;
        QVERIFY(n && n->shown());
        QCOMPARE(n->shown()->report.data.main.recordCount(), 2);  // the proposals of insurer 1
    }

    void noInsurerRecorded() {
        munkamenet().fo().execute("DELETE FROM Biztosit");
        // The prompter has to exist before the window: the first of the two messages counted below
        // comes while the window is built, the second from OK.
        test::ScriptedPrompter p;
        FrmBiztValasztAjTovhoz w;
        QCOMPARE(p.lastText(), u("Először a biztosítókat kell rögzíteni!"));
        w.cmbOK_Click();
        QCOMPARE(p.texts().size(), 2);
        QCOMPARE(p.lastText(), u("Először a biztosítókat kell rögzíteni!"));
    }

  private:
    int a_ = 0, b_ = 0;
};

}  // namespace tst_holdings

QTEST_MAIN(tst_holdings::TestHoldings)
#include "tst_holdings.moc"
