// The contract window's search row, versions and opening under the offscreen platform, on both
// backends: a key search opens the first hit, a client search lists the client's contracts, a
// hidden contract shows nothing, versions colour what changed, the outside-data panel and the
// agent slots never keep another contract's values, a tariff server that does not answer leaves
// the window usable.
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/openedcontractview.h"
#include "contracts/opening/contractopenwindow.h"
#include "openfixture.h"
#include "replyserver.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {
// Drives the contract window by key presses and list selections, then reads back its controls,
// tabs, editor state and the shared session. A new session and a new window are set up before a
// test runs, and the fixture's contract keys kept in the class tell the tests which contract to
// open. Most tests put one key into the contract picker and select it, which opens the contract at
// once, so the checks can follow on the next line. Rows added or changed by a test must be in the
// database before that selection. The last test replaces the window with plain controls and
// watches the opener's signals.
bool jelolt(QWidget* w) {
    return w->palette().color(QPalette::Base) == OpenedContractView::markedColour();
}
QString controlText(frmSzerzModosito& w, const QString& nev) {
    if (auto* e = w.v<QLineEdit>(nev)) return e->text();
    if (auto* k = w.v<TobboszlopKombo>(nev)) return k->text();
    if (auto* l = qobject_cast<QLabel*>(w.vezerlo(nev))) return l->text();
    return QStringLiteral("<none>");
}
}  // namespace

class TestContractOpenWindow : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here form Qt's global data table, so the test functions below run once for each
    // backend row.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshSettings();
        test::freshDataFolder();
        test::registerContractModules();
    }
    // Session and rights list come before the window is built, so whatever it reads while being
    // constructed or shown is already in place. The rights list has a single row whose JOG column
    // holds 10.
    void init() {
        k_ = test::nyitasMunkamenet();
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))}});
        w_ = std::make_unique<frmSzerzModosito>();
        w_->show();
    }
    // Destroys the window before the next init sets up another session, so no window outlives the
    // data it was opened on.
    void cleanup() { w_.reset(); }

    void keySearchOpensTheFirstHit();
    void agentSetNotShownIsCleared();
    void hiddenContractShowsNothing();
    void clientSearchListsContracts();
    void versionsColourWhatChanged();
    void panelNeverKeepsAnotherOffer();
    void tariffServerSilentLeavesWindowUsable();
    void openerHandsOverTheContractAlone();

  private:
    // Chooses a contract in the contract picker as the search would.
    void valaszt(int kulcs) {
        auto* k = w_->v<TobboszlopKombo>("Keresendő");
        // The key goes into the second column, the one the picker returns as its value; the first
        // column is only the visible text. Replacing the rows drops whatever an earlier call had
        // listed.
        k->setRows({{QString::number(kulcs), kulcs, QString(), QString(), QString()}});
        // Selecting the row is what starts the opening; filling the list alone does not open a
        // contract.
        k->setListIndex(0);
    }
    test::NyitasKulcsok k_;
    std::unique_ptr<frmSzerzModosito> w_;
};

