// The contract window's new-contract entry under the offscreen platform, on both backends: the
// defaults of the new-contract command, the policy number following the proposal number, the
// proposal and cheque marks from the stationery stock, the cheque number built by a double-click,
// and the save button: failed checks keep the contract as typed with nothing stored; a contract
// typed in is checked, stored and opened again as typed; a store failing half-way keeps it in the
// editor and stores nothing.
#include "common/rules/session.h"
#include "common/widgets/multicombo.h"
#include "contractfixture.h"
#include "contracts/editor/contracteditor.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {
// The field loses the focus to the field that has it now.
void elhagyja(QWidget* w) {
    // The event goes straight to the field through sendEvent, so its handler has finished by the
    // time this returns. The real keyboard focus doesn't move. A test that cares where the focus
    // ends up has to call setFocus() itself first.
    QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &ev);
}
// Picks by prefix, so "Alfa" finds "Alfa Biztosító". QVERIFY2 returns from this helper only: a
// missing entry marks the test as failed, but the calling test goes on with the old selection.
void valaszt(QComboBox* c, const QString& szoveg) {
    const int i = c->findText(szoveg, Qt::MatchStartsWith);
    QVERIFY2(i >= 0, qPrintable(szoveg));
    c->setCurrentIndex(i);
}
}  // namespace

// Each test gets its own session and its own editor from init(), and most then fill the form
// through begepel(). Questions are caught by a ScriptedPrompter local to the test, so the expected
// texts can be compared in order. Several tests compare contract counts with fixed numbers and
// therefore rely on starting without stored contracts.
class TestNewContractEditor : public QObject {
    Q_OBJECT

  private slots:
    // Rows added in initTestCase_data are global test data: Qt Test runs every test function, with
    // its init() and cleanup(), once for each row.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // The settings path is set before the data folder and the modules are prepared. It points
        // into a temporary folder that is removed together with this object.
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        test::registerContractModules();
    }
    void init() {
        db::Connection& c = test::szerzodesMunkamenet();
        // The list of rights is put on the session before the editor is constructed, so it is
        // already there if the constructor looks at it. It has one column, JOG, with the values
        // held as strings.
        munkamenet().JogLista =
            db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))},
                                                    {QVariant(QStringLiteral("100001"))},
                                                    {QVariant(QStringLiteral("100002"))}});
        // Read from insurer 1 instead of being written out, so the stationery and transfer rows
        // that the tests insert carry the same main insurer as the data.
        fo_ = c.scalar("SELECT \"Főbiztosító\" FROM Biztosit WHERE BiztKod = 1").toString();
        w_ = std::make_unique<frmSzerzModosito>();
        // Shown because setFocus() on a hidden widget takes effect only once it becomes visible,
        // and the cheque test checks where the focus is.
        w_->show();
    }
    // Destroys the editor before the next init() sets up another session. The test's local
    // prompter is already gone at this point.
    void cleanup() { w_.reset(); }

    void newContractStartsFromItsDefaults();
    void policyNumberFollowsTheProposal();
    void stationeryMarks();
    void chequeByDoubleClickAndItsCheckDigit();
    void failedChecksKeepTheContract();
    void passingChecksStoreAndLeave();
    void failingStoreKeepsTheContractAndStoresNothing();
    void noToTheLivePlateLeavesWithoutStoring();

  private:
    // A new casco contract of client 1 with agent 11 that passes every check.
    void begepel() {
        frmSzerzModosito& w = *w_;
        // Has to come first: the command resets fields to their defaults and would wipe what is
        // typed before it. It also turns on new-contract mode, without which the policy number
        // doesn't follow the proposal number.
        w.Cmm_Click(0);
        valaszt(w.v<QComboBox>("BiztositoCB"), "Alfa");
        valaszt(w.v<QComboBox>("ModozatC"), "Casco");
        w.v<QLineEdit>("Kezdete")->setText("2026.12.01");
        auto* szerzodo = w.v<TobboszlopKombo>("Szerződő");
        // The key sits in the fourth column here: the 1 is what ends up in SZERZODO. The row is
        // supplied by hand, so no client search is needed.
        szerzodo->setRows({{QStringLiteral("Ács Ádám"), QString(), QString(), 1, 0, QString(), QString()}});
        szerzodo->setListIndex(0);
        auto* uk1 = w.v<TobboszlopKombo>("ÜK1");
        // The agent's key is the third column: value() gives 11, and 11 is stored in UZKOTO1.
        uk1->setRows({{QStringLiteral("Kiss Anna"), QStringLiteral("K1"), 11}});
        uk1->setListIndex(0);
        w.v<QLineEdit>("Jut1")->setText("100");
        // the client's second agent comes with its share: the first takes the whole commission
        w.v<QLineEdit>("Jut2")->setText("0");
        // Also fills Kötvényszám, because new-contract mode is on and the mode is already chosen.
        // With no prefix or suffix the policy number becomes "4321" too, and the tests look the
        // contract up by it.
        w.v<QLineEdit>("Ajánlatszám")->setText("4321");
        w.v<QLineEdit>("ÉvesDíj")->setText("1 234,50");
        w.v<QLineEdit>("Rendszám")->setText("NEW001");
    }
    // Counts all stored contracts. Tests compare the value before and after a save to prove that
    // nothing, or exactly one row, was added.
    int szerzodesek() { return munkamenet().fo().scalar("SELECT COUNT(*) FROM szerzek").toInt(); }

    QTemporaryDir settings_;
    std::unique_ptr<frmSzerzModosito> w_;
    QString fo_;
};

