// The agent editor window driven under offscreen: load step, search box, loading an agent, new
// agent and change saves with their checks, the commission panel and the rights, on both backends.
#include "agenttestkit.h"
#include "common/rules/changedrecord.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/requiredfield.h"
#include "common/widgets/windowregistry.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "keptchoice.h"
#include "masterdata/agenteditor.h"
#include "masterdata/agenteditorfields.h"
#include "masterdata/agentprocedures.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentrateswindow.h"
#include "scriptedprompter.h"
#include "typing.h"
#include "windowwaits.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {
// The two rights open different buttons, as the rows of rights() show: 220001 alone enables the
// change button CmdB[2], 220003 alone the new-agent button CmdB[1]. Tests that are not about
// rights run with both, through init().
const QStringList kMindenJog{QStringLiteral("220001"), QStringLiteral("220003")};

// Searches the way the clerk does: the text goes into the picker and Return is pressed in its line
// edit. Setting the text does not search by itself, so the key press is what fills the list and
// loads the first hit. The default modifier is Ctrl because searchKeys() expects plain Enter and
// Ctrl+Shift+Enter to find nothing.
void keres(UkModosit& w, const QString& szoveg, Qt::KeyboardModifiers mod = Qt::ControlModifier) {
    w.Kiválasztott->setText(szoveg);
    QTest::keyClick(w.Kiválasztott->lineEdit(), Qt::Key_Return, mod);
}

// Asks isHidden() and not isVisible(), because most tests do not show the window. A child of an
// unshown window is not visible to Qt whatever the editor did, while isHidden() still tells
// whether the child itself was hidden.
bool lathato(QWidget* w) {
    return !w->isHidden();
}
}  // namespace

// Each test builds its own UkModosit over a new database and looks at its widgets, its state
// (Allapot, UjUzletkoto) and the stored rows. The session from munkamenet() and the procedures
// defined in db::Procedures are shared by the whole program, so settings are changed before the
// window is built, rows are added before a search, and a replaced procedure has to be put back.
class TestAgentEditor : public QObject {
    Q_OBJECT

    void agents() {
        // The keys, codes and systems are relied on by number further down. 100 has system 4 and
        // is still active, 101 has system 0 and left on 2020-01-01, 102 has system 3. Two agents
        // share the family name, so a search for it gives two hits, and 102 being the highest key,
        // the next stored agent is expected as 103. Changing a row here changes the expected
        // counts and layouts of many tests.
        test::addAgent(100, "Kovács Ödön", "K1", {}, 4, "dr.");
        test::addAgent(101, "Kovács Ágnes", "A2", QDate(2020, 1, 1), 0);
        test::addAgent(102, "Nagy Éva", "N3", {}, 3);
    }