void TestContractOpenWindow::keySearchOpensTheFirstHit() {
    frmSzerzModosito& w = *w_;
    // Starts on another tab, so that index 0 after the search proves the opening itself brought
    // the first tab forward.
    w.SSTab1()->setCurrentIndex(3);
    auto* k = w.v<TobboszlopKombo>("Keresendő");
    k->setText("K-1");
    // Return has to go to the picker's inner line edit, because that is where the typed text is
    // handled.
    QTest::keyClick(k->lineEdit(), Qt::Key_Return);
    QCOMPARE(k->value().toInt(), k_.biztositas);
    QCOMPARE(w.SSTab1()->currentIndex(), 0);
    QCOMPARE(controlText(w, "Kötvényszám"), QString("K-100"));
    QCOMPARE(controlText(w, "Kezdete"), QString("2026.01.15"));
    QCOMPARE(controlText(w, "Text2"), QString("Ács Ádám"));
    QCOMPARE(controlText(w, "Text3"), QString("Bőr Béla"));
    QCOMPARE(controlText(w, "ÜK1"), QString("Kiss Anna"));
    QCOMPARE(controlText(w, "Jut1"), QString("70"));
    QCOMPARE(controlText(w, "JutF1"), QString("60"));
    QCOMPARE(w.v<QComboBox>("BiztositoCB")->currentData().toInt(), 1);
    QCOMPARE(w.v<QComboBox>("ModozatC")->currentData().toInt(), 501);
    QCOMPARE(w.v<QComboBox>("cmbTorlesOka")->currentData().toInt(), 2);
    QCOMPARE(w.cimke("Lbl(12)")->text(), QString("Flottadíj:"));
    QCOMPARE(w.cimke("Lbl(9)")->text(), QString("Rendszám:"));
    QCOMPARE(w.v<TobboszlopKombo>("cmbNyiltkozat")->text(), QString("Nyilatkozott"));
    QCOMPARE(controlText(w, "Label15(2)"), QString("Szerződés státusza:"));
    for (int t : {4, 5, 7}) QVERIFY(w.SSTab1()->isTabEnabled(t));
    // The session's working record set holds the opened contract's single row; a refused contract
    // leaves it with none, as hiddenContractShowsNothing checks.
    QCOMPARE(munkamenet().MunkaRekordhalmaz7.recordCount(), 1);
    // The document name is the key padded with zeros to seven digits: key 12 would give "0000012".
    QCOMPARE(w.findChild<OpenedContractView*>()->documentName(),
             QString("%1").arg(k_.biztositas, 7, 10, QChar('0')));
    // Without stored versions the picker still has one entry, the live contract.
    QCOMPARE(w.v<QComboBox>("CmbPrev")->count(), 1);
    QCOMPARE(w.v<QComboBox>("CmbPrev")->currentText(), QString("(Aktuális)"));
    // a loan contract: its amounts and the 40 terms, the vehicle tabs disabled
    valaszt(k_.hitel);
    QCOMPARE(controlText(w, "Lejár"), QString("150000"));
    QCOMPARE(w.v<QComboBox>("Tartam")->count(), 40);
    QVERIFY(!w.SSTab1()->isTabEnabled(4));
}

// The first contract keeps its agents in the fixed slots, the second in the grid. Going from one
// to the other and back shows that the set not in use is emptied both ways.
void TestContractOpenWindow::agentSetNotShownIsCleared() {
    frmSzerzModosito& w = *w_;
    valaszt(k_.biztositas);
    QCOMPARE(controlText(w, "ÜK1"), QString("Kiss Anna"));
    valaszt(k_.csoportos);
    for (const char* n : {"ÜK1", "ÜK2", "ÜK3", "Jut1", "JutF1"}) QCOMPARE(controlText(w, n), QString());
    // Clearing the text is not enough: the picker's list must be empty too, or the earlier
    // contract's agent could still be chosen.
    QCOMPARE(w.v<TobboszlopKombo>("ÜK1")->listCount(), 0);
    auto* g = w.v<Racs>("grdUzletkotok");
    // Row 0 is the heading, so three rows mean two agents; the single row left at the end of the
    // test is the heading alone.
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->textMatrix(1, 0), QString("Szabó Éva"));
    QCOMPARE(w.cimke("lblJutSzazOssz")->text(), QString("A kiosztásra kerülő jutalék (alap): 100"));
    valaszt(k_.biztositas);
    QCOMPARE(g->rows(), 1);
}