void TestNewContractEditor::newContractStartsFromItsDefaults() {
    test::ScriptedPrompter p;
    frmSzerzModosito& w = *w_;
    // what the previous contract left in the fields
    for (auto [mezo, ertek] : {std::pair{"JutF1", "40"},
                               {"JutF2", "30"},
                               {"Jut2", "20"},
                               {"Kezdete", "2020.01.01"},
                               {"txtSorszam", "la12345"}})
        w.v<QLineEdit>(mezo)->setText(ertek);
    w.v<QCheckBox>("SajátDíj")->setChecked(true);
    w.v<QLineEdit>("DíjszKezd")->setText("2020.02.01");
    w.v<QComboBox>("cmbFizMod")->setCurrentIndex(2);
    w.v<QComboBox>("cmbFizUtem")->setCurrentIndex(3);
    // From here the test separates two groups: fields the command must reset and fields it must
    // leave alone. A field moved from one group to the other in the editor shows up below.
    w.Cmm_Click(0);
    QCOMPARE(w.v<QLineEdit>("Jut1")->text(), QString("100"));
    QCOMPARE(w.v<QLineEdit>("Jut2")->text(), QString());
    QCOMPARE(w.v<QLineEdit>("Kezdete")->text(), QString());
    QVERIFY(!w.v<QCheckBox>("SajátDíj")->isChecked());
    QCOMPARE(w.v<QLineEdit>("DíjszKezd")->text(), QString());
    QCOMPARE(w.v<QComboBox>("cmbFizMod")->currentText(), QString("Csekk"));
    QCOMPARE(w.v<QComboBox>("cmbFizUtem")->currentText(), QString("Negyedéves"));
    QVERIFY(w.v<TobboszlopKombo>("ÜK1")->value().isNull());
    // the maintenance shares and the offer number stay
    QCOMPARE(w.v<QLineEdit>("JutF1")->text(), QString("40"));
    QCOMPARE(w.v<QLineEdit>("JutF2")->text(), QString("30"));
    QCOMPARE(w.v<QLineEdit>("txtSorszam")->text(), QString("la12345"));
    // the first insurer of the list is chosen
    QCOMPARE(w.v<QComboBox>("BiztositoCB")->currentIndex(), 0);
    QCOMPARE(w.v<QComboBox>("BiztositoCB")->currentText(), QString("Alfa Biztosító"));
    QVERIFY(w.v<QComboBox>("ModozatC")->count() > 0);
    QCOMPARE(p.texts(), QStringList());
}

