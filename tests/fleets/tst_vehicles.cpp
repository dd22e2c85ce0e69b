// The vehicle master under offscreen, on both backends: the plate search by prefix, a new vehicle
// (plate in upper case, -1 without operator, the database's id), a change with the duplicate-plate
// question, "Mégsem", and bad input refused with nothing stored.
#include "common/rules/changedrecord.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "fieldtablecheck.h"
#include "fleets/vehicles.h"
#include "fleets/vehiclewindow.h"
#include "fleets/windowfields.h"
#include "fleetsfixture.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tst_vehicles {

using namespace kelvora;
using namespace kelvora::fleets;

namespace {
// The key is decoded as UTF-8 because the field names carry accented letters. The tests use the
// result directly, so the key must be that of a line edit in the window.
QLineEdit* mezo(FrmGepj& w, const char* nev) {
    return w.mezok().as<QLineEdit>(QString::fromUtf8(nev));
}
TobboszlopKombo* rendszamok(FrmGepj& w) {
    return w.mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxRendszám"));
}
// Builds the control's key from the button's index, the same index CmdB_Click takes, so enabled(w,
// 1) tells of the button that w.CmdB_Click(1) acts for.
bool enabled(FrmGepj& w, int gomb) {
    return w.mezok().control(fieldKey("CmdB", gomb))->isEnabled();
}
// Puts the whole text in at once, then sends Return to the combo's inner line edit. The tests read
// the list right after this call, so the search has to be finished within the key event.
void keres(FrmGepj& w, const QString& szoveg) {
    rendszamok(w)->setText(szoveg);
    QTest::keyClick(rendszamok(w)->lineEdit(), Qt::Key_Return);
}
}  // namespace