void TestContractOpenWindow::hiddenContractShowsNothing() {
    frmSzerzModosito& w = *w_;
    // From here on the session is limited to the data of agent 11. The first contract is still
    // visible to that agent, the one opened next is not.
    munkamenet().CsakSajatAdat = 11;
    valaszt(k_.biztositas);
    QCOMPARE(controlText(w, "Kötvényszám"), QString("K-100"));
    // Leaves the first tab so that the check below shows a refused opening returns to it as well.
    w.SSTab1()->setCurrentIndex(2);
    valaszt(k_.idegen);
    QCOMPARE(w.SSTab1()->currentIndex(), 0);
    // The refused opening leaves the earlier policy number on screen. What must not appear is the
    // other contract's client name, and the working record set must end up empty.
    QCOMPARE(controlText(w, "Kötvényszám"), QString("K-100"));
    QVERIFY(controlText(w, "Text2") != QString("Cseh Cecília"));
    QCOMPARE(munkamenet().MunkaRekordhalmaz7.recordCount(), 0);
}

void TestContractOpenWindow::clientSearchListsContracts() {
    frmSzerzModosito& w = *w_;
    auto* ker = w.v<QComboBox>("KerAdat");
    QLabel* felirat = nullptr;
    // The caption is found by its text among all the labels. The loop does not stop at a match, so
    // the last label with this text would be used.
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Az ügyfél neve:")) felirat = l;
    QVERIFY(felirat);
    QVERIFY(w.vezerlo("KeresettÜgyfél")->isHidden());
    QVERIFY(felirat->isHidden());
    // Index 4 switches the row to searching by client, which brings up the client picker, the name
    // box and the caption; index 1, chosen at the end, hides the picker again.
    ker->setCurrentIndex(4);
    QVERIFY(!w.vezerlo("KeresettÜgyfél")->isHidden());
    QVERIFY(!w.vezerlo("Text1")->isHidden());
    QVERIFY(!felirat->isHidden());  // the client picker's caption comes with it
    munkamenet().CsakSajatAdat = 11;
    auto* text1 = w.v<QLineEdit>("Text1");
    text1->setText("Ács");
    // Ctrl+Return in the name box starts the client search. The first client found is selected and
    // the full name replaces the typed "Ács".
    QTest::keyClick(text1, Qt::Key_Return, Qt::ControlModifier);
    auto* ugyfel = w.v<TobboszlopKombo>("KeresettÜgyfél");
    QCOMPARE(ugyfel->listIndex(), 0);
    QCOMPARE(text1->text(), ugyfel->text());
    auto* k = w.v<TobboszlopKombo>("Keresendő");
    // client 1 is also the insured of contract "ID-500", which agent 11 may not see
    QCOMPARE(k->listCount(), 1);
    // A client search only lists contracts. Nothing is selected, so the policy number stays empty
    // until a row is picked by hand.
    QCOMPARE(k->listIndex(), -1);
    QCOMPARE(k->list(0, 1).toInt(), k_.biztositas);
    QCOMPARE(controlText(w, "Kötvényszám"), QString());
    k->setListIndex(0);
    QCOMPARE(controlText(w, "Kötvényszám"), QString("K-100"));
    ker->setCurrentIndex(1);
    QVERIFY(w.vezerlo("KeresettÜgyfél")->isHidden());
}