void TestNewContractEditor::policyNumberFollowsTheProposal() {
    test::ScriptedPrompter p;
    frmSzerzModosito& w = *w_;
    // Gives the mode a prefix and a suffix before it is chosen, so proposal number 1 must become
    // "K-1/A".
    munkamenet().fo().execute(
        "UPDATE Modozat SET MODktvszelotag = 'K-', MODktvszutotag = '/A' WHERE ModKod = 501");
    auto* ajanlat = w.v<QLineEdit>("Ajánlatszám");
    auto* kotveny = w.v<QLineEdit>("Kötvényszám");
    // outside new-contract mode nothing follows
    QTest::keyClicks(ajanlat, "9");
    QCOMPARE(kotveny->text(), QString());
    w.Cmm_Click(0);
    // without a mode the policy number repeats the proposal number
    w.v<QComboBox>("ModozatC")->setCurrentIndex(-1);
    // The "9" typed before the command must be gone by now, otherwise the policy number would read
    // "977".
    QTest::keyClicks(ajanlat, "77");
    QCOMPARE(kotveny->text(), QString("77"));
    ajanlat->clear();
    valaszt(w.v<QComboBox>("ModozatC"), "Casco");
    QTest::keyClicks(ajanlat, "1");
    QCOMPARE(kotveny->text(), QString("K-1/A"));
    QTest::keyClicks(ajanlat, "2345");
    QCOMPARE(kotveny->text(), QString("K-12345/A"));
    // a number typed by hand is overwritten by the next change
    kotveny->setText("kézzel");
    // The hand-typed text isn't extended but replaced: the number is built anew from the whole
    // proposal number, 123456, with prefix and suffix.
    QTest::keyClicks(ajanlat, "6");
    QCOMPARE(kotveny->text(), QString("K-123456/A"));
    QCOMPARE(p.texts(), QStringList());
}

void TestNewContractEditor::stationeryMarks() {
    test::ScriptedPrompter p;
    frmSzerzModosito& w = *w_;
    db::Connection& c = munkamenet().fo();
    // RETURNING hands back the generated key of the stationery type, which both stock rows below
    // use as their NyModozat.
    const int tip = c.query(
                         "INSERT INTO \"Nyomtatványtipusok\" (AjBiztosit, AjTipus, AjNeve) VALUES (?, 22, "
                         "'Casco') RETURNING \"AjKód\"",
                         {fo_})
                        .at(0, 0)
                        .toInt();
    // Two numbers in different states: 1001 in state 2 is expected in green, 1002 in state 1 in
    // red.
    c.execute(
        "INSERT INTO \"Nyomtatványok\" (\"NySzáma\", NyModozat, \"NyÁllapot\") VALUES (1001, ?, 2), (1002, "
        "?, 1)",
        {tip, tip});
    w.Cmm_Click(0);
    valaszt(w.v<QComboBox>("BiztositoCB"), "Alfa");
    valaszt(w.v<QComboBox>("ModozatC"), "Casco");
    auto* ajanlat = w.v<QLineEdit>("Ajánlatszám");
    // Sets the number and then reports the loss of focus, which is when the mark is checked.
    const auto elhagy = [&](const QString& szam) {
        ajanlat->setText(szam);
        elhagyja(ajanlat);
    };
    elhagy("1001");
    QVERIFY(ajanlat->font().bold());
    QCOMPARE(ajanlat->palette().color(QPalette::Text), QColor(0, 255, 0));
    elhagy("1002");
    QCOMPARE(ajanlat->palette().color(QPalette::Text), QColor(255, 0, 0));
    // Must follow a marked number: the red left by 1002 proves that a non-numeric text leaves the
    // mark as it was, rather than clearing it.
    elhagy("A-1");  // not a number: unchanged
    QCOMPARE(ajanlat->palette().color(QPalette::Text), QColor(255, 0, 0));
    // A number that isn't in the stock goes back to plain black, so the mark of an earlier number
    // doesn't stick.
    elhagy("1003");
    QVERIFY(!ajanlat->font().bold());
    QCOMPARE(ajanlat->palette().color(QPalette::Text), QColor(0, 0, 0));
    QCOMPARE(p.texts(), QStringList());
}