  private slots:
    // Rows added here are Qt Test's global data: the test functions below run once per global row,
    // combined with the rows of their own _data function where they have one.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // Runs once for the program. The schema and procedure registrations are not tied to a
        // connection, so the fresh databases that init() opens later are built from them without
        // registering again.
        test::freshDataFolder();
        test::registerAgentTestSchema();
    }
    // Runs before each data row as well as before each function, so neither agents nor session
    // settings such as Beallitas1 or CegKulcs pass from one row to the next. A test needing other
    // rights calls freshAgentSession() again and thereby gets another empty database.
    void init() { test::freshAgentSession(kMindenJog); }
    void cleanup() {
        // failedChangeKeepsTypedValues() replaces this procedure by one that throws. The
        // definition outlives the session, so init() would not undo it. Restoring it here also
        // covers a test that left early at a failed check, since Qt Test still calls cleanup()
        // then.
        db::Procedures::define(QStringLiteral("UkAdatmodositas"), ukAdatmodositasParameterNevek(),
                               UkAdatmodositas);
        // The handlers set by the tests capture local variables by reference. Left in place, one
        // would be called by a later test's dialog with references to variables that no longer
        // exist.
        setModalHandler({});
    }

    // The agent's data fields come from their table, each with its value label Lbl(n).
    void dataFieldsFromTheirTable() {
        // The table is checked first by itself, then against the widgets a window built from it.
        // Both helpers return a list of problems, joined into the failure message so that one run
        // names them together and not just the first.
        const QStringList problems = test::fieldTableCheck(uzletkotoAdatMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        UkModosit w;
        const QStringList built = test::windowFieldProblems(&w, w.adatMezok());
        QVERIFY2(built.isEmpty(), qPrintable(built.join(QLatin1Char('\n'))));
        for (const FieldSpec& f : uzletkotoAdatMezok()) {
            // A negative mirror marks a field without a value label. For the others the label
            // found through the field's key must be the very widget that lbl() gives for the
            // mirror number, not merely one with the same text.
            if (f.mirror < 0) continue;
            QLabel* l = w.adatMezok().mirror(fieldKey(f));
            QCOMPARE(l, w.lbl(f.mirror));
            QCOMPARE(l->frameShadow(), QFrame::Sunken);
            QVERIFY(l->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
        // No agent is loaded yet, so the entry date still holds its design text. loadingAnAgent()
        // relies on this difference: an agent without an entry date has to replace this text with
        // an empty one.
        QCOMPARE(w.Belépés->text(), QStringLiteral("2000.01.01"));
        QCOMPARE(w.mezok().sztornoSzaz, w.txtSztornotartalekSzaz->text());
        // the box beside the name caption takes the name; the title has a caption of its own
        QCOMPARE(w.adatMezok().caption(QStringLiteral("ÜkNév"))->text(), QStringLiteral("Üzletkötő neve:"));
        QVERIFY(w.adatMezok().caption(QStringLiteral("ÜkTitulus")));
        QVERIFY(!w.adatMezok().caption(QStringLiteral("ÜkTitulus"))->text().isEmpty());
    }

    void searchCaption_data() {
        QTest::addColumn<int>("beallitas");
        QTest::addColumn<QString>("felirat");
        QTest::newRow("by name") << 1 << "Az üzletkötő neve:";
        QTest::newRow("by code") << 2 << "Az üzletkötő kódja:";
    }
    void searchCaption() {
        QFETCH(int, beallitas);
        QFETCH(QString, felirat);
        // Set before the window is built, because the caption is expected right after construction
        // with nothing else called. The kit's default is 1, search by name; 2 searches by code.
        munkamenet().Beallitas1 = beallitas;
        UkModosit w;
        QCOMPARE(w.Label16->text(), felirat);
        // Allapot is 0 while viewing and 1 while editing. UjUzletkoto separates the two kinds of
        // editing: true for a new agent, false for a change of a stored one.
        QCOMPARE(w.Allapot, 0);
        QVERIFY(!w.UjUzletkoto);
        QVERIFY(lathato(w.lbl(0)));
        QVERIFY(w.ÜkNév->isHidden());  // viewing: the value labels stand for the fields
    }

    void installationKey_data() {
        QTest::addColumn<QString>("kulcs");
        QTest::addColumn<bool>("lumbrex");
        QTest::newRow("Lumbrex") << "Lumbrex" << true;
        QTest::newRow("LUMBREX") << "LUMBREX" << true;
        QTest::newRow("other") << "Brisel" << false;
    }
    void installationKey() {
        // Options 4 and 10 take each other's place: the installation key decides which one is
        // offered, and exactly one of the two is hidden in each row. The second row differs from
        // the first only in letter case and expects the same result, so the key must be compared
        // without regard to case.
        QFETCH(QString, kulcs);
        QFETCH(bool, lumbrex);
        munkamenet().CegKulcs = kulcs;
        UkModosit w;
        QCOMPARE(w.JTáblaOpciok[4]->isHidden(), lumbrex);
        QCOMPARE(w.JTáblaOpciok[10]->isHidden(), !lumbrex);
    }

    // Setting 19: the first six characters decide; the options stay as offered while editing.
    void systemsOnOffer_data() {
        // A character of the mask rules the option at its position: 1 offers it, another character
        // withdraws it, and a position the mask does not reach stays on offer. "10" gives 1, 0 and
        // then five untouched options, 1011111. "1x0100000" gives 100100 from its first six
        // characters, and option 6, beyond them, stays on: 1001001.
        QTest::addColumn<QVariant>("maszk");
        QTest::addColumn<QString>("engedelyezett");  // options 0..6 while editing
        QTest::newRow("1 0") << QVariant("10") << "1011111";
        QTest::newRow("long mask") << QVariant("1x0100000") << "1001001";
        QTest::newRow("empty") << QVariant("") << "1111111";
        QTest::newRow("no row") << QVariant() << "1111111";
    }
    void systemsOnOffer() {
        QFETCH(QVariant, maszk);
        QFETCH(QString, engedelyezett);
        // An invalid variant stands for the row that writes no setting at all, which is a
        // different case from an empty mask. The mask goes into the megj2 column, the last
        // argument; the 0 is the setting's own value.
        if (maszk.isValid()) test::setInstallation(19, 0, {}, maszk);
        UkModosit w;
        w.CmdB_Click(1);
        QString kapott;
        for (int i = 0; i < 7; ++i)
            kapott += w.JTáblaOpciok[i]->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(kapott, engedelyezett);
    }

    // Setting 12 chooses where the partner list comes from. Sources 1 and 2 read the second
    // connection, which these rows leave unopened, and must then give an empty list without
    // failing. Source 3 lists the agent groups, inactive ones included, hence 2 rows, while the
    // classification combo beside it shows just the active one.
    void partnerList_data() {
        QTest::addColumn<int>("forras");
        QTest::addColumn<int>("sorok");
        QTest::newRow("online dealers, second connection closed") << 1 << 0;
        QTest::newRow("online agents, second connection closed") << 2 << 0;
        QTest::newRow("agent groups") << 3 << 2;
        QTest::newRow("unknown source") << 4 << 0;
    }
    void partnerList() {
        QFETCH(int, forras);
        QFETCH(int, sorok);
        test::setInstallation(12, forras);
        test::setInstallation(13, 0, "lumbrex");
        test::fo().execute("INSERT INTO d_csoport (nev, tipus, aktiv) VALUES ('Győri csoport', 1, 1)");
        test::fo().execute("INSERT INTO d_csoport (nev, tipus, aktiv) VALUES ('Régi csoport', 1, 0)");
        UkModosit w;
        QCOMPARE(w.cmbBroventaFelh->listCount(), sorok);
        QCOMPARE(w.cmbBesorol->count(), 1);  // only active groups
        QCOMPARE(w.cmbBesorol->itemText(0), QStringLiteral("Győri csoport"));
    }

    void partnerFromSecondConnection() {
        Munkamenet& m = munkamenet();
        // The second connection is made by hand, with a database name that contains the backend's
        // name, so that runs on different backends do not share it.
        m.MasodikKapcsolat = std::make_unique<db::Connection>();
        m.MasodikKapcsolat->open(QStringLiteral("Initial Catalog=online_%1").arg(test::currentBackend()),
                                 true);
        // This database is not one of the fresh ones from openFresh(), so the table may still be
        // there from an earlier run. Without the drop, the CREATE would fail.
        m.MasodikKapcsolat->execute("DROP TABLE IF EXISTS l_felh_partner_mker");
        m.MasodikKapcsolat->execute(
            "CREATE TABLE l_felh_partner_mker (ID INTEGER, hivnev TEXT, alkusznev TEXT)");
        m.MasodikKapcsolat->execute(
            "INSERT INTO l_felh_partner_mker VALUES (5, 'Autó Kft', 'mi'), "
            "(6, 'Másé Kft', 'más')");
        // Source 1 together with the dealer name of setting 13 filters the partners: "mi" matches
        // the alkusznev of partner 5 and leaves out partner 6. The agent's UkWEBazonosito of 5
        // then selects that partner when agent 100 is loaded.
        test::setInstallation(12, 1);
        test::setInstallation(13, 0, "mi");
        agents();
        test::fo().execute("UPDATE Uzkot SET UkWEBazonosito = 5 WHERE UKKOD = 100");
        UkModosit w;
        QCOMPARE(w.cmbBroventaFelh->listCount(), 1);
        keres(w, "Kovács Ö");
        QCOMPARE(w.cmbBroventaFelh->value().toString(), QStringLiteral("5"));
        QCOMPARE(w.cmbBroventaFelh->text(), QStringLiteral("Autó Kft"));
        m.MasodikKapcsolat.reset();
    }

    void searchByName() {
        agents();
        test::ScriptedPrompter prompter;
        UkModosit w;
        // Lower-case text finds both agents whose names begin with it, sorted so that Á comes
        // before Ö. The first hit is loaded at once, without a further choice.
        keres(w, "kovács");
        QCOMPARE(w.Kiválasztott->listCount(), 2);
        QCOMPARE(w.Kiválasztott->value().toString(), QStringLiteral("101"));  // "Kovács Ágnes" first
        QCOMPARE(w.ÜkNév->text(), QStringLiteral("Kovács Ágnes"));
        // Text1 completes the typed text to the found name and selects the added part, here "
        // Ágnes" after the six typed letters, so that typing on replaces the completion.
        QCOMPARE(w.Text1->selectedText(), QStringLiteral(" Ágnes"));
        QCOMPARE(w.Kiválasztott->listText(0, 1), QStringLiteral("A2"));
        QCOMPARE(w.Kiválasztott->listText(1, 3), QStringLiteral("Kovács Ödön"));
        QVERIFY(prompter.requests().isEmpty());
    }

    void searchKeys_data() {
        QTest::addColumn<int>("mod");
        QTest::newRow("plain Enter") << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Shift+Enter") << int(Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Both search inputs, the picker's line edit and Text1, must ignore the wrong key
    // combinations. The last press, Ctrl+Enter in Text1, proves that the text was there to be
    // searched the whole time: it lists two agents although the text was put into the picker only.
    void searchKeys() {
        QFETCH(int, mod);
        agents();
        UkModosit w;
        keres(w, "Kov", Qt::KeyboardModifiers(mod));
        QCOMPARE(w.Kiválasztott->listCount(), 0);
        QTest::keyClick(w.Text1, Qt::Key_Return, Qt::KeyboardModifiers(mod));
        QCOMPARE(w.Kiválasztott->listCount(), 0);
        QTest::keyClick(w.Text1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(w.Kiválasztott->listCount(), 2);
    }

    void searchByCodeAndActive() {
        agents();
        // Both settings are changed from the kit's defaults: 2 makes the search go by code, 1
        // limits it to active agents. So "a" reaches only code A2, whose agent has an exit date
        // and is left out, and "n" reaches N3, agent 102.
        munkamenet().Beallitas1 = 2;
        munkamenet().Beallitas4 = 1;
        UkModosit w;
        keres(w, "a");
        QCOMPARE(w.Kiválasztott->listCount(), 0);  // A2 has left
        keres(w, "n");
        QCOMPARE(w.Kiválasztott->value().toString(), QStringLiteral("102"));
        QCOMPARE(w.ÜkNév->text(), QStringLiteral("Nagy Éva"));
        // no match: the list and the shown agent stay
        keres(w, "zz");
        QCOMPARE(w.Kiválasztott->listCount(), 1);
        QCOMPARE(w.ÜkNév->text(), QStringLiteral("Nagy Éva"));
    }

    void loadingAnAgent() {
        agents();
        test::fo().execute("INSERT INTO d_csoport (nev, tipus, aktiv) VALUES ('Aktív', 1, 1)");
        // The stored flag Visszairas is shown in one of two boxes, depending on the agent's
        // system: agent 101 has system 0, so it belongs in chkEletCsoport. Group 999 is not one
        // the classification list offers, so the combo has to end with no selection.
        test::fo().execute("UPDATE Uzkot SET Visszairas = 1, ukhiercim = 999 WHERE UKKOD = 101");
        UkModosit w;
        keres(w, "Kovács Ö");
        QVERIFY(w.Visszairas->isChecked() == false);
        // Set by hand so that the next load has something it could wrongly overwrite. For an agent
        // of system 0 the load must write the life-group box and leave this one as it stands.
        w.Visszairas->setChecked(true);  // the previous agent's state of the write-back box
        keres(w, "Kovács Á");
        QVERIFY(w.chkEletCsoport->isChecked());  // system 0: the life-group box
        QVERIFY(w.Visszairas->isChecked());      // the other box keeps what it showed
        QCOMPARE(w.Belépés->text(), QString());  // no entry date: empty, not the design text
        QCOMPARE(w.Kilépés->text(), QStringLiteral("2020.01.01"));
        QCOMPARE(w.cmbBesorol->currentIndex(), -1);  // group not active
        QCOMPARE(w.lbl(0)->text(), QStringLiteral("Kovács Ágnes"));
    }

    void newAgentMainPath() {
        agents();
        test::ScriptedPrompter prompter;
        UkModosit w;
        // An agent is loaded first on purpose, since the new-agent button clears only part of the
        // form. The name becomes empty, but the company name and exit date typed here stay in
        // their boxes. After the store the company name is found in the row and the exit date is
        // not.
        keres(w, "Nagy");
        w.txtCegnev->setText(QStringLiteral("Nagy Bt."));
        w.Kilépés->setText(QStringLiteral("2022.02.02"));
        w.CmdB_Click(1);
        QCOMPARE(w.Allapot, 1);
        QVERIFY(w.UjUzletkoto);
        // The code is 1 here although the fixture's keys are 100 to 102, so during a new entry
        // this value must not be read as an agent's key.
        QCOMPARE(KivalasztottUkKod(), 1);
        QCOMPARE(w.ÜkNév->text(), QString());
        QCOMPARE(w.txtCegnev->text(), QStringLiteral("Nagy Bt."));  // kept from the shown agent
        QCOMPARE(w.Kilépés->text(), QStringLiteral("2022.02.02"));
        QCOMPARE(w.valasztottRendszer(), 0);
        QVERIFY(w.Visszairas->isChecked());
        QVERIFY(lathato(w.ÜkNév));
        QVERIFY(lathato(w.Rögz));
        QVERIFY(!w.CmdB[1]->isEnabled());

        // The apostrophe would break a statement that pasted the name into its text, and the space
        // at the end must reach the row untrimmed. The picker's rows then show two spaces, the
        // stored one and one that the list adds.
        w.ÜkNév->setText(QStringLiteral("Új O'Neill Győző "));
        w.ÜkKód->setText(QStringLiteral("U9"));
        w.ÁltJut->setText(QStringLiteral("7.5"));
        w.Rogz_Click();
        QVERIFY(prompter.requests().isEmpty());
        QCOMPARE(w.Allapot, 0);
        QVERIFY(!w.UjUzletkoto);
        const db::ResultSet rs = test::fo().query("SELECT * FROM Uzkot WHERE UKKOD = 103");
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value("UKNEV").toString(), QStringLiteral("Új O'Neill Győző "));
        QCOMPARE(rs.value("UkCegnev").toString(), QStringLiteral("Nagy Bt."));
        QCOMPARE(rs.value("UKJUTKA4").toDouble(), 7.5);
        QVERIFY(rs.value("UKKILEP").isNull());  // a new agent has no exit date
        // the picker shows the new agent
        QCOMPARE(w.Kiválasztott->value().toString(), QStringLiteral("103"));
        QCOMPARE(w.Kiválasztott->listCount(), 1);
        QCOMPARE(w.Kiválasztott->listText(0, 0), QStringLiteral("Új O'Neill Győző  "));
        QCOMPARE(w.Kiválasztott->listText(0, 3), QStringLiteral("Új O'Neill Győző  "));
        QCOMPARE(w.Kiválasztott->listText(0, 4), QStringLiteral("0"));
        QCOMPARE(w.lbl(0)->text(), QStringLiteral("Új O'Neill Győző "));
    }

    // "Új" and "Módosít", pressed with the mouse in the shown window, put the cursor into the
    // agent's name, the form's first field, not into a box further down; the name and the code,
    // which the save's message names, are marked as required.
    void anEditStartsInTheName() {
        agents();
        test::ScriptedPrompter prompter;
        UkModosit w;
        w.show();
        // QApplication::focusWidget() is set just for an active window, so the focus checks below
        // mean nothing before the window is active.
        QVERIFY(test::waitActive(&w));
        QTest::mouseClick(w.CmdB[1], Qt::LeftButton);
        QCOMPARE(w.Allapot, 1);
        QCOMPARE(QApplication::focusWidget(), w.ÜkNév);
        QVERIFY(kotelezoJelolve(w.ÜkNév) && kotelezoJelolve(w.ÜkKód));
        QVERIFY(!kotelezoJelolve(w.txtRegSzam));
        // Back to viewing first: the search that follows needs an agent loaded before the change
        // button can be used. The second round then checks the same starting field for a change as
        // for a new agent.
        QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
        keres(w, "Nagy");
        QCOMPARE(w.ÜkNév->text(), QStringLiteral("Nagy Éva"));
        QTest::mouseClick(w.CmdB[2], Qt::LeftButton);
        QCOMPARE(w.Allapot, 1);
        QCOMPARE(QApplication::focusWidget(), w.ÜkNév);
        QVERIFY(prompter.requests().isEmpty());
    }

    void newAgentChecks_data() {
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("uzenet");
        QTest::addColumn<int>("lista");       // agents in the refilled search list
        QTest::addColumn<QString>("fokusz");  // the field the message names, focused
        // The list counts follow from refilling the search with the typed name: an empty name
        // matches the three agents, "Kovács" two of them, "Nagy" one. The taken code is typed as
        // "n3" against the stored "N3", so the check for a code in use must ignore letter case.
        QTest::newRow("no name") << ""
                                 << "X1" << kotelezoMezokUzenet() << 3 << "ÜkNév";
        QTest::newRow("no code") << "Kovács"
                                 << "" << kotelezoMezokUzenet() << 2 << "ÜkKód";
        QTest::newRow("code taken") << "Nagy"
                                    << "n3" << foglaltKodUzenet() << 1 << "ÜkKód";
    }
    void newAgentChecks() {
        QFETCH(QString, nev);
        QFETCH(QString, kod);
        QFETCH(QString, uzenet);
        agents();
        test::ScriptedPrompter prompter;
        UkModosit w;
        w.show();
        w.CmdB_Click(1);
        w.ÜkNév->setText(nev);
        w.ÜkKód->setText(kod);
        w.Utca->setText(QStringLiteral("Fő út"));
        // The focus is put far from the refused fields, so the last check can pass only if the
        // refusal itself moved it to the field concerned.
        w.Utca->setFocus();  // where the clerk typed last
        w.Rogz_Click();
        QCOMPARE(prompter.texts(), QStringList{uzenet});
        QCOMPARE(test::count("Uzkot"), 3);
        QCOMPARE(w.Allapot, 1);
        QVERIFY(w.UjUzletkoto);
        // A refusal by the checks is not a failed save: the message comes before anything is
        // stored, the agent count stays at 3, and this flag stays false.
        QVERIFY(!w.MentesSikertelen);
        QCOMPARE(w.ÜkNév->text(), nev);
        QCOMPARE(w.Utca->text(), QStringLiteral("Fő út"));
        if (uzenet == foglaltKodUzenet()) QCOMPARE(KivalasztottUkKod(), 0);
        // the search box took the typed name and its list was refilled from it; the fields stay
        QFETCH(int, lista);
        QCOMPARE(w.Kiválasztott->listCount(), lista);
        QVERIFY2(w.Kiválasztott->text().startsWith(nev), qPrintable(w.Kiválasztott->text()));
        QCOMPARE(w.Allapot, 1);
        QCOMPARE(w.ÜkKód->text(), kod);
        QFETCH(QString, fokusz);
        QVERIFY(w.focusWidget());
        // Uses the window's own focusWidget(), which remembers the child that asked for the focus
        // last even if the window is not active. That is why this test shows the window but does
        // not wait for it.
        QCOMPARE(w.focusWidget()->objectName(), fokusz);
    }

    void changeMainPath() {
        agents();
        test::ScriptedPrompter prompter;
        UkModosit w;
        keres(w, "Nagy");
        QVERIFY(w.CmdB[2]->isEnabled());
        w.CmdB_Click(2);
        QCOMPARE(w.Allapot, 1);
        QVERIFY(!w.UjUzletkoto);
        // No system was clicked: the change button took system 3 from agent 102. The general rate
        // field is hidden under it and the casco rate field is shown.
        QVERIFY(lathato(w.CascoJut));  // system 3 lays out the rate rows
        QVERIFY(w.ÁltJut->isHidden());
        w.ÜkNév->setText(QStringLiteral("Nagy Éva Ágota"));
        w.ÜkKód->setText(QStringLiteral("K1"));  // another agent's code: a change does not check
        // Typed under system 3, before the system is switched to 1. The rate is still stored as 4,
        // so switching the system must not clear a rate already typed.
        w.CascoJut->setText(QStringLiteral("4"));
        w.JTáblaOpciok[1]->setChecked(true);
        w.Rogz_Click();
        QVERIFY(prompter.requests().isEmpty());
        QCOMPARE(w.Allapot, 0);
        const db::ResultSet rs = test::fo().query("SELECT * FROM Uzkot WHERE UKKOD = 102");
        QCOMPARE(rs.value("UKNEV").toString(), QStringLiteral("Nagy Éva Ágota"));
        QCOMPARE(rs.value("ÜkKódRégi").toString(), QStringLiteral("K1"));
        QCOMPARE(rs.value("UKJutCasco").toDouble(), 4.0);
        QCOMPARE(rs.value("UKJUTTAB").toInt(), 1);
        QCOMPARE(w.lbl(0)->text(), QStringLiteral("Nagy Éva Ágota"));
        // the modify button lays the panel out for the stored system
        w.CmdB_Click(2);
        QVERIFY(lathato(w.ÚjJut));
        QCOMPARE(w.Label9->text(), QStringLiteral("Élet"));
    }

    void failedChangeKeepsTypedValues() {
        agents();
        // The replacement first runs the real procedure and then throws, so the row has already
        // been changed when the error comes. That the old name is read back afterwards shows that
        // the store undoes the whole change. The return after the throw is not reached; it gives
        // the lambda its ResultSet return type.
        db::Procedures::define(QStringLiteral("UkAdatmodositas"), ukAdatmodositasParameterNevek(),
                               [](db::Connection& c, QVariantList& a) {
                                   UkAdatmodositas(c, a);
                                   throw db::DbError(QStringLiteral("hálózati hiba"));
                                   return db::ResultSet();
                               });
        test::ScriptedPrompter prompter;
        UkModosit w;
        keres(w, "Nagy");
        w.CmdB_Click(2);
        w.ÜkNév->setText(QStringLiteral("Más Név"));
        w.Rogz_Click();
        // A failed change puts its own sentence before the error text. A failed new save, in
        // failedNewSaveKeepsTypedValues(), shows the bare error text with a warning icon, so the
        // two messages are not interchangeable.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("A rögzítés nem sikerült!\nhálózati hiba")});
        QCOMPARE(prompter.requests().at(0).title, UkModosit::caption());
        QCOMPARE(test::fo().scalar("SELECT UKNEV FROM Uzkot WHERE UKKOD = 102").toString(),
                 QStringLiteral("Nagy Éva"));
        QCOMPARE(w.Allapot, 1);
        QCOMPARE(w.ÜkNév->text(), QStringLiteral("Más Név"));
    }

    // Another workstation changes the shown agent while the window holds a change of its name: a
    // job's column (the MLM placing) refuses nothing; another field is refused, and Yes reads the
    // agent again with the typed name kept over it; the name itself refused asks, showing both
    // names, and stores the one ticked. Both changes end stored.
    void changedMeanwhile_data() {
        // The column holds a piece of an SQL SET clause that the other workstation runs. An empty
        // phone means that it is not checked, not that it must be empty.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("mine");      // the dialog's choice
        QTest::addColumn<QString>("name");   // stored in the end
        QTest::addColumn<QString>("phone");  // stored in the end
        QTest::newRow("the MLM placing") << "ukmlm = 100" << false << true << "Más Név"
                                         << "";
        QTest::newRow("the phone number") << "UKTELSZAM = '06-1-999'" << true << true << "Más Név"
                                          << "06-1-999";
        QTest::newRow("the name, hers kept") << "UKNEV = 'Nagy Éva Anna'" << true << true << "Más Név"
                                             << "";
        QTest::newRow("the name, the stored kept")
            << "UKNEV = 'Nagy Éva Anna'" << true << false << "Nagy Éva Anna"
            << "";
    }
    void changedMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asked);
        QFETCH(bool, mine);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        agents();
        test::ScriptedPrompter prompter;
        UkModosit w;
        keres(w, "Nagy");
        w.CmdB_Click(2);
        w.ÜkNév->setText(QStringLiteral("Más Név"));
        {
            // A connection of its own plays the other workstation and is closed at the end of the
            // block, before the window stores. The statement also raises the row version, as a
            // store of the program would; the window goes by that version to notice that the row
            // it read is out of date.
            db::Connection masik;
            masik.open(test::fo().connectionText());
            masik.execute(QStringLiteral("UPDATE Uzkot SET %1, %2 WHERE UKKOD = 102")
                              .arg(meanwhile, db::rowVersionBump()));
        }
        QStringList rows;
        test::answerKeptValues(rows, mine);
        const bool nameClash = meanwhile.startsWith(QLatin1String("UKNEV"));
        // An answer is prepared just for the rows that expect a question, and the number of
        // requests is then compared. For the name the dialog row reads typed value first, stored
        // value second: "Más Név / Nagy Éva Anna".
        if (asked) prompter.answer(Answer::Yes);
        w.Rogz_Click();
        QCOMPARE(prompter.requests().size(), asked ? 1 : 0);
        QCOMPARE(rows, nameClash ? QStringList{"Más Név / Nagy Éva Anna"} : QStringList());
        if (asked) {
            QCOMPARE(prompter.lastText(), reloadKeepingEditsQuestion(QStringLiteral("„Más Név” üzletkötő")));
        }
        // read again with hers kept, stored by that store
        QCOMPARE(w.Allapot, 0);
        QCOMPARE(test::fo().scalar("SELECT UKNEV FROM Uzkot WHERE UKKOD = 102").toString(), name);
        if (!phone.isEmpty())
            QCOMPARE(test::fo().scalar("SELECT UKTELSZAM FROM Uzkot WHERE UKKOD = 102").toString(), phone);
        // The change that was not asked about must not be lost silently either: the save of the
        // name has to leave the other workstation's ukmlm value of 100 in the row.
        if (meanwhile.startsWith(QLatin1String("ukmlm")))
            QCOMPARE(test::fo().scalar("SELECT ukmlm FROM Uzkot WHERE UKKOD = 102").toInt(), 100);
    }

    void cancelReloadsAgent() {
        agents();
        UkModosit w;
        keres(w, "Nagy");
        w.CmdB_Click(2);
        w.ÜkNév->setText(QStringLiteral("Elvetett"));
        // Button 0 cancels. The discarded name is replaced by the stored one, so the form goes
        // back to the agent it showed before and is not left empty.
        w.CmdB_Click(0);
        QCOMPARE(w.Allapot, 0);
        QCOMPARE(w.ÜkNév->text(), QStringLiteral("Nagy Éva"));
    }

    void rights_data() {
        QTest::addColumn<QStringList>("jogok");
        QTest::addColumn<bool>("agent");
        QTest::addColumn<bool>("uj");
        QTest::addColumn<bool>("modosit");
        QTest::newRow("all, agent chosen") << kMindenJog << true << true << true;
        QTest::newRow("all, no agent") << kMindenJog << false << true << false;
        QTest::newRow("only modify") << QStringList{"220001"} << true << false << true;
        QTest::newRow("only new") << QStringList{"220003"} << true << true << false;
        QTest::newRow("none") << QStringList{} << true << false << false;
    }
    void rights() {
        QFETCH(QStringList, jogok);
        QFETCH(bool, agent);
        QFETCH(bool, uj);
        QFETCH(bool, modosit);
        // init() has already made a session with both rights. This call replaces it, and its
        // database too, so the agents have to be added after it.
        test::freshAgentSession(jogok);
        agents();
        UkModosit w;
        if (agent) keres(w, "Nagy");
        QCOMPARE(w.CmdB[1]->isEnabled(), uj);
        // Changing needs both the right and a loaded agent, which is why the row without an agent
        // expects false despite both rights. The button is then disabled but still shown, while
        // save and cancel are hidden as long as nothing is edited.
        QCOMPARE(w.CmdB[2]->isEnabled(), modosit);
        QVERIFY(lathato(w.CmdB[2]));
        QVERIFY(w.Rögz->isHidden());
        QVERIFY(w.CmdB[0]->isHidden());
        QVERIFY(w.Kiválasztott->isEnabled());
    }

    void systemFiveLayout() {
        munkamenet().SetErtek25 = 1;
        UkModosit w;
        w.CmdB_Click(1);
        // The order of the options matters, because option 5 sets only part of the panel and
        // inherits the rest. Option 6 brings up the fields that setting 25 allows, option 2 lays
        // out its own, and option 5 must then hide the former, restore the captions and leave the
        // latter.
        w.JTáblaOpciok[6]->setChecked(true);
        QVERIFY(lathato(w.Label33));
        QVERIFY(lathato(w.txtFentJut));
        w.JTáblaOpciok[2]->setChecked(true);
        QCOMPARE(w.Label9->text(), QStringLiteral("Kötési"));
        w.JTáblaOpciok[5]->setChecked(true);
        QCOMPARE(w.Label9->text(), QStringLiteral("Casco:"));
        QCOMPARE(w.Label10->text(), QStringLiteral("Kötelező:"));
        QVERIFY(w.txtFentJut->isHidden());
        QVERIFY(w.Label29->isHidden());
        QVERIFY(w.Label33->isHidden());
        // the commission-free system has no rate fields of its own: what system 2 showed stays
        QVERIFY(lathato(w.CascoJut) && w.ÁltJut->isHidden());
    }

    // System 5 chosen after system 1 keeps the rate fields system 1 left shown (only the row
    // captions come back); a system with rates of its own then lays the panel out again.
    void systemFiveKeepsTheRateFieldsBefore() {
        UkModosit w;
        w.CmdB_Click(1);
        w.JTáblaOpciok[1]->setChecked(true);
        QCOMPARE(w.Label9->text(), QStringLiteral("Élet"));
        w.JTáblaOpciok[5]->setChecked(true);
        // The widget's name is the failure message, so a failed check tells which of the eight
        // went missing.
        for (QWidget* m : std::initializer_list<QWidget*>{w.CascoJut, w.KgfbJut, w.ÚjCasco, w.ÚjKgfb, w.ÚjJut,
                                                          w.Label11, w.Label13, w.Label14})
            QVERIFY2(lathato(m), qPrintable(m->objectName()));
        QVERIFY(w.ÁltJut->isHidden());
        QCOMPARE(w.Label9->text(), QStringLiteral("Casco:"));
        QCOMPARE(w.Label10->text(), QStringLiteral("Kötelező:"));
        QCOMPARE(w.Label13->text(), QStringLiteral("Régi"));
        w.JTáblaOpciok[0]->setChecked(true);
        QVERIFY(lathato(w.ÁltJut));
        QVERIFY(w.CascoJut->isHidden() && w.ÚjJut->isHidden());
    }

    void lifeGroupBox_data() {
        QTest::addColumn<QString>("kulcs");
        QTest::addColumn<int>("rendszer");
        QTest::addColumn<bool>("lathato");
        QTest::newRow("Brisel, system 0") << "brisel" << 0 << true;
        QTest::newRow("Brisel, system 6") << "Brisel" << 6 << false;
        QTest::newRow("other, system 0") << "Lumbrex" << 0 << false;
    }
    void lifeGroupBox() {
        QFETCH(QString, kulcs);
        QFETCH(int, rendszer);
        // This local variable hides the helper function of the same name, so the checks below ask
        // isHidden() directly.
        QFETCH(bool, lathato);
        munkamenet().CegKulcs = kulcs;
        UkModosit w;
        w.CmdB_Click(1);
        w.JTáblaOpciok[rendszer]->setChecked(true);
        // Called directly as well, because a new agent starts with system 0 already checked:
        // setChecked(true) then changes nothing and emits no signal, and the handler would not run
        // for those rows.
        w.JTabla_Click(rendszer);
        QCOMPARE(!w.chkEletCsoport->isHidden(), lathato);
        QCOMPARE(!w.Label22->isHidden(), lathato);
    }

    void valueLabelsWhileViewing_data() {
        QTest::addColumn<int>("rendszer");
        QTest::addColumn<int>("setting25");
        QTest::addColumn<QList<int>>("mutatott");
        // The numbers are the value labels that stay shown, in ascending order because the test
        // collects them that way. Systems 1 and 4 show the labels of system 3 without 17. Label 20
        // is expected only for system 7 with setting 25 on, and system 5 shows none of the seven.
        QTest::newRow("system 3") << 3 << 0 << QList<int>{16, 17, 18, 19, 22, 23};
        QTest::newRow("system 1") << 1 << 1 << QList<int>{16, 18, 19, 22, 23};
        QTest::newRow("system 4") << 4 << 1 << QList<int>{16, 18, 19, 22, 23};
        QTest::newRow("system 0") << 0 << 0 << QList<int>{17};
        QTest::newRow("system 7, setting 25") << 7 << 1 << QList<int>{17, 20};
        QTest::newRow("system 5") << 5 << 1 << QList<int>{};
    }
    void valueLabelsWhileViewing() {
        QFETCH(int, rendszer);
        QFETCH(int, setting25);
        QFETCH(QList<int>, mutatott);
        munkamenet().SetErtek25 = setting25;
        test::addAgent(100, "Teszt", "T1", {}, rendszer);
        UkModosit w;
        keres(w, "Teszt");
        QList<int> kapott;
        for (int n : {16, 17, 18, 19, 20, 22, 23})
            if (!w.lbl(n)->isHidden()) kapott << n;
        QCOMPARE(kapott, mutatott);
        // Starting a change must hide the seven labels whatever the system, since the rate fields
        // take their place.
        w.CmdB_Click(2);
        for (int n : {16, 17, 18, 19, 20, 22, 23}) QVERIFY(w.lbl(n)->isHidden());
    }

    void ratesButton() {
        agents();
        UkModosit w;
        QVERIFY(w.cmbBiztFuggoJutalek->isHidden());
        keres(w, "Nagy");  // system 3
        QVERIFY(w.cmbBiztFuggoJutalek->isHidden());
        keres(w, "Kovács Ö");  // system 4
        QVERIFY(lathato(w.cmbBiztFuggoJutalek));
        int atadott = -1;
        QString cim;
        // The handler receives the dialog the button opens and reads the chosen agent at that
        // moment, so the code has to be set before the dialog opens. The start value -1 makes the
        // comparison fail if no dialog came. A failed QVERIFY in here leaves just the lambda, not
        // the test.
        setModalHandler([&](QDialog& d) {
            atadott = KivalasztottUkKod();
            cim = d.windowTitle();
            QVERIFY(qobject_cast<FrmBiztJutRogz*>(&d));
        });
        w.cmbBiztFuggoJutalek->click();
        QCOMPARE(atadott, 100);
        QCOMPARE(cim, FrmBiztJutRogz::caption());
        w.CmdB_Click(2);
        QVERIFY(w.cmbBiztFuggoJutalek->isHidden());
    }

    void rateFieldFilter() {
        UkModosit w;
        w.CmdB_Click(1);
        w.show();
        w.ÁltJut->setFocus();
        // Typed key by key, as setText() would not pass through the key handling. The comma
        // becomes the decimal point, giving "12.", then "12.5"; the second separator is dropped
        // and the 3 is added: "12.53".
        QTest::keyClicks(w.ÁltJut, "12,5.3");
        QCOMPARE(w.ÁltJut->text(), QStringLiteral("12.53"));
    }

    void townFromPostalCode() {
        test::fo().execute("INSERT INTO \"Irányítószámok\" (IrSzam, Varos) VALUES (9021, 'Győr')");
        UkModosit w;
        w.CmdB_Click(1);
        w.IrSzám->setText(QStringLiteral("9021"));
        // The handler is called directly, so the test needs no real focus change. A code with a
        // known town fills the town field; the second code was not added to the table, and the
        // town typed by hand must survive it.
        w.IrSzam_LostFocus();
        QCOMPARE(w.Város->text(), QStringLiteral("Győr"));
        w.IrSzám->setText(QStringLiteral("1111"));
        w.Város->setText(QStringLiteral("Saját"));
        w.IrSzam_LostFocus();
        QCOMPARE(w.Város->text(), QStringLiteral("Saját"));
    }

    void exitDateCheck() {
        test::ScriptedPrompter prompter;
        UkModosit w;
        w.CmdB_Click(1);
        // A real date is rewritten with two-digit month and day. 30 February has the right form
        // but is no date: it brings one message, and the text stays as typed so that it can be
        // corrected.
        w.Kilépés->setText(QStringLiteral("2021.3.15"));
        w.Kilepes_LostFocus();
        QCOMPARE(w.Kilépés->text(), QStringLiteral("2021.03.15"));
        w.Kilépés->setText(QStringLiteral("2021.02.30"));
        w.Kilepes_LostFocus();
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nem jó dátumot adott meg")});
        QCOMPARE(w.Kilépés->text(), QStringLiteral("2021.02.30"));
    }

    void groupShownAndStored() {
        agents();
        test::fo().execute("INSERT INTO d_csoport (nev, tipus, aktiv) VALUES ('Alfa', 1, 1)");
        test::fo().execute("INSERT INTO d_csoport (nev, tipus, aktiv) VALUES ('Béta', 1, 1)");
        // The database assigns the group's id, so it is read back and not assumed. The agent's
        // ukhiercim holds that id, while the combo and label 32 show the name.
        const int beta = test::fo().scalar("SELECT id FROM d_csoport WHERE nev = 'Béta'").toInt();
        test::fo().execute("UPDATE Uzkot SET ukhiercim = ? WHERE UKKOD = 102", {beta});
        UkModosit w;
        keres(w, "Nagy");
        QCOMPARE(w.cmbBesorol->currentText(), QStringLiteral("Béta"));
        QCOMPARE(w.lbl(32)->text(), QStringLiteral("Béta"));
        w.CmdB_Click(2);
        w.cmbBesorol->setCurrentIndex(0);
        // The label follows the combo at once, before the store. The stored column is therefore
        // compared separately, with the id of the newly chosen group.
        QCOMPARE(w.lbl(32)->text(), QStringLiteral("Alfa"));
        w.Rogz_Click();
        QCOMPARE(test::fo().scalar("SELECT ukhiercim FROM Uzkot WHERE UKKOD = 102").toInt(),
                 test::fo().scalar("SELECT id FROM d_csoport WHERE nev = 'Alfa'").toInt());
    }

    void failedNewSaveKeepsTypedValues() {
        // As with the failing change, the real procedure runs before the throw, so the count of 0
        // below shows that the inserted agent was undone.
        db::Procedures::define(QStringLiteral("UzletkotoRogzites"), uzletkotoRogzitesParameterNevek(),
                               [](db::Connection& c, QVariantList& a) {
                                   UzletkotoRogzites(c, a);
                                   throw db::DbError(QStringLiteral("lemez megtelt"));
                                   return db::ResultSet();
                               });
        test::ScriptedPrompter prompter;
        UkModosit w;
        w.CmdB_Click(1);
        w.ÜkNév->setText(QStringLiteral("Próba Pál"));
        w.ÜkKód->setText(QStringLiteral("P1"));
        w.Rogz_Click();
        // Put back here and not in cleanup(), which restores only the change procedure. It stands
        // before the checks, so a failed one cannot leave the throwing version to later tests, and
        // the second try below needs the real procedure.
        db::Procedures::define(QStringLiteral("UzletkotoRogzites"), uzletkotoRogzitesParameterNevek(),
                               UzletkotoRogzites);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("lemez megtelt")});
        QCOMPARE(prompter.requests().at(0).icon, Icon::Warning);
        QCOMPARE(test::count("Uzkot"), 0);
        QCOMPARE(w.Allapot, 1);
        QVERIFY(w.UjUzletkoto);
        QCOMPARE(w.ÜkNév->text(), QStringLiteral("Próba Pál"));
        // the next try succeeds with the same values
        w.Rogz_Click();
        QCOMPARE(test::count("Uzkot"), 1);
        QCOMPARE(w.Allapot, 0);
    }

    void registeredWindows() {
        for (const char* nev : {"ÜkMódosít", "frmFelüljutalék", "JutKerKtvUj", "frmBiztJutRogz"})
            QVERIFY2(WindowRegistry::has(QString::fromUtf8(nev)), nev);
        QVERIFY(WindowRegistry::isModal(QStringLiteral("frmBiztJutRogz")));
        // create() hands over a plain QWidget, so the cast shows that the registered name leads to
        // the editor itself. The pointer owns the window and deletes it at the end of the test.
        std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("ÜkMódosít")));
        QVERIFY(qobject_cast<UkModosit*>(w.get()));
        QCOMPARE(w->windowTitle(), QStringLiteral("Üzletkötők módosítása"));
    }

    // A new agent stored with the mouse, her name and code typed and every other field left
    // empty: the window shows the agent as stored, its dates and numbers empty (not today's date,
    // not 0), and neither that store nor her next change of the agent stores what she never typed.
    // The postal code left empty is stored as 0, the rates as 0.
    void aStoredAgentShowsWhatWasTyped() {
        agents();
        test::ScriptedPrompter prompter;
        UkModosit w;
        w.show();
        QVERIFY(test::waitActive(&w));
        // Gathers the fields and value labels as "name=text" lines, so that one comparison covers
        // them together and a difference names its field.
        const auto shown = [&] {
            QStringList out;
            for (QLineEdit* e :
                 {w.Belépés, w.ÚjJut, w.IrSzám, w.ÁltJut, w.CascoJut, w.txtSztornotartalekSzaz})
                out << e->objectName() + QStringLiteral("=") + e->text();
            for (int n : {8, 16, 17, 29}) out << QStringLiteral("Lbl(%1)=").arg(n) + w.lbl(n)->text();
            return out;
        };
        const QStringList empty{
            "Belépés=", "ÚjJut=",   "IrSzám=",  "ÁltJut=", "CascoJut=", "txtSztornotartalekSzaz=",
            "Lbl(8)=",  "Lbl(16)=", "Lbl(17)=", "Lbl(29)="};
        const auto stored = [] { return test::fo().query("SELECT * FROM Uzkot WHERE UKKOD = 103"); };
        QTest::mouseClick(w.CmdB[1], Qt::LeftButton);
        test::typeText(w.ÜkNév, QStringLiteral("Új Ember"));
        QTest::mouseClick(w.ÜkKód, Qt::LeftButton);
        test::typeText(w.ÜkKód, QStringLiteral("U1"));
        QTest::mouseClick(w.Rögz, Qt::LeftButton);
        QCOMPARE(w.Allapot, 0);
        QCOMPARE(shown(), empty);
        // the focus went back to the search box, the window's first control
        QCOMPARE(QApplication::focusWidget(), w.Text1);
        // The first pass checks the new agent's store, then makes a change of the phone alone; the
        // second pass repeats the same checks on the result and stops. A value filled in by the
        // form itself would appear in the row at the latest then.
        for (int store = 0; store < 2; ++store) {
            const db::ResultSet rs = stored();
            QCOMPARE(rs.recordCount(), 1);
            QVERIFY2(rs.value("UKBELEP").isNull(), qPrintable(rs.value("UKBELEP").toString()));
            QVERIFY(rs.value("ÚjJutÉrv").isNull());
            // The row holds 0 here while shown() expects the box to be empty, so a stored zero
            // must be displayed as no value. Otherwise the next change would show numbers nobody
            // typed.
            QCOMPARE(rs.value("UKISZAM").toDouble(), 0.0);
            QCOMPARE(rs.value("UKJUTKA4").toDouble(), 0.0);
            if (store == 1) break;
            // her next change, of the phone number only
            QTest::mouseClick(w.CmdB[2], Qt::LeftButton);
            QCOMPARE(shown(), empty);
            QTest::mouseClick(w.Telefon, Qt::LeftButton);
            test::typeText(w.Telefon, QStringLiteral("06-1-555"));
            QTest::mouseClick(w.Rögz, Qt::LeftButton);
            QCOMPARE(w.Allapot, 0);
            QCOMPARE(shown(), empty);
        }
        QCOMPARE(stored().value("UKTELSZAM").toString(), QStringLiteral("06-1-555"));
        QVERIFY(prompter.requests().isEmpty());
    }

    // The agent read again while her change is kept, and her store of what she kept refused again
    // (another workstation stored the agent twice meanwhile) and left as it is: she is still in her
    // change, and the rate panel stays laid out for the agent's commission system, each rate box
    // shown with its caption, none shown that the system does not use.
    void readAgainKeepsTheRatePanel_data() {
        QTest::addColumn<int>("rendszer");
        QTest::newRow("classic") << 0;
        QTest::newRow("broker firm") << 3;
        QTest::newRow("dealer") << 4;
    }
    void readAgainKeepsTheRatePanel() {
        QFETCH(int, rendszer);
        agents();
        test::fo().execute("UPDATE Uzkot SET UKJUTTAB = ? WHERE UKKOD = 102", {rendszer});
        test::ScriptedPrompter prompter;
        UkModosit w;
        w.show();
        keres(w, "Nagy");
        w.CmdB_Click(2);
        // Some widgets appear twice because a rate box has a caption for its row and another for
        // its column: CascoJut belongs to Label9 and Label13. ÚjCasco and ÚjKgfb share Label14.
        const QVector<QPair<QWidget*, QLabel*>> captioned = {
            {w.CascoJut, w.Label9}, {w.KgfbJut, w.Label10}, {w.ÁltJut, w.Label8},  {w.txtFentJut, w.Label29},
            {w.ÚjJut, w.Label11},   {w.ÚjCasco, w.Label14}, {w.ÚjKgfb, w.Label14}, {w.CascoJut, w.Label13}};
        const auto panel = [&] {
            QStringList out;
            for (const auto& [box, label] : captioned)
                out << QStringLiteral("%1 %2, %3 %4")
                           .arg(box->objectName(), lathato(box) ? "shown" : "hidden", label->objectName(),
                                lathato(label) ? "shown" : "hidden");
            return out;
        };
        // Taken after the change button and before the store, so this is the layout that must
        // still stand after the reading again, whichever system the row uses.
        const QStringList laidOut = panel();
        const auto otherStores = [](const QString& name) {
            db::Connection masik;
            masik.open(test::fo().connectionText());
            masik.execute(
                QStringLiteral("UPDATE Uzkot SET UKNEV = ?, %1 WHERE UKKOD = 102").arg(db::rowVersionBump()),
                {name});
        };
        w.ÜkNév->setText(QStringLiteral("Más Név"));
        otherStores(QStringLiteral("Nagy Éva Anna"));
        // Runs in the middle of Rogz_Click(), when the name differs on both sides and the dialog
        // asks. It ticks her value, lets the other workstation store once more so that the version
        // just read is out of date again, and prepares the No for the second question. The
        // reference cast throws if another dialog opens.
        setModalHandler([&](QDialog& d) {
            auto& kept = dynamic_cast<KeptValuesDialog&>(d);
            kept.mineButton(0)->setChecked(true);
            otherStores(QStringLiteral("Nagy Éva Ágota"));  // while she chooses
            prompter.answer(Answer::No);
            kept.accept();
        });
        prompter.answer(Answer::Yes);
        w.Rogz_Click();  // refused, read again with her name kept, refused again: left as it is
        // Two questions: Yes to reading the agent again, then No after the second refusal. The
        // window has to stay in the change with the typed name, not fall back to viewing.
        QCOMPARE(prompter.requests().size(), 2);
        QCOMPARE(w.Allapot, 1);
        QCOMPARE(w.ÜkNév->text(), QStringLiteral("Más Név"));
        QCOMPARE(panel(), laidOut);
        // Checked in one direction: a shown box needs its captions, but a caption without a box is
        // not refused here. The comparison with the first layout covers that case.
        for (const auto& [box, label] : captioned)
            if (lathato(box))
                QVERIFY2(lathato(label), qPrintable(box->objectName() + " without " + label->objectName()));
    }

    // In a scroll area (the main window's frame of a window taller than its working area), a store
    // leaves the window's commands in view: the focus goes back to the search box at the top, not
    // down through the fields the store hides, each scrolled to on the way.
    void aStoreKeepsTheCommandsInView() {
        agents();
        test::ScriptedPrompter prompter;
        QScrollArea area;
        area.setWidgetResizable(true);
        keepFocusInView(&area);
        // Made with new because the scroll area takes ownership of the widget set into it and
        // deletes it. A window on the stack would be destroyed twice.
        auto* w = new UkModosit;
        area.setWidget(w);
        // A third of the height needed forces the area to scroll, so that passing the focus down
        // through the fields would move the buttons out of view.
        area.resize(w->sizeHint().width() + 40, w->sizeHint().height() / 3);
        area.show();
        QVERIFY(test::waitActive(&area));
        keres(*w, "Nagy");
        QTest::mouseClick(w->CmdB[2], Qt::LeftButton);
        QTest::mouseClick(w->ÜkNév, Qt::LeftButton);
        test::typeText(w->ÜkNév, QStringLiteral(" Anna"));
        QTest::mouseClick(w->Rögz, Qt::LeftButton);
        // Lets pending layout and scroll events run before the position is measured.
        QApplication::processEvents();
        QCOMPARE(w->Allapot, 0);
        QCOMPARE(test::fo().scalar("SELECT UKNEV FROM Uzkot WHERE UKKOD = 102").toString(),
                 QStringLiteral("Nagy Éva Anna"));
        // The button's rectangle in the viewport's coordinates. It must lie wholly inside; a
        // partly cut button fails too, and the message then gives the scroll position.
        const QRect modosit(w->CmdB[2]->mapTo(area.viewport(), QPoint()), w->CmdB[2]->size());
        QVERIFY2(area.viewport()->rect().contains(modosit),
                 qPrintable(QStringLiteral("scrolled to %1").arg(area.verticalScrollBar()->value())));
    }

    // Tab goes down the form as the clerk reads it: from the name to the code below it (not to the
    // title beside it), through the address's postal code, town and street to the telephone and
    // its fax; what she types after Tab lands there.
    void tabGoesDownTheForm() {
        UkModosit w;
        w.show();
        QVERIFY(test::waitActive(&w));
        QTest::mouseClick(w.CmdB[1], Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.ÜkNév);
        test::typeText(w.ÜkNév, QStringLiteral("Új Ember"));
        QTest::keyClick(w.ÜkNév, Qt::Key_Tab);
        // Typed into whatever widget has the focus, not into a named one, so the next two checks
        // show where Tab really led: to the code, and not to the title.
        test::typeText(QApplication::focusWidget(), QStringLiteral("U7"));
        QCOMPARE(w.ÜkKód->text(), QStringLiteral("U7"));
        QCOMPARE(w.ÜkTitulus->text(), QString());
        QStringList order;
        for (int i = 0; i < 6; ++i) {
            // The key goes to the current focus widget each time, so the six names are the real
            // chain from the code field on, and a field put in between would shift the rest.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"txtRegSzam", "IrSzám", "Város", "Utca", "Telefon", "txtFax"}));
    }

    void noAgentChosenMessage() {
        test::ScriptedPrompter prompter;
        UkModosit w;
        // Called directly with no agent chosen. The load must answer with a message and return, so
        // a caller does not have to check first whether an agent is selected.
        w.UkAdatokBetoltese();
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nem létező üzletkötő!")});
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestAgentEditor)
#include "tst_agenteditor.moc"