void TestContractOpenWindow::versionsColourWhatChanged() {
    frmSzerzModosito& w = *w_;
    // The versions are stored before the contract is opened, because the picker beside it is
    // filled by the opening. Three versions and the live contract make four entries.
    test::verziok(munkamenet().fo(), k_.biztositas);
    valaszt(k_.biztositas);
    auto* prev = w.v<QComboBox>("CmbPrev");
    QCOMPARE(prev->count(), 4);
    QCOMPARE(prev->itemText(1), QString("1 - 2025-06-01"));
    prev->setCurrentIndex(1);
    // Mode 12 stands for looking at a stored version, and choosing the live contract sets the mode
    // back to 0.
    QCOMPARE(w.allapot.mod(), 12);
    QCOMPARE(controlText(w, "Kötvényszám"), QString("K-099"));
    QVERIFY(jelolt(w.vezerlo("Kötvényszám")));
    QVERIFY(jelolt(w.vezerlo("EDCsekk")));
    QVERIFY(!jelolt(w.vezerlo("Ajánlatszám")));
    QVERIFY(!jelolt(w.vezerlo("Szerződő")));
    // Loading a version must not move the picker that chose it, or the user would lose track of
    // which version is shown.
    QCOMPARE(prev->currentIndex(), 1);
    // the second version is compared with the first
    prev->setCurrentIndex(2);
    QCOMPARE(controlText(w, "Text2"), QString("Cseh Cecília"));
    QVERIFY(jelolt(w.vezerlo("Szerződő")) && jelolt(w.vezerlo("Text2")));
    QVERIFY(jelolt(w.vezerlo("Önrész")));
    // This box was marked for the first version and is plain now, so marks from the version shown
    // before do not stay behind.
    QVERIFY(!jelolt(w.vezerlo("EDCsekk")));
    // the live contract clears every mark
    prev->setCurrentIndex(0);
    QCOMPARE(w.allapot.mod(), 0);
    QCOMPARE(controlText(w, "Kötvényszám"), QString("K-100"));
    for (const MarkedField& m : jeloltMezok()) QVERIFY2(!jelolt(w.vezerlo(m.vezerlo)), qPrintable(m.vezerlo));
}

void TestContractOpenWindow::panelNeverKeepsAnotherOffer() {
    frmSzerzModosito& w = *w_;
    db::Connection& c = munkamenet().fo();
    c.execute("INSERT INTO D_brokka (kajszam, ajanlatazon, jalvsz) VALUES ('55', 'GL-1', 'WF0')");
    // The letters in front choose the outside source and the digits are the key there: 'bk55'
    // finds the D_brokka row with kajszam 55, and 'GW45' further down finds the a_szerzek row with
    // id 45.
    c.execute("UPDATE szerzek SET Tarifaazonosito = 'bk55' WHERE \"Szerződéssorszám\" = ?", {k_.biztositas});
    valaszt(k_.biztositas);
    QCOMPARE(controlText(w, "Label15(2)"), QString("GL-Wimel ID:"));
    QCOMPARE(controlText(w, "Label15(40)"), QString("WF0"));
    c.execute("INSERT INTO a_szerzek (id, ktvszam) VALUES (45, 'R-1')");
    c.execute("UPDATE szerzek SET Tarifaazonosito = 'GW45' WHERE \"Szerződéssorszám\" = ?", {k_.idegen});
    valaszt(k_.idegen);
    // The second contract has its data elsewhere, so the caption goes back to its default and the
    // first offer's "WF0" is gone.
    QCOMPARE(controlText(w, "Label15(2)"), QString("Szerződés státusza:"));
    QCOMPARE(controlText(w, "Label15(40)"), QString());
    QCOMPARE(controlText(w, "Label15(3)"), QString());
    auto* g = w.v<Racs>("grdRegiAdatok");
    QVERIFY(!g->isHidden());
    QCOMPARE(g->rows(), 8);
    QCOMPARE(g->textMatrix(0, 0), QString("Mező neve"));
    valaszt(k_.csoportos);
    QVERIFY(g->isHidden());
}