void TestNewContractEditor::chequeByDoubleClickAndItsCheckDigit() {
    test::ScriptedPrompter p;
    frmSzerzModosito& w = *w_;
    db::Connection& c = munkamenet().fo();
    c.execute(
        "INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES (91, 'KBE', 'KBE "
        "Zrt.', 0)");
    c.execute("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (4, 'KBE Biztosító', 'KBE')");
    c.execute(
        "INSERT INTO \"Nyomtatványok\" (\"NySzáma\", NyBiztosit, NyModozat, \"NyÁllapot\") VALUES "
        "(12344, 'KBE', -3, 2)");
    // Switches the check digit test on. The last part of this test sets it back to 0 to see the
    // stock mark alone.
    munkamenet().SetErtek22 = 1;
    // The editor was built in init(), before the KBE insurer was inserted, so its list must be
    // loaded again or valaszt() wouldn't find it.
    w.BiztositoListaTolt();
    w.Cmm_Click(0);
    valaszt(w.v<QComboBox>("BiztositoCB"), "KBE");
    w.v<QLineEdit>("Ajánlatszám")->setText("1234");
    auto* csekk = w.v<QLineEdit>("EDCsekk");
    // The cheque field is still empty and the proposal number is 1234, which appears inside the
    // number built: 11303001234009.
    QTest::mouseDClick(csekk, Qt::LeftButton);
    QCOMPARE(csekk->text(), QString("11303001234009"));
    // a field that holds a number is not rebuilt
    csekk->setText("123");
    QTest::mouseDClick(csekk, Qt::LeftButton);
    QCOMPARE(csekk->text(), QString("123"));
    // leaving: a wrong check digit asks, No sends the user back, nothing is marked
    auto* ajanlat = w.v<QLineEdit>("Ajánlatszám");
    const auto elhagy = [&](const QString& szam) {
        csekk->setText(szam);
        // The focus is moved to the proposal field first. If the handler sends the user back,
        // focusWidget() changes to the cheque field; if it accepts the number, the focus stays on
        // the proposal field.
        ajanlat->setFocus();
        elhagyja(csekk);
    };
    // Queued before leaving, because the question is asked while the event is being handled. The
    // number differs from the one built above only in its last digit, 8 instead of 9.
    p.answer(Answer::No);
    elhagy("11303001234008");
    QCOMPARE(p.lastText(), QString("Nem megfelelő csekksorszám ellenörzőszáma! Mégis rögzíted?"));
    QCOMPARE(w.focusWidget(), csekk);
    QVERIFY(csekk->toolTip().isEmpty());
    // letters are answered with a question, never a failure
    p.clear();
    p.answer(Answer::Yes);
    elhagy("1130300A234009");
    QCOMPARE(p.texts(), QStringList{"Nem megfelelő karakterből áll a csekksorszám! Mégis rögzíted?"});
    QCOMPARE(w.focusWidget(), ajanlat);
    // a right one is marked by the stock
    p.clear();
    // Passes the check digit test without a question and is in the stock in state 2, so it turns
    // green and its tooltip names the state.
    elhagy("12344");
    QCOMPARE(p.texts(), QStringList());
    QCOMPARE(csekk->palette().color(QPalette::Text), QColor(0, 255, 0));
    QCOMPARE(csekk->toolTip(), QString("Az elsődíjas csekk állapota 2"));
    // without the check digit test a cheque not in the stock is red
    munkamenet().SetErtek22 = 0;
    // Unlike a proposal number, which turns plain black when it isn't in the stock, an unknown
    // cheque number turns red and gets a tooltip.
    elhagy("999");
    QCOMPARE(p.texts(), QStringList());
    QCOMPARE(csekk->palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(csekk->toolTip(), QString("Ez az elsődíjas csekk nem szerepel a nyilvántartásban!"));
}

void TestNewContractEditor::failedChecksKeepTheContract() {
    test::ScriptedPrompter p;
    frmSzerzModosito& w = *w_;
    begepel();
    // Two faults at once, a malformed form number and an empty annual fee. Both messages are
    // expected from one press, so these checks don't stop at the first failure.
    w.v<QLineEdit>("txtSorszam")->setText("k9a/12345678");
    w.v<QLineEdit>("ÉvesDíj")->clear();
    const int elotte = szerzodesek();
    w.Rögzítés_Click();
    QCOMPARE(p.texts(), (QStringList{"Az éves díj mező kitöltése kötelező!", "Hibás nyomtatványszám!"}));
    QCOMPARE(szerzodesek(), elotte);
    // the editor keeps everything as typed
    QVERIFY(w.allapot.UjSzerzodes);
    QCOMPARE(w.allapot.mod(), 1);
    QVERIFY(!w.allapot.MentesMegszakitva);
    QCOMPARE(w.v<QLineEdit>("txtSorszam")->text(), QString("k9a/12345678"));
    // The faulty field is left with its whole text selected, ready to be typed over.
    QCOMPARE(w.v<QLineEdit>("txtSorszam")->selectedText(), QString("k9a/12345678"));
    QCOMPARE(w.v<QLineEdit>("Kötvényszám")->text(), QString("4321"));
    // a missing start date is the only message
    p.clear();
    // The fee is still empty and the form number still wrong, yet only the start date is reported:
    // that check comes before the others and ends the run.
    w.v<QLineEdit>("Kezdete")->clear();
    w.Rögzítés_Click();
    QCOMPARE(p.texts(), QStringList{"A szerződés kezdete mező kitöltése kötelező!"});
    QCOMPARE(w.allapot.mod(), 1);
}

void TestNewContractEditor::passingChecksStoreAndLeave() {
    test::ScriptedPrompter p;
    p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
    frmSzerzModosito& w = *w_;
    db::Connection& c = munkamenet().fo();
    // A pending transfer, state 1, for policy number 4321, the number begepel() produces.
    // Answering Yes to its question must move it to state 2.
    c.execute(
        "INSERT INTO \"Örökítések\" (ktvszam, UgKod, \"FőModKód\", \"Állapot\", \"Főbiztosító\") "
        "VALUES ('4321', 1, 22, 1, ?)",
        {fo_});
    // With this set, saving asks about a commission-free contract. The live plate test leaves it
    // alone and gets no such question.
    w_->allapot.JutalekmentesNapok = 5;
    begepel();
    w.v<QLineEdit>("txtSorszam")->setText("la12345");
    w.v<QLineEdit>("Lejár")->setText("2027.11.30");
    QVERIFY(w.vezerlo("Rögzítés")->isEnabled());
    p.answer(Answer::Yes);  // commission-free
    p.answer(Answer::Yes);  // the policy's pending transfer
    w.Rögzítés_Click();
    QCOMPARE(p.texts(),
             (QStringList{"Jutalékmentesen akarja rögzíteni a szerződést?",
                          "Ez a kötvényszám szerepel az örökítendő szerződések listáján. Átállítható "
                          "örökítettre?"}));
    // Reads the row back by policy number to check the conversions as well: typed text must arrive
    // as a number, a date or the key of the chosen row.
    const db::ResultSet rs = c.query(
        "SELECT \"Szerződéssorszám\", jutment, EDIJ, SZERZODO, UZKOTO1, AJSZAM, KEZDET, Tarifaazonosito FROM "
        "szerzek WHERE KTVSZAM = '4321'");
    QCOMPARE(rs.recordCount(), 1);
    const int kulcs = rs.at(0, 0).toInt();
    QCOMPARE(rs.at(0, 1).toInt(), 1);
    QCOMPARE(rs.at(0, 2).toDouble(), 1234.5);  // "1 234,50"
    QCOMPARE(rs.at(0, 3).toInt(), 1);
    QCOMPARE(rs.at(0, 4).toInt(), 11);
    QCOMPARE(rs.at(0, 5).toString(), QString("4321"));
    QCOMPARE(rs.at(0, 6).toDate(), QDate(2026, 12, 1));
    QCOMPARE(rs.at(0, 7).toString(), QString("la12345"));
    QCOMPARE(c.scalar("SELECT \"Állapot\" FROM \"Örökítések\"").toInt(), 2);
    // the editor leaves the contract, empties the offer number and finds the new contract
    QVERIFY(!w.allapot.UjSzerzodes);
    QCOMPARE(w.allapot.mod(), 0);
    QCOMPARE(w.v<QComboBox>("KerAdat")->currentIndex(), 6);
    // opened again it shows the contract as typed
    QCOMPARE(w.allapot.szerzodesKulcs.toInt(), kulcs);
    QCOMPARE(w.v<QLineEdit>("Kötvényszám")->text(), QString("4321"));
    QCOMPARE(w.v<QLineEdit>("txtSorszam")->text(), QString("la12345"));  // the offer it came from
    QCOMPARE(w.v<QLineEdit>("Kezdete")->text(), QString("2026.12.01"));
    QCOMPARE(w.v<QLineEdit>("Lejár")->text(), QString("2027.11.30"));
    QCOMPARE(w.v<TobboszlopKombo>("ÜK1")->value().toInt(), 11);
    QVERIFY(w.v<QCheckBox>("ChkJutment")->isChecked());
    QString dij = w.v<QLineEdit>("ÉvesDíj")->text();
    // Keeps the digits only, so separators don't matter. "1 234,50" becomes "123450", and
    // comparing just the start allows for a shown or missing final zero.
    dij.remove(QRegularExpression("[^0-9]"));
    QVERIFY2(dij.startsWith("12345"), qPrintable(w.v<QLineEdit>("ÉvesDíj")->text()));
    // changed and stored again, with its archived version
    p.clear();
    // Opens the stored contract for changing. mod() is 1 as for a new contract, so UjSzerzodes is
    // what tells the two cases apart.
    w.Cmm_Click(1);
    QCOMPARE(w.allapot.mod(), 1);
    QVERIFY(!w.allapot.UjSzerzodes);
    auto* eves = w.v<QLineEdit>("ÉvesDíj");
    eves->setText("2000,5");
    w.v<QLineEdit>("TxtModDat")->setText("2026.12.17");
    w.Rögzítés_Click();
    QCOMPARE(p.texts().join("|"), QString());
    QCOMPARE(w.allapot.mod(), 0);
    // The live row carries the new fee, 2000.5, while the archive keeps the one before the change,
    // 1234.5.
    QCOMPARE(c.scalar("SELECT EDIJ FROM szerzek WHERE \"Szerződéssorszám\" = ?", {kulcs}).toDouble(), 2000.5);
    QCOMPARE(c.scalar("SELECT EDIJ FROM d_szerzek_archiv WHERE \"Szerződéssorszám\" = ?", {kulcs}).toDouble(),
             1234.5);
    // the same policy number again is refused
    p.clear();
    // Types the same contract again, so policy number, proposal number and plate all collide. The
    // questions are answered Yes by answerAlways, but the policy number message is a refusal and
    // still blocks the store.
    begepel();
    w.Rögzítés_Click();
    QCOMPARE(p.texts(),
             (QStringList{"Jutalékmentesen akarja rögzíteni a szerződést?",
                          "A kötvényszám már szerepel az adatbázisban!!!",
                          "Az ajánlatszám már szerepel az adatbázisban! Rögzítsük ennek ellenére?",
                          "A rögzíteni kívánt rendszámon már van élő szerződés rögzítve!\n(kötvényszám(ok)"
                          "4321())\nEnnek ellenére rögzítsem a szerződést?"}));
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM szerzek").toInt(), 1);
    QVERIFY(w.allapot.UjSzerzodes);
}

void TestNewContractEditor::failingStoreKeepsTheContractAndStoresNothing() {
    test::ScriptedPrompter p;
    frmSzerzModosito& w = *w_;
    db::Connection& c = munkamenet().fo();
    c.execute(
        "INSERT INTO \"Örökítések\" (ktvszam, UgKod, \"FőModKód\", \"Állapot\", \"Főbiztosító\") "
        "VALUES ('4321', 1, 22, 1, ?)",
        {fo_});
    begepel();
    // the store fails half-way, after the contract row is written
    int hivasok = 0;
    // Declared before the assignment because the lambda captures it by reference. It is filled by
    // the time the save calls the replacement.
    db::ProcedureBody eredeti;
    eredeti = db::Procedures::replaceBody("SzerződésRögzítés", [&](db::Connection& conn, QVariantList& a) {
        ++hivasok;
        // The real body runs first, so a contract row has been written when the exception comes.
        // An unchanged count afterwards therefore proves that the write was undone. The return
        // after the throw is never reached; it gives the lambda its return type.
        eredeti(conn, a);
        throw db::DbError(QStringLiteral("a store that fails half-way"));
        return db::ResultSet();
    });
    p.answer(Answer::Yes);
    const int elotte = szerzodesek();
    w.Rögzítés_Click();
    // Put back before the first check: a failing QCOMPARE leaves the test at once, and the
    // replacement refers to local variables that would no longer exist.
    db::Procedures::replaceBody("SzerződésRögzítés", eredeti);
    QCOMPARE(hivasok, 1);
    QVERIFY(p.lastText().startsWith("Hiba történt a szerződés rögzítésekor."));
    QCOMPARE(szerzodesek(), elotte);
    // The transfer was answered Yes, but its change must be undone together with the contract, so
    // it is still in state 1.
    QCOMPARE(c.scalar("SELECT \"Állapot\" FROM \"Örökítések\"").toInt(), 1);
    QVERIFY(w.allapot.UjSzerzodes);
    QCOMPARE(w.allapot.mod(), 1);
    QCOMPARE(w.v<QLineEdit>("Kötvényszám")->text(), QString("4321"));
    // pressed again it is stored
    p.clear();
    p.answer(Answer::Yes);
    // Nothing is typed again: the form kept after the failure must be complete enough to store,
    // and the question about the transfer comes up once more.
    w.Rögzítés_Click();
    QCOMPARE(szerzodesek(), elotte + 1);
    QVERIFY(!w.allapot.UjSzerzodes);
}

void TestNewContractEditor::noToTheLivePlateLeavesWithoutStoring() {
    test::ScriptedPrompter p;
    frmSzerzModosito& w = *w_;
    db::Connection& c = munkamenet().fo();
    const int k = test::taroltSzerzodes(c, "K-100");
    // Gives the stored contract the plate that is typed below. Its policy number, K-100, differs
    // from 4321, so the plate is the only collision and just one question is expected.
    c.execute("UPDATE szerzek SET RENDSZAM = 'ABC123' WHERE \"Szerződéssorszám\" = ?", {k});
    begepel();
    w.v<QLineEdit>("Rendszám")->setText("ABC123");
    w.v<QLineEdit>("txtSorszam")->setText("la12345");
    p.answer(Answer::No);
    w.Rögzítés_Click();
    QCOMPARE(p.texts().size(), 1);
    QVERIFY(p.lastText().startsWith("A rögzíteni kívánt rendszámon már van élő szerződés rögzítve!"));
    QCOMPARE(szerzodesek(), 1);
    // No to this question counts as giving up the entry: new-contract mode ends and the offer
    // number is emptied, whereas after a failed check the form stays open as typed.
    QVERIFY(!w.allapot.UjSzerzodes);
    QCOMPARE(w.allapot.mod(), 0);
    QCOMPARE(w.v<QLineEdit>("txtSorszam")->text(), QString());
}

// Supplies main() with a QApplication and runs the private slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestNewContractEditor)
#include "tst_newcontracteditor.moc"