class TestVehicles : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are global data: Qt Test runs every test function once for each of them, and
    // a function with rows of its own once for each pair.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerFleetModules();
    }
    // Runs before each test function and each data row. The tests count on starting with three
    // vehicles, of which 2 is ABD456 and 3 is XYZ789.
    void init() { test::fleetSession(); }

    void fieldTableAndLayout() {
        // The check helpers return the problems they find as a list, so comparing with an empty
        // list makes a failure print the problems themselves.
        QCOMPARE(test::fieldTableCheck(vehicleWindowFields()), QStringList());
        FrmGepj w;
        QCOMPARE(test::windowFieldProblems(&w, w.mezok()), QStringList());
        QCOMPARE(test::clippedTextsWhenShown(&w), QStringList());
        QCOMPARE(w.windowTitle(), QStringLiteral("Gépjármű törzs"));
        // no vehicle: numbers "0", only Új, OK, Mégsem
        QCOMPARE(mezo(w, "TxtÉrték")->text(), QStringLiteral("0"));
        QCOMPARE(mezo(w, "TxtTBír")->text(), QStringLiteral("0"));
        QVERIFY(!enabled(w, 1) && !enabled(w, 2));
        QVERIFY(enabled(w, 0) && enabled(w, 3) && enabled(w, 4));
        QVERIFY(!mezo(w, "TxtRendszám")->isEnabled());
    }

    void searchByPrefix() {
        db::Connection& c = munkamenet().fo();
        // The id returned for contract FL-1 goes into the link row below, which ties the contract
        // to vehicle 2 and so gives the grid its one line.
        const int k = test::addContract(c, "FL-1", 1, 1);
        c.execute("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, kezdet) VALUES (1, ?, 2, ?)",
                  {k, QDate(2020, 3, 1)});
        // Vehicle 2 is updated before the window searches, so the values expected after its plate
        // is picked are ones read from the database.
        c.execute("UPDATE d_gepj SET uzembentarto = 2, ertek = 1500000.5, ccm = 1998 WHERE id = 2");
        FrmGepj w;
        keres(w, "ab");
        // Lower-case "ab" finds ABC123 and ABD456 but not XYZ789: the prefix search ignores case.
        // The first match is loaded into the fields without a further choice.
        QCOMPARE(rendszamok(w)->listCount(), 2);
        QCOMPARE(mezo(w, "TxtRendszám")->text(), QStringLiteral("ABC123"));
        QCOMPARE(rendszamok(w)->selLength(), 2);  // the typed part stays selected
        // The list index starts at 0, so 1 is the second match; setting it loads that vehicle into
        // the fields and the grid.
        rendszamok(w)->setListIndex(1);
        QCOMPARE(mezo(w, "TxtRendszám")->text(), QStringLiteral("ABD456"));
        QCOMPARE(mezo(w, "TxtÉrték")->text(), QStringLiteral("1500000.5"));
        QCOMPARE(w.mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxÜT"))->text(),
                 QStringLiteral("Bőr Béla"));
        auto* lista = w.mezok().as<Racs>(QStringLiteral("FGData"));
        // The heading counts as a row: one contract gives 2 rows and its cells are in row 1. After
        // a search without a match 1 row is left.
        QCOMPARE(lista->rows(), 2);
        QCOMPARE(lista->textMatrix(1, 0), QStringLiteral("FL-1"));
        QCOMPARE(lista->textMatrix(1, 1), QStringLiteral("2020.03.01"));
        QVERIFY(enabled(w, 1) && enabled(w, 2));
        // an empty text lists every vehicle; no match empties the window
        keres(w, QString());
        QCOMPARE(rendszamok(w)->listCount(), 3);
        keres(w, "Q");
        QCOMPARE(rendszamok(w)->listCount(), 0);
        QCOMPARE(mezo(w, "TxtRendszám")->text(), QString());
        QCOMPARE(mezo(w, "TxtCcm")->text(), QStringLiteral("0"));
        QCOMPARE(lista->rows(), 1);
        QVERIFY(!enabled(w, 1) && !enabled(w, 2));
    }

    void newVehicle() {
        db::Connection& c = munkamenet().fo();
        // Declared before the window, so it is destroyed after it and outlives whatever the window
        // may still ask.
        test::ScriptedPrompter p;
        FrmGepj w;
        w.CmdB_Click(0);
        // State 1 stands for a new vehicle and for a change alike; 0 is browsing.
        QCOMPARE(w.SzerkesztesiAllapot, 1);
        // Sent as single key presses, so the text passes through the field's own input handling:
        // the plate is in capitals before anything is stored.
        QTest::keyClicks(mezo(w, "TxtRendszám"), "abc 999");
        QCOMPARE(mezo(w, "TxtRendszám")->text(), QStringLiteral("ABC 999"));
        QTest::keyClicks(mezo(w, "TxtAlvázszám"), "wvw9");
        QCOMPARE(mezo(w, "TxtAlvázszám")->text(), QStringLiteral("WVW9"));
        // A decimal comma is accepted here and the number 2500000.5 is stored. The emptied TxtCcm
        // is stored as 0, while "3,5 t" stays text.
        mezo(w, "TxtÉrték")->setText("2500000,5");
        mezo(w, "TxtCcm")->setText("");
        mezo(w, "TxtTBír")->setText("3,5 t");
        w.CmdB_Click(3);
        QCOMPARE(p.texts(), QStringList());
        // The checks below address the columns by their position in this select, so a column put
        // in the middle would shift them.
        const db::ResultSet rs = c.query(
            "SELECT id, uzembentarto, rendszam, alvazszam, ertek, ccm, teherbiras, forghely FROM d_gepj "
            "WHERE "
            "rendszam = 'ABC 999'");
        QCOMPARE(rs.recordCount(), 1);
        // The vehicles present at the start have ids up to 3, so a higher one was given out by
        // this insert.
        QVERIFY(rs.at(0, 0).toInt() > 3);
        QCOMPARE(rs.at(0, 1).toInt(), -1);
        QCOMPARE(rs.at(0, 3).toString(), QStringLiteral("WVW9"));
        QCOMPARE(rs.at(0, 4).toDouble(), 2500000.5);
        QCOMPARE(rs.at(0, 5).toInt(), 0);
        QCOMPARE(rs.at(0, 6).toString(), QStringLiteral("3,5 t"));
        // The date field was never filled in, and it is stored as NULL, unlike the missing
        // operator, which is stored as -1.
        QVERIFY(rs.at(0, 7).isNull());
        // shown alone in the picker, browsing again
        QCOMPARE(w.SzerkesztesiAllapot, 0);
        QCOMPARE(rendszamok(w)->listCount(), 1);
        QCOMPARE(rendszamok(w)->value().toInt(), rs.at(0, 0).toInt());
        QCOMPARE(w.mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxÜT"))->text(), QString());
    }

    // Vehicle 3 is saved with its own plate, then with the plate of another vehicle, first refused
    // and then accepted, and at last a change is dropped. Each step starts from the state the one
    // before left.
    void changeAsksForADuplicatePlate() {
        db::Connection& c = munkamenet().fo();
        test::ScriptedPrompter p;
        FrmGepj w;
        keres(w, "XYZ");
        w.CmdB_Click(1);
        // the chassis number keeps its case while changing
        mezo(w, "TxtAlvázszám")->setText("tmb333x");
        w.CmdB_Click(3);
        QVERIFY2(p.texts().isEmpty(), qPrintable(p.texts().join("|")));  // plate unchanged: no question
        QCOMPARE(c.scalar("SELECT alvazszam FROM d_gepj WHERE id = 3").toString(), QStringLiteral("tmb333x"));
        w.CmdB_Click(1);
        mezo(w, "TxtRendszám")->setText("abc123");
        // The answer is set before the press because the question is asked and answered inside
        // CmdB_Click.
        p.answer(Answer::No);
        w.CmdB_Click(3);
        QCOMPARE(p.lastText(), samePlateQuestion());
        // After No the window is still in its change with the typed plate, so the next save needs
        // no new CmdB_Click(1).
        QCOMPARE(w.SzerkesztesiAllapot, 1);
        QCOMPARE(c.scalar("SELECT rendszam FROM d_gepj WHERE id = 3").toString(), QStringLiteral("XYZ789"));
        p.answer(Answer::Yes);
        w.CmdB_Click(3);
        QCOMPARE(c.scalar("SELECT rendszam FROM d_gepj WHERE id = 3").toString(), QStringLiteral("ABC123"));
        // Two vehicles may share a plate once the question is answered with Yes. The database does
        // not keep plates unique, so only the id tells the two apart.
        QCOMPARE(test::countRows(c, "d_gepj", "rendszam = 'ABC123'"), 2);
        // Mégsem drops what was typed
        w.CmdB_Click(1);
        mezo(w, "TxtFajta")->setText("busz");
        w.CmdB_Click(4);
        QCOMPARE(mezo(w, "TxtFajta")->text(), QStringLiteral("személy"));
    }

    void badInputStoresNothing_data() {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("operatorText");
        QTest::addColumn<QString>("message");
        // A plate of blanks counts as missing. Each row has a single fault, so the expected
        // message can only come from the field under test.
        QTest::newRow("no plate") << "   "
                                  << "0"
                                  << ""
                                  << "Rendszám nincs megadva!";
        QTest::newRow("value not a number") << "NEW1"
                                            << "sok"
                                            << ""
                                            << "Az érték nem szám";
        QTest::newRow("unknown operator") << "NEW1"
                                          << "0"
                                          << "Senki" << unknownOperatorText();
    }
    void badInputStoresNothing() {
        QFETCH(QString, plate);
        QFETCH(QString, value);
        QFETCH(QString, operatorText);
        QFETCH(QString, message);
        db::Connection& c = munkamenet().fo();
        test::ScriptedPrompter p;
        FrmGepj w;
        w.CmdB_Click(0);
        mezo(w, "TxtRendszám")->setText(plate);
        mezo(w, "TxtÉrték")->setText(value);
        w.mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxÜT"))->setText(operatorText);
        w.CmdB_Click(3);
        // Looks for the message within the text shown, so words around it do not matter.
        QVERIFY2(p.lastText().contains(message), qPrintable(p.lastText()));
        // The count is still the three vehicles of the start, and state 1 below shows that the
        // user can go on correcting the input.
        QCOMPARE(test::countRows(c, "d_gepj"), 3);
        QCOMPARE(w.SzerkesztesiAllapot, 1);
    }

    void operatorChosenFromThePicker() {
        db::Connection& c = munkamenet().fo();
        FrmGepj w;
        w.CmdB_Click(0);
        auto* ut = w.mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxÜT"));
        ut->setText(QString::fromUtf8("Cseh"));
        // Return is sent with Ctrl here, unlike in the plate search. "Cseh" is only the beginning
        // of the name, yet the picker then holds id 3, before any save.
        QTest::keyClick(ut->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(ut->value().toInt(), 3);
        mezo(w, "TxtRendszám")->setText("OP-1");
        mezo(w, "TxtForgHely")->setText("2019.05.06");
        w.CmdB_Click(3);
        QCOMPARE(c.scalar("SELECT uzembentarto FROM d_gepj WHERE rendszam = 'OP-1'").toInt(), 3);
        QCOMPARE(c.scalar("SELECT forghely FROM d_gepj WHERE rendszam = 'OP-1'").toDate(), QDate(2019, 5, 6));
        // After the save the picker shows the operator's full name in place of the typed
        // beginning.
        QCOMPARE(ut->text(), QStringLiteral("Cseh Cecília"));
    }

    // A database of an earlier version: vehicles numbered by the program, the transfer list a
    // table of its own. Both are brought up to date, the stored ids and transfers kept.
    void olderDatabaseIsUpdated() {
        std::unique_ptr<db::Connection> c = test::openFresh(false);
        c->execute("CREATE TABLE d_gepj (id INTEGER, rendszam VARCHAR(20), alvazszam VARCHAR(50))");
        // The old id column has no key, so it can hold 9 twice and a NULL; these are the rows that
        // need numbers of their own.
        c->execute(
            "INSERT INTO d_gepj (id, rendszam) VALUES (4, 'OLD4'), (9, 'OLD9'), (9, 'TWIN9'), (NULL, "
            "'NOID')");
        c->execute(
            QString::fromUtf8("CREATE TABLE \"ÖrökítésekLista\" (ID INTEGER, \"FőBiztosító\" VARCHAR(20), "
                              "\"Állapot\" INTEGER, UgNev VARCHAR(255), KtvSzam VARCHAR(50), Datum DATE)"));
        // Runs over the tables made by hand above, so it has to bring existing ones up to date and
        // not merely create new ones.
        db::Schema::createNew(*c);
        QCOMPARE(c->scalar("SELECT rendszam FROM d_gepj WHERE id = 4").toString(), QStringLiteral("OLD4"));
        QCOMPARE(c->scalar("SELECT rendszam FROM d_gepj WHERE id = 9").toString(), QStringLiteral("OLD9"));
        QCOMPARE(c->scalar("SELECT COUNT(*) FROM d_gepj WHERE id > 9").toInt(),
                 2);  // TWIN9 and NOID numbered
        VehicleFields f = emptyVehicleFields();
        f.rendszam = QStringLiteral("NEW");
        // A null id asks for a new vehicle. The -1 stands where a change passes the row version it
        // read, as a new vehicle has none.
        const QVariant id = saveVehicle(*c, {f, -1}, QVariant());
        // Ids 4 and 9 are kept, TWIN9 and NOID take 10 and 11, so the next number is 12. A counter
        // not moved past the old rows would collide with them.
        QCOMPARE(id.toInt(), 12);
        c->execute(QString::fromUtf8(
            "INSERT INTO \"Örökítések\" (UgKod, ktvszam, \"Állapot\") VALUES (1, 'V-1', 0)"));
        // Nothing was written to the list itself: the row put into the other table shows up here,
        // so the list is now derived from it.
        QCOMPARE(c->scalar(QString::fromUtf8("SELECT KtvSzam FROM \"ÖrökítésekLista\"")).toString(),
                 QStringLiteral("V-1"));
    }

    // Two workstations on one vehicle: this window read it before the other stored a new chassis
    // number; the window's change is refused over the version it read and the other's value kept
    // (No keeps the typed values on screen); Yes reads the stored vehicle with the value typed here
    // kept over it and stores both at once.
    void twoWorkstationsOnOneVehicle() {
        db::Connection& c = munkamenet().fo();
        test::ScriptedPrompter p;
        FrmGepj w;
        keres(w, "XYZ");
        // A second connection to the same database plays the other workstation.
        db::Connection masik;
        masik.open(c.connectionText());
        VehicleFields other = vehicleFieldsFromRow(vehicleRow(masik, 3));
        other.alvazszam = QStringLiteral("TMB999");
        // The version is read again right before the save, so this store passes the check and
        // makes the window's version out of date.
        saveVehicle(masik, {other, vehicleRow(masik, 3).at(0, QStringLiteral("row_version")).toLongLong()},
                    3);
        // Starting the change does not read the vehicle again; the window still holds what the
        // search loaded, which is why the save below asks.
        w.CmdB_Click(1);
        mezo(w, "TxtFajta")->setText(QStringLiteral("busz"));
        p.answer(Answer::No);
        w.CmdB_Click(3);
        QCOMPARE(p.texts(), QStringList{reloadKeepingEditsQuestion(QStringLiteral("„XYZ789” gépjármű"))});
        QCOMPARE(w.SzerkesztesiAllapot, 1);
        QCOMPARE(mezo(w, "TxtFajta")->text(), QStringLiteral("busz"));
        // Reads the stored value past the window. The column name is pasted into the SQL text, so
        // pass only literal names.
        const auto stored = [&](const char* column) {
            return c
                .scalar(QStringLiteral("SELECT %1 FROM d_gepj WHERE id = 3").arg(QString::fromLatin1(column)))
                .toString();
        };
        QCOMPARE(stored("alvazszam"), QStringLiteral("TMB999"));
        QCOMPARE(stored("fajta"), QString::fromUtf8("személy"));
        // Yes: the vehicle as the other stored it, with the type typed here kept, stored by that
        // store: the window is out of its change
        p.clear();
        p.answer(Answer::Yes);
        w.CmdB_Click(3);
        QCOMPARE(p.texts(), QStringList{reloadKeepingEditsQuestion(QStringLiteral("„XYZ789” gépjármű"))});
        QCOMPARE(mezo(w, "TxtAlvázszám")->text(), QStringLiteral("TMB999"));
        QCOMPARE(mezo(w, "TxtFajta")->text(), QStringLiteral("busz"));
        QCOMPARE(w.SzerkesztesiAllapot, 0);
        // Forgets the question just answered, so the empty lists expected below speak only of the
        // later saves.
        p.clear();
        QCOMPARE(stored("fajta"), QStringLiteral("busz"));
        QCOMPARE(stored("alvazszam"), QStringLiteral("TMB999"));
        // a statement that moved the version over no column the window stores refuses nothing
        w.CmdB_Click(1);
        mezo(w, "TxtFajta")->setText(QStringLiteral("minibusz"));
        masik.execute(QStringLiteral("UPDATE d_gepj SET %1 WHERE id = 3").arg(db::rowVersionBump()));
        // The version has moved since the window read the vehicle, but no stored column differs,
        // so the save goes through without a question.
        w.CmdB_Click(3);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(stored("fajta"), QStringLiteral("minibusz"));
        // and once more over its own save
        w.CmdB_Click(1);
        mezo(w, "TxtFajta")->setText(QStringLiteral("kisbusz"));
        // The window must hold the vehicle as its last save left it. With the older reading, its
        // own "minibusz" would look like another workstation's change.
        w.CmdB_Click(3);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(stored("fajta"), QStringLiteral("kisbusz"));
    }
};

}  // namespace tst_vehicles

// The full application object is needed because the tests build widgets. The moc file is included
// below since the class with Q_OBJECT is in a source file.
QTEST_MAIN(tst_vehicles::TestVehicles)
#include "tst_vehicles.moc"