void TestContractOpenWindow::tariffServerSilentLeavesWindowUsable() {
    frmSzerzModosito& w = *w_;
    test::ReplyServer server;
    test::ScriptedPrompter prompter;
    munkamenet().TarifaOldalUrl = server.url("/tarifa/index.php?");
    // The time limit is lowered before the opening, so that waiting for the silent server ends
    // quickly.
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("0.5"));
    db::Connection& c = munkamenet().fo();
    c.execute(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (91, 'X', 'BETOLT', 'Kelvora Kft.'), "
        "(92, 'X', 'JELSZO', 'titok')");
    c.execute("UPDATE szerzek SET Tarifaazonosito = 'k9123/456' WHERE \"Szerződéssorszám\" = ?",
              {k_.biztositas});
    server.silent();
    // Answers the retry question with No. Exactly two prompts follow, the question and then the
    // failure message; a third would mean the download was tried again.
    prompter.answer(Answer::No);
    valaszt(k_.biztositas);
    QCOMPARE(prompter.requests().size(), 2);
    QVERIFY(prompter.requests()[0].text.endsWith("Megpróbálja újból a letöltést?"));
    QCOMPARE(prompter.lastText(), QString("Az ajánlat adatainak letöltése nem sikerült!"));
    // The contract's own fields are filled although the download failed.
    QCOMPARE(controlText(w, "Kötvényszám"), QString("K-100"));
    QCOMPARE(w.v<TobboszlopKombo>("cmbNyiltkozat")->text(), QString("Nyilatkozott"));
    QCOMPARE(w.allapot.ImportModozatTipus, QString("22"));
    // the window goes on: the next contract opens
    valaszt(k_.csoportos);
    QCOMPARE(controlText(w, "Kötvényszám"), QString("CS-200"));
    // a malformed offer number stops the opening with its message, the number selected
    c.execute("UPDATE szerzek SET Tarifaazonosito = 'k9/456' WHERE \"Szerződéssorszám\" = ?",
              {k_.biztositas});
    valaszt(k_.biztositas);
    QCOMPARE(prompter.lastText(), QString("Hibás nyomtatványszám!"));
    QCOMPARE(w.v<QLineEdit>("txtSorszam")->selectedText(), QString("k9/456"));
}

// The opener needs no contract window: given a search row of plain controls it hands over what it
// read as one value, and nothing for a contract the user may not see.
void TestContractOpenWindow::openerHandsOverTheContractAlone() {
    // The parent widget is declared first and so destroyed last, after the opener and the spies
    // that work with its child controls.
    QWidget ablak;
    ContractSearchRow row;
    row.window = &ablak;
    row.contract = new TobboszlopKombo(&ablak);
    row.contract->setColumnCount(5);
    // Bound column 1 makes the picker return the key from the rows set below, which need five
    // values to match the column count.
    row.contract->setBoundColumn(1);
    row.searchKind = new QComboBox(&ablak);
    row.client = new TobboszlopKombo(&ablak);
    row.clientName = new QLineEdit(&ablak);
    row.versions = new QComboBox(&ablak);
    row.title = frmSzerzModosito::caption();
    EditorState allapot;
    ContractOpener opener(row, allapot, &ablak);
    QSignalSpy elotte(&opener, &ContractOpener::aboutToOpen);
    QSignalSpy nyitott(&opener, &ContractOpener::opened);
    // The opener puts the live entry into the version picker on construction, before a contract is
    // chosen.
    QCOMPARE(row.versions->currentText(), QString("(Aktuális)"));
    auto valaszt = [&](int kulcs) {
        row.contract->setRows({{QString::number(kulcs), kulcs, QString(), QString(), QString()}});
        row.contract->setListIndex(0);
    };
    valaszt(k_.biztositas);
    QCOMPARE(elotte.count(), 1);
    QCOMPARE(nyitott.count(), 1);
    QCOMPARE(nyitott.at(0).at(1).toInt(), k_.biztositas);
    QCOMPARE(nyitott.at(0).at(2).toBool(), false);
    QCOMPARE(opener.megnyitott().rekord.szoveg("Kötvényszám"), QString("K-100"));
    munkamenet().CsakSajatAdat = 11;
    valaszt(k_.idegen);
    // The announcement comes for the refused contract too, while the opened signal stays at one. A
    // listener can therefore clear its display on the first signal, but must not expect the second
    // to follow.
    QCOMPARE(elotte.count(), 2);
    QCOMPARE(nyitott.count(), 1);
    QCOMPARE(munkamenet().MunkaRekordhalmaz7.recordCount(), 0);
}

QTEST_MAIN(TestContractOpenWindow)
#include "tst_contractopenwindow.moc"
