// Commission entry on both backends: the received-commission procedure's position map, the
// contract look-up with its proposals, the window's recalculation, save and key rewrite.
#include "commission/entry/contractquery.h"
#include "commission/entry/entryfields.h"
#include "commission/entry/entryjobs.h"
#include "commission/entry/entryrecord.h"
#include "commission/entry/entrywindow.h"
#include "commission/entry/receivedprocedures.h"
#include "commissionfixture.h"
#include "common/rules/changedrecord.h"
#include "common/rules/legacy.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "fieldtablecheck.h"
#include "keptchoice.h"
#include "scriptedprompter.h"
#include "together.h"
#include "windowwaits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tst_commissionentry {

using namespace kelvora;
using namespace kelvora::commission;
using test::ex;

namespace {
// Chooses a contract in the window's picker as the policy-number picker leaves it.
void chooseRow(Jutalekrogzites& w, const QString& ktv, int sorszam, const QVariant& jarmu = {}) {
    // The picker row has five columns: the label shown, the contract's serial number, two left
    // empty here, and the vehicle. An invalid `jarmu` becomes an empty text, which stands for the
    // contract as a whole, not one of its fleet lines.
    w.Keresendő->setRows({{ktv, QString::number(sorszam), QString(), QString(),
                           jarmu.isValid() ? jarmu.toString() : QString()}});
    // Selecting the row is what starts the window's look-up, so the rows have to be in place
    // first. The tests read the filled fields right after this call.
    w.Keresendő->setListIndex(0);
}

// Types as a user would, key by key, so the window recalculates on each character. Selecting
// everything first makes the new text replace the old. Moving the focus also takes it from the
// previous field, which can set off that field's own check. The callers show the window and wait
// for it to become active first, since focus depends on that.
void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}
}  // namespace

// Tests the commission entry at three levels: the insert procedure called directly, the look-up
// function without a window, and the whole window driven through its widgets. Questions and
// messages are answered and recorded by a scripted prompter. Stored results are read back from the
// database, so a test passes only if the values really arrived there.
class TestCommissionEntry : public QObject {
    Q_OBJECT

  private slots:
    // Rows added in `initTestCase_data` are global test data: Qt Test repeats each test function
    // for each of them. This is how the same tests run on both backends, and a function with its
    // own data rows runs for each combination.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerCommissionTestModules(); }
    // Runs before each test function and each data row, so the changes one test makes to modes,
    // contracts or the session are made up afresh for the next. The numbers set here (client 50,
    // insurer 5, agent 100, mode 10) are the ones the later expectations refer to.
    void init() {
        test::freshCommissionSession({QStringLiteral("45")});
        test::addAgent(100, "Kovács Ödön", "K1");
        test::addClient(50, "Kiss Anna");
        test::addInsurer(5, "Allianz");
        // The mode has a binding key of 10 % and a maintenance key of 4 %, kept in `MODJUTKPRI`
        // and `MODFENPRI`. Many expected amounts below follow from these two.
        test::addMode(10, "Casco", 10.0, 4.0, 0, 0, 0);
        // Adds contract 1, KTV-1, from the defaults of `Szerzodes`. The tests count on its annual
        // premium of 12000, its start on 2023.03.01 and its quarterly payment.
        test::addContract({});
    }

    void everyPositionFillsItsColumn() {
        // Values are passed to the procedure by position alone, so its parameter count has to
        // agree with the column list. The first and last column pin the two ends of that list, and
        // the loop below checks what lies between.
        QCOMPARE(db::Procedures::parameters("D_JutPrinc_insert").size(), 23);
        QCOMPARE(receivedCommissionColumns().first(), QStringLiteral("MODKOD"));
        QCOMPARE(receivedCommissionColumns().last(), QStringLiteral("FlottaID"));
        // Neighbouring values differ from each other, so two adjacent positions that changed
        // places would show up in the comparison. Two dates and one amount are passed as text on
        // purpose, to cover the conversion on the way in.
        const QVariantList v{10,
                             "KTV-9",
                             12000.0,
                             2.5,
                             300.0,
                             "2024.01.01",
                             "2024.12.31",
                             QDate(2024, 1, 5),
                             100,
                             qint16(0),
                             test::nullDate(),
                             5,
                             "E1",
                             qint16(2),
                             "12000",
                             "AJ-9",
                             7,
                             1,
                             qint16(0),
                             qint16(201),
                             test::nullInt(),
                             "B-9",
                             33};
        db::Procedures::call(test::fo(), "D_JutPrinc_insert", v);
        const db::ResultSet rs = test::fo().query("SELECT * FROM jutprinc");
        QCOMPARE(rs.recordCount(), 1);
        // The same row as it should come back: the date texts have become dates, the text "12000"
        // has become a number, and the nulls have stayed null.
        const QVariantList varas{10,
                                 "KTV-9",
                                 12000.0,
                                 2.5,
                                 300.0,
                                 QDate(2024, 1, 1),
                                 QDate(2024, 12, 31),
                                 QDate(2024, 1, 5),
                                 100,
                                 0,
                                 QVariant(),
                                 5,
                                 "E1",
                                 2,
                                 12000.0,
                                 "AJ-9",
                                 7,
                                 1,
                                 0,
                                 201,
                                 QVariant(),
                                 "B-9",
                                 33};
        for (int i = 0; i < 23; ++i) {
            // Reading by the name at index i ties the position in the call to one named column.
            // With `SELECT *` and a plain index the test would depend on the table's own column
            // order.
            const QVariant got = rs.at(0, receivedCommissionColumns()[i]);
            const QVariant want = varas[i];
            // A null is checked on its own, because its text form would look the same as a stored
            // empty string. The other values are compared as text, so that integers of different
            // widths still match.
            if (!want.isValid())
                QVERIFY2(got.isNull(), qPrintable(receivedCommissionColumns()[i]));
            else
                QCOMPARE(got.toString(), want.toString());
        }
        // The serial number is not passed in, so a positive value shows that the database assigned
        // it.
        QVERIFY(rs.at(0, "Sorszám").toInt() > 0);
        QVERIFY(rs.at(0, "zaras_id").isNull());
        // a date text that is not a date is refused, nothing is stored
        QVariantList rossz = v;
        // Index 6 is the end of the period. 2024 is a leap year, so February has 29 days and the
        // 30th fits the date pattern without being a date.
        rossz[6] = QStringLiteral("2024.02.30");
        bool elutasitva = false;
        try {
            db::Procedures::call(test::fo(), "D_JutPrinc_insert", rossz);
        } catch (const db::DbError&) {
            elutasitva = true;
        }
        QVERIFY(elutasitva);
        // Still the one row from the first call, so the refused call left nothing behind.
        QCOMPARE(test::count("jutprinc"), 1);
    }

    // The window is built from its field table: every field made, named and tagged inside the
    // window; Tab goes from the search's typing box through the commission's fields, the binding
    // flag and the four payment-frequency options to the two commands.
    void windowBuiltFromItsFieldTable() {
        // The table is checked by itself before a window is built from it, so a mistake in the
        // table is reported as such and not as a fault of the window. Both checks return a list of
        // problems, which is printed in full on failure.
        const QStringList table = test::fieldTableCheck(entryWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        Jutalekrogzites w;
        const QStringList window = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        const QList<QWidget*> order = {w.KerAdat,       w.Text1,         w.ÉvesDíj,       w.JutalékAlap,
                                       w.Jutalékkulcs,  w.JutalékÖsszeg, w.ÉrvényesTól,   w.ÉrvényesIg,
                                       w.Kötési,        w.FizUtemKod[0], w.FizUtemKod[1], w.FizUtemKod[2],
                                       w.FizUtemKod[3], w.Command1,      w.Command2};
        QCOMPARE(test::inFocusOrder(&w, order), order);
        // The last payment-frequency option stands for the whole group: its caption and its index
        // property have to agree with its place in the array.
        QCOMPARE(w.FizUtemKod[3]->text(), QStringLiteral("Éves"));
        QCOMPARE(w.FizUtemKod[3]->property("index").toInt(), 3);
        QCOMPARE(w.mezok().caption(QStringLiteral("Jutalékkulcs"))->text(), QStringLiteral("Jutalék %"));
        QCOMPARE(w.mezok().suffix(QStringLiteral("ÉrvényesIg"))->text(), QStringLiteral("-ig"));
    }

    // The proposal depends on what has been received so far. With nothing recorded it is the first
    // year at the binding kind. With a period recorded it continues from the day after that
    // period's end, at the maintenance kind and for one payment period.
    void lookUpProposesTheNextPeriod() {
        test::ScriptedPrompter p;
        Jutalekrogzites w;
        chooseRow(w, "KTV-1", 1);
        QCOMPARE(w.Ügyfélnév->text(), QStringLiteral("Kiss Anna"));
        QCOMPARE(w.Címe->text(), QStringLiteral("Győr, Fő u. 1."));
        QCOMPARE(w.Üzletkötő->text(), QStringLiteral("K1, Kovács Ödön"));
        QCOMPARE(w.SzKezd->text(), QStringLiteral("2023.03.01"));
        QCOMPARE(w.FizÜtem->text(), QStringLiteral("negyedéves"));
        // Nothing has been recorded for the contract yet, which is why the window proposes the
        // binding commission.
        QCOMPARE(w.KapottJutalék->text(), QStringLiteral("0"));
        QVERIFY(w.Kötési->isChecked());
        QCOMPARE(w.ÉrvényesTól->text(), QStringLiteral("2023.03.01"));
        // One year from 2023.03.01 less one day. The result falls on 29 February because 2024 is a
        // leap year.
        QCOMPARE(w.ÉrvényesIg->text(), QStringLiteral("2024.02.29"));
        QCOMPARE(w.JutalékAlap->text(), QStringLiteral("12000"));

        // a year recorded: maintenance from the day after, a quarter's base
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", TERHVEGE, OSSZEG) VALUES (1, ?, 1200)",
           {QDate(2024, 2, 29)});
        w.Kötési->setChecked(true);
        chooseRow(w, "KTV-1", 1);
        // The flag changing from ticked to unticked is what loads the mode's maintenance key of 4.
        // The save test below shows that a look-up leaving the flag as it was does not load a key.
        QVERIFY(!w.Kötési->isChecked());
        QCOMPARE(w.Jutalékkulcs->text(), QStringLiteral("4"));
        QCOMPARE(w.ÉrvényesTól->text(), QStringLiteral("2024.03.01"));
        // Quarterly payment: three months from 2024.03.01 less one day. The base is a quarter of
        // the premium, 12000 / 4 = 3000, and 4 % of that gives the amount of 120.
        QCOMPARE(w.ÉrvényesIg->text(), QStringLiteral("2024.05.31"));
        QCOMPARE(w.JutalékAlap->text(), QStringLiteral("3000"));
        QCOMPARE(w.JutalékÖsszeg->text(), QStringLiteral("120"));
        QCOMPARE(w.KapottJutalék->text(), QStringLiteral("1200"));
        // Neither look-up had a reason to ask or tell the user anything.
        QVERIFY(p.requests().isEmpty());
    }

    // The look-up reads the client, the mode, the agent and the received commission together: each
    // part missing on its own leaves its display empty and the others as they are.
    void lookUpReadsItsPartsTogether_data() {
        // The first four columns describe the contract and the value of setting 16. The last three
        // are the texts expected for the client, the mode and the agent, where an empty text means
        // that the part was not found.
        QTest::addColumn<int>("modozat");
        QTest::addColumn<int>("szerzodo");
        QTest::addColumn<QVariant>("uzkoto1");
        QTest::addColumn<int>("setErtek16");
        QTest::addColumn<QString>("ugyfel");
        QTest::addColumn<QString>("modNeve");
        QTest::addColumn<QString>("uzletkoto");
        QTest::addRow("all there") << 10 << 50 << QVariant(100) << 0 << "Kiss Anna"
                                   << "Casco"
                                   << "K1, Kovács Ödön";
        // Client 51 and agent 101 are keys without a row behind them. The contract itself still
        // has to be found.
        QTest::addRow("no client, no agent row") << 10 << 51 << QVariant(101) << 0 << ""
                                                 << "Casco"
                                                 << "";
        // Here the mode key 11 has no row, and the agent is missing one step earlier: the contract
        // has a null in place of a key.
        QTest::addRow("no mode row, no agent key") << 11 << 50 << QVariant() << 0 << "Kiss Anna"
                                                   << ""
                                                   << "";
        // With setting 16 at 2 the agent shown comes from the contract's shares and not from the
        // contract's own agent key, so 102 with a share of 70 is shown instead of 100.
        QTest::addRow("group mode, the largest share") << 12 << 50 << QVariant(100) << 2 << "Kiss Anna"
                                                       << "Csoportos"
                                                       << "N2, Nagy Béla";
        QTest::addRow("group mode without setting 16") << 12 << 50 << QVariant(100) << 0 << "Kiss Anna"
                                                       << "Csoportos"
                                                       << "K1, Kovács Ödön";
        // There is no falling back to the contract's own agent: without shares the display stays
        // empty, although the key 100 is valid.
        QTest::addRow("group mode without shares") << 12 << 50 << QVariant(100) << 2 << "Kiss Anna"
                                                   << "Csoportos"
                                                   << "";
    }
    void lookUpReadsItsPartsTogether() {
        QFETCH(int, modozat);
        QFETCH(int, szerzodo);
        QFETCH(QVariant, uzkoto1);
        QFETCH(int, setErtek16);
        QFETCH(QString, ugyfel);
        QFETCH(QString, modNeve);
        QFETCH(QString, uzletkoto);
        test::addAgent(102, "Nagy Béla", "N2");
        test::addAgent(103, "Kis Ede", "E3");
        test::addMode(12, "Csoportos", 10.0, 4.0, 0, 0, 0, 99);
        test::Szerzodes sz;
        sz.sorszam = 2;
        sz.ktv = QStringLiteral("KTV-2");
        sz.modozat = modozat;
        sz.szerzodo = szerzodo;
        sz.uzkoto1 = uzkoto1;
        test::addContract(sz);
        // The smaller share is inserted first, so simply taking the first row would give agent 103
        // and fail. The shares are also there in the rows that do not use them, which shows that
        // they are ignored in those cases.
        if (QByteArray(QTest::currentDataTag()) != "group mode without shares")
            ex("INSERT INTO D_SzerzUzkot (SzerzID, UkKod, UkResz, Allapot) VALUES (2, 103, 30, 1), "
               "(2, 102, 70, 1)");
        // The function is called directly, without a window and without a vehicle. This first
        // reading is made before contract 2 has any received commission.
        const SzerzodesKeresesEredmeny ures = szerzodesKereses(test::fo(), 2, QVariant(), setErtek16);
        QCOMPARE(ures.allapot, SzerzodesKeresesEredmeny::Talalt);
        QCOMPARE(ures.ugyfelNev, ugyfel);
        // The address belongs to the client row, so it is missing exactly when the name is.
        QCOMPARE(ures.cim, ugyfel.isEmpty() ? QString() : QStringLiteral("Győr, Fő u. 1."));
        QCOMPARE(ures.modozat.recordCount(), modNeve.isEmpty() ? 0 : 1);
        if (!modNeve.isEmpty()) {
            QCOMPARE(ures.modozat.at(0, QStringLiteral("ModNeve")).toString(), modNeve);
            // The mode read along with the other parts has to match what `modozatSor` reads by
            // itself, in its columns as well as its values, so that code working on a mode row
            // gets the same from either.
            QCOMPARE(ures.modozat.fields(), modozatSor(test::fo(), modozat).fields());
            QCOMPARE(ures.modozat.rows(), modozatSor(test::fo(), modozat).rows());
        }
        QCOMPARE(ures.uzletkoto, uzletkoto);
        QVERIFY(!ures.legutobbiVege.isValid());
        QCOMPARE(ures.kapott, QStringLiteral("0"));
        // The later end is inserted first, so the latest period has to be found by date and not by
        // insertion order. Contract 1 gets a still later end and an amount of 99, and neither may
        // leak into contract 2's results.
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", TERHVEGE, OSSZEG) VALUES (2, ?, 1200.5), (2, ?, "
           "300), "
           "(1, ?, 99)",
           {QDate(2024, 2, 29), QDate(2023, 5, 31), QDate(2025, 1, 31)});
        const SzerzodesKeresesEredmeny e = szerzodesKereses(test::fo(), 2, QVariant(), setErtek16);
        QCOMPARE(e.legutobbiVege, QDate(2024, 2, 29));
        // 1200.5 + 300, without the 99 of contract 1. The separate functions are compared with the
        // joint reading, so the two ways to these figures cannot drift apart unnoticed.
        QCOMPARE(eddigKapottJutalek(test::fo(), 2), 1500.5);
        QCOMPARE(e.kapott, legacy::generalText(1500.5));
        QCOMPARE(e.legutobbiVege, legutobbiIdoszakVege(test::fo(), 2));
        QCOMPARE(e.ugyfelNev, ugyfel);
    }

    void unknownContractsKeepTheFields() {
        test::ScriptedPrompter p;
        Jutalekrogzites w;
        chooseRow(w, "KTV-1", 1);
        // No contract has the serial number 99. The message appears and the display of the
        // contract found before it stays.
        chooseRow(w, "nincs", 99);
        QCOMPARE(p.lastText(), QStringLiteral("Nem létező kötvényszám!"));
        QCOMPARE(w.Ügyfélnév->text(), QStringLiteral("Kiss Anna"));
    }

    void fleetContractOpensThroughItsClient() {
        test::Szerzodes f;
        f.sorszam = 2;
        f.ktv = QStringLiteral("FLOTTA-1");
        f.flotta = 1;
        // The premium of the whole fleet contract is the sum of its two lines below, 30000 +
        // 60000. The three figures differ, so the test can tell which of them the window took.
        f.edij = 90000;
        test::addContract(f);
        test::addFleetLine(1, 2, 501, "F-501", QDate(2023, 6, 1), 30000);
        test::addFleetLine(2, 2, 502, "F-502", QDate(2023, 7, 1), 60000);
        test::ScriptedPrompter p;
        Jutalekrogzites w;
        // the client path lists the client's contracts without a vehicle: the fleet contract opens
        w.KerAdat->setCurrentIndex(4);
        QVERIFY(!w.KeresettÜgyfél->isHidden() && !w.Text1->isHidden());
        w.KeresettÜgyfél->setRows({{"Kiss Anna ", "", "", "50", "0"}});
        w.KeresettÜgyfél->setListIndex(0);
        // Client 50 has both KTV-1 from `init` and the fleet contract. The test does not assume an
        // order between them and finds its row by the serial number in column 1.
        QCOMPARE(w.Keresendő->listCount(), 2);
        const int sor = w.Keresendő->listText(0, 1) == "2" ? 0 : 1;
        QCOMPARE(w.Keresendő->listText(sor, 0), QStringLiteral("FLOTTA-1 - ABC-123 - Casco "));
        w.Keresendő->setListIndex(sor);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.lastText()));
        // The contract was opened without a vehicle, so the premium is that of the whole fleet.
        QCOMPARE(w.ÉvesDíj->text(), QStringLiteral("90000"));
        // through the policy-number picker with a vehicle: that line's start and premium
        chooseRow(w, "F-502", 2, 502);
        QCOMPARE(w.ÉvesDíj->text(), QStringLiteral("60000"));
        QCOMPARE(w.ÉrvényesTól->text(), QStringLiteral("2023.07.01"));
        // The key and the amount are both set by hand, 10 % of 60000 being 6000, so the save does
        // not depend on what the look-up proposed for them.
        w.Jutalékkulcs->setText("10");
        w.JutalékÖsszeg->setText("6000");
        w.Command1->click();
        const db::ResultSet rs =
            test::fo().query("SELECT KTVSZAM, B_KtvSzam, FlottaID, EVESDIJ FROM jutprinc");
        QCOMPARE(rs.recordCount(), 1);
        // The stored row carries the line's policy number, vehicle and premium, not those of the
        // fleet contract it belongs to.
        QCOMPARE(rs.at(0, "KTVSZAM").toString(), QStringLiteral("F-502"));
        QCOMPARE(rs.at(0, "FlottaID").toInt(), 502);
        QCOMPARE(rs.at(0, "EVESDIJ").toDouble(), 60000.0);
    }

    // Base, key and amount are linked in both directions. Typing the base or the key computes the
    // amount, and typing the amount computes the base. `OsszegSzerkesztes` tells which direction
    // is in force.
    void baseKeyAndAmountRecalculate() {
        test::ScriptedPrompter p;
        Jutalekrogzites w;
        w.show();
        w.activateWindow();
        QVERIFY(test::waitActive(&w));
        type(w.JutalékAlap, "100000");
        type(w.Jutalékkulcs, "10");
        QCOMPARE(w.JutalékÖsszeg->text(), QStringLiteral("10000"));
        // A decimal comma is turned into a point in the field itself, and the amount follows: 2.5
        // % of 100000 is 2500.
        type(w.Jutalékkulcs, "2,5");
        QCOMPARE(w.Jutalékkulcs->text(), QStringLiteral("2.5"));
        QCOMPARE(w.JutalékÖsszeg->text(), QStringLiteral("2500"));
        // An empty key gives an empty amount, not a zero.
        w.Jutalékkulcs->clear();
        QCOMPARE(w.JutalékÖsszeg->text(), QString());
        // a typed amount drives the base back through the key
        type(w.Jutalékkulcs, "8");
        // 12000 / 8 % = 150000. The amount has to stay as typed: if the new base computed it back
        // after each key press, the text would change under the user's hands.
        type(w.JutalékÖsszeg, "12000");
        QVERIFY(w.OsszegSzerkesztes);
        QCOMPARE(w.JutalékAlap->text(), QStringLiteral("150000"));
        QCOMPARE(w.JutalékÖsszeg->text(), QStringLiteral("12000"));
        // With a key of 0 the base cannot be computed from the amount, as that would divide by
        // zero. The user is told so and the base keeps its last value.
        type(w.Jutalékkulcs, "0");
        type(w.JutalékÖsszeg, "500");
        QCOMPARE(p.lastText(), QStringLiteral("A jutalék % nem lehet 0!"));
        QCOMPARE(w.JutalékAlap->text(), QStringLiteral("150000"));
        // Typing into the base turns the direction round again, so the flag is cleared.
        type(w.JutalékAlap, "1");
        QVERIFY(!w.OsszegSzerkesztes);
    }

    // A clerk clicking into a field the look-up filled and typing replaces the proposal.
    void clickIntoAProposedFieldReplacesIt() {
        test::ScriptedPrompter p;
        Jutalekrogzites w;
        w.show();
        w.activateWindow();
        QVERIFY(test::waitActive(&w));
        chooseRow(w, "KTV-1", 1);
        // The look-up leaves the key empty here. Setting it also computes the amount, so all four
        // fields in the loop hold a text that can be replaced.
        w.Jutalékkulcs->setText("10");
        for (QLineEdit* f : {w.ÉvesDíj, w.JutalékAlap, w.Jutalékkulcs, w.JutalékÖsszeg}) {
            QVERIFY2(!f->text().isEmpty(), qPrintable(f->objectName()));
            const QString typed = f == w.Jutalékkulcs ? QStringLiteral("10") : QStringLiteral("120000");
            // The click lands near the left edge. Without the window selecting the text, the typed
            // characters would go in among the old ones, for example "1010" in the key field.
            QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(2, f->height() / 2));
            // The selection may come only after the click has been processed, so the test waits
            // for it. The keys are then sent directly and not through `type`, which would select
            // the text itself and hide a missing selection.
            QTRY_VERIFY(f->hasFocus() && f->hasSelectedText());
            QTest::keyClicks(f, typed);
            QCOMPARE(f->text(), typed);
        }
    }

    void paymentFrequencyOptions() {
        Jutalekrogzites w;
        w.ÉvesDíj->setText("12345");
        w.FizUtemKod[0]->click();
        QCOMPARE(w.JutalékAlap->text(), QString());  // no start: nothing happens
        w.ÉrvényesTól->setText("2024.01.31");
        w.Jutalékkulcs->setText("10");
        w.FizUtemKod[0]->click();
        // The first option is monthly: 12345 / 12 = 1028.75, rounded to 1029. The amount is
        // computed from the rounded base: 10 % of 1029 is 102.9, rounded to 103.
        QCOMPARE(w.JutalékAlap->text(), QStringLiteral("1029"));
        // One month after 31 January is 29 February, the last day that month has in 2024. One day
        // less gives the 28th.
        QCOMPARE(w.ÉrvényesIg->text(), QStringLiteral("2024.02.28"));
        QCOMPARE(w.JutalékÖsszeg->text(), QStringLiteral("103"));
    }

    void saveStoresTheRowAndClearsTheEntry() {
        test::ScriptedPrompter p;
        Jutalekrogzites w;
        w.Command1->click();
        // Without a contract looked up there is nothing to save against, and the window says so
        // first.
        QVERIFY(p.lastText().startsWith("Előbb keresse meg a szerződést"));
        chooseRow(w, "KTV-1", 1);
        w.Jutalékkulcs->setText("10");
        // 10 % of the proposed base, 12000.
        QCOMPARE(w.JutalékÖsszeg->text(), QStringLiteral("1200"));
        // Each refusal is provoked by one change to an otherwise complete entry, so the message
        // can only come from that change. The second one sets an end before the proposed start of
        // 2023.03.01.
        w.ÉrvényesIg->clear();
        w.Command1->click();
        QCOMPARE(p.lastText(), QStringLiteral("Adja meg, meddig érvényes a jutalék!"));
        w.ÉrvényesIg->setText("2023.02.01");
        w.Command1->click();
        QCOMPARE(p.lastText(),
                 QStringLiteral("A jutalék érvényességének vége nem lehet korábbi a kezdeténél!"));
        // None of the refused attempts wrote a row.
        QCOMPARE(test::count("jutprinc"), 0);
        w.ÉrvényesIg->setText("2024.02.29");
        // Forgetting the earlier messages lets the check after the click prove that the good save
        // ran without a prompt.
        p.clear();
        w.Command1->click();
        QVERIFY(p.requests().isEmpty());
        const db::ResultSet rs = test::fo().query("SELECT * FROM jutprinc");
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.at(0, "JUTTIPUS").toInt(), 1);
        QCOMPARE(rs.at(0, "KIFIZETVE").toInt(), 0);
        QVERIFY(rs.at(0, "KIFIZDAT").isNull());
        QCOMPARE(rs.at(0, "JutOka").toInt(), 201);
        QCOMPARE(rs.at(0, "Type").toInt(), 0);
        QCOMPARE(rs.at(0, "ROGZUI").toInt(), 7);
        QCOMPARE(rs.at(0, "OSSZEG").toDouble(), 1200.0);
        QCOMPARE(rs.at(0, "SZAZALEK").toDouble(), 10.0);
        QCOMPARE(rs.at(0, "JUTALAP").toDouble(), 12000.0);
        QCOMPARE(rs.at(0, "TERHKEZD").toDate(), QDate(2023, 3, 1));
        QCOMPARE(rs.at(0, "TERHVEGE").toDate(), QDate(2024, 2, 29));
        QCOMPARE(rs.at(0, "SZAMFDAT").toDate(), QDate::currentDate());
        QCOMPARE(rs.at(0, "KOTOTTE").toInt(), 100);
        QCOMPARE(rs.at(0, "BIZTOSITO").toInt(), 5);
        QCOMPARE(rs.at(0, "ELETMKOD").toString(), QStringLiteral("E1"));
        QCOMPARE(rs.at(0, "AJSZAM").toString(), QStringLiteral("AJ-1"));
        QCOMPARE(rs.at(0, "SzerződésSorszáma").toInt(), 1);
        QCOMPARE(rs.at(0, "B_KtvSzam").toString(), QStringLiteral("KTV-1"));
        // The contract was chosen without a vehicle.
        QVERIFY(rs.at(0, "FlottaID").isNull());
        QVERIFY(rs.at(0, "SzlasorID").isNull());
        // the entry empties, the contract's displays stay
        for (QLineEdit* f :
             {w.ÉvesDíj, w.Jutalékkulcs, w.JutalékAlap, w.JutalékÖsszeg, w.ÉrvényesTól, w.ÉrvényesIg})
            QVERIFY(f->text().isEmpty());
        // The client, the address and the agent are emptied together with the entry. What stays is
        // the start, the payment frequency and the text in the picker.
        QVERIFY(w.Ügyfélnév->text().isEmpty() && w.Címe->text().isEmpty() && w.Üzletkötő->text().isEmpty());
        QCOMPARE(w.SzKezd->text(), QStringLiteral("2023.03.01"));
        QCOMPARE(w.FizÜtem->text(), QStringLiteral("negyedéves"));
        QCOMPARE(w.Keresendő->text(), QStringLiteral("KTV-1"));
        // a look-up that keeps the kind does not reload the key
        test::Szerzodes masik;
        masik.sorszam = 3;
        masik.ktv = QStringLiteral("KTV-3");
        test::addContract(masik);
        chooseRow(w, "KTV-3", 3);
        // KTV-3 has no received commission, so its proposal is binding again and the flag does not
        // change. The save emptied the key and nothing loads it, which leaves the amount empty as
        // well.
        QVERIFY(w.Kötési->isChecked());
        QCOMPARE(w.Jutalékkulcs->text(), QString());
        QCOMPARE(w.JutalékÖsszeg->text(), QString());
        QCOMPARE(w.ÉrvényesTól->text(), QStringLiteral("2023.03.01"));
        // the saved contract's next period is maintenance, from the day after the saved end
        chooseRow(w, "KTV-1", 1);
        // KTV-1 now has the period saved above, up to 2024.02.29, so the flag does change and the
        // maintenance key is loaded with it.
        QVERIFY(!w.Kötési->isChecked());
        QCOMPARE(w.Jutalékkulcs->text(), QStringLiteral("4"));
        QCOMPARE(w.ÉrvényesTól->text(), QStringLiteral("2024.03.01"));
    }

    void keyRewriteAsksOnlyTheMasterDataKeeper() {
        test::ScriptedPrompter p;
        Jutalekrogzites w;
        w.show();
        w.activateWindow();
        QVERIFY(test::waitActive(&w));
        chooseRow(w, "KTV-1", 1);
        type(w.Jutalékkulcs, "12");
        // The question comes as soon as the key field loses the focus, so the answer has to be
        // waiting before the focus is moved.
        p.answer(Answer::No);
        w.JutalékAlap->setFocus();  // the key loses the focus
        QCOMPARE(p.requests().size(), 1);
        QCOMPARE(p.requests().last().title, QStringLiteral("Jutalékkulcs-hiba"));
        // The typed 12 differs from the mode's 10, which is why the question came. After No the
        // mode keeps its own key and the 12 counts for this commission alone.
        QCOMPARE(test::fo().scalar("SELECT MODJUTKPRI FROM Modozat WHERE ModKod = 10").toDouble(), 10.0);
        type(w.Jutalékkulcs, "12,5");
        p.answer(Answer::Yes);
        w.JutalékAlap->setFocus();
        QCOMPARE(test::fo().scalar("SELECT MODJUTKPRI FROM Modozat WHERE ModKod = 10").toDouble(), 12.5);
        // Only the key that matches the binding flag is rewritten. The maintenance key of the same
        // mode is left alone.
        QCOMPARE(test::fo().scalar("SELECT MODFENPRI FROM Modozat WHERE ModKod = 10").toDouble(), 4.0);
        QCOMPARE(w.JutalékÖsszeg->text(), QStringLiteral("1500"));
        // the same key again asks nothing
        p.clear();
        // The key now equals the one stored in the mode, so there is nothing to rewrite.
        type(w.Jutalékkulcs, "12.5");
        w.JutalékAlap->setFocus();
        QVERIFY(p.requests().isEmpty());

        // a user without the master-data right is not asked and changes nothing
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {});
        type(w.Jutalékkulcs, "20");
        w.JutalékAlap->setFocus();
        QVERIFY(p.requests().isEmpty());
        QCOMPARE(test::fo().scalar("SELECT MODJUTKPRI FROM Modozat WHERE ModKod = 10").toDouble(), 12.5);
        // The typed key still applies to this commission, 20 % of 12000, even though it cannot be
        // stored in the mode.
        QCOMPARE(w.JutalékÖsszeg->text(), QStringLiteral("2400"));
    }

    // Another workstation stores the mode after the entry read it. A change of its other key refuses
    // nothing: the rewrite stores over it, both kept. A change of this key refuses the rewrite with
    // the shared question instead of storing over it; No keeps the key typed for the commission,
    // Yes reads the mode again and shows both keys to choose from, and hers, kept, ends stored.
    void keyRewriteOverAModeStoredMeanwhile_data() {
        QTest::addColumn<bool>("binding");  // the other workstation rewrote the binding key too
        QTest::newRow("the other key") << false;
        QTest::newRow("this key") << true;
    }
    void keyRewriteOverAModeStoredMeanwhile() {
        QFETCH(bool, binding);
        test::ScriptedPrompter p;
        Jutalekrogzites w;
        w.show();
        w.activateWindow();
        QVERIFY(test::waitActive(&w));
        chooseRow(w, "KTV-1", 1);
        // A second connection to the same database plays the other workstation. It writes after
        // the window has read the mode, so the window goes on working from the older row, with
        // keys 10 and 4.
        db::Connection other;
        other.open(test::fo().connectionText());
        // The other side uses the same rewrite function with a row version it has just read, so
        // its own store is accepted. It sets either the binding key to 7 or the maintenance key to
        // 5.
        modozatKulcsCsere(other, {{10, QStringLiteral("Casco"), binding, binding ? 7.0 : 5.0},
                                  db::rowVersionOf(modozatSor(other, 10), 0)});
        const auto key = [](const char* column) {
            return test::fo()
                .scalar(QStringLiteral("SELECT %1 FROM Modozat WHERE ModKod = 10").arg(QLatin1String(column)))
                .toDouble();
        };
        QStringList choice;
        // Installs a handler that answers the window showing both values and records what it
        // offered in `choice`. The handler is global, so each path through the test has to remove
        // it again with `setModalHandler({})`.
        test::answerKeptValues(choice);
        const QString question = reloadKeepingEditsQuestion(QStringLiteral("„Casco” módozat"));
        type(w.Jutalékkulcs, "12");
        p.answer(Answer::Yes);  // rewrite the stored key
        if (!binding) {
            // One question only, whether to rewrite the key. Both changes survive: 12 from this
            // window and 5 from the other workstation.
            w.JutalékAlap->setFocus();
            setModalHandler({});
            QCOMPARE(p.requests().size(), 1);
            QCOMPARE(key("MODJUTKPRI"), 12.0);
            QCOMPARE(key("MODFENPRI"), 5.0);
            return;
        }
        // Answers are used up in the order the questions come: first Yes to the rewrite, then No
        // to the shared question that follows the refusal.
        p.answer(Answer::No);  // not read again
        w.JutalékAlap->setFocus();
        QCOMPARE(p.requests().size(), 2);
        QCOMPARE(p.lastText(), question);
        // The other workstation's key was not overwritten.
        QCOMPARE(key("MODJUTKPRI"), 7.0);
        QCOMPARE(w.Jutalékkulcs->text(), QStringLiteral("12"));
        p.clear();
        // Going back into the field is needed so that it can lose the focus a second time and
        // start the rewrite again.
        w.Jutalékkulcs->setFocus();
        p.answer(Answer::Yes);
        p.answer(Answer::Yes);  // read again
        w.JutalékAlap->setFocus();
        QCOMPARE(p.requests().size(), 2);
        QCOMPARE(p.lastText(), question);
        // The choice offered is the typed key against the stored one, in that order.
        QCOMPARE(choice, QStringList{QStringLiteral("12 / 7")});
        QCOMPARE(w.Jutalékkulcs->text(), QStringLiteral("12"));  // hers, chosen
        // read again with hers kept and rewritten by that store
        setModalHandler({});
        // The rewrite succeeds this time because it rests on the freshly read mode. The
        // maintenance key is still 4, as neither side touched it.
        QCOMPARE(key("MODJUTKPRI"), 12.0);
        QCOMPARE(key("MODFENPRI"), 4.0);
    }

    // The travel batch started on a second workstation while the first one's batch is still open:
    // the second waits for it, then finds every contract recorded and stores nothing.
    void travelBatchFromTwoWorkstations() {
        test::addInsurer(6, "Európai Utazási", "EUB");
        test::addMode(11, "Utas", 15.0, {}, 0);
        for (int n = 2; n <= 4; ++n) {
            test::Szerzodes sz;
            sz.sorszam = n;
            sz.ktv = QStringLiteral("UT-%1").arg(n);
            sz.modozat = 11;
            sz.biztosit = 6;
            sz.kezdet = QDate(2024, 5, 10);
            sz.edij = 1000;
            test::addContract(sz);
        }
        db::Connection& first = test::fo();
        // Holds the batch's job open on the first connection. The batch run below stays inside
        // this transaction, so its rows are not yet committed when the second workstation starts.
        auto held = std::make_unique<db::JobTransaction>(first, kTravelCommissionJob);
        utasJutalekokRogzitese(first);
        // Runs the second batch on its own connection while the first still holds the job, then
        // calls the last function to commit and let go. An empty result means that the second
        // batch ended without an error.
        const QString failure = test::runWhileHeld(
            test::lastConnectionText(), [](db::Connection& second) { utasJutalekokRogzitese(second); },
            [&] {
                held->commit();
                held.reset();
            });
        QCOMPARE(failure, QString());
        // Three rows and not six: once it was let in, the second batch saw the committed rows and
        // skipped those contracts.
        QCOMPARE(test::count("jutprinc"), 3);
        QCOMPARE(test::count("jutprinc", "JutOka = 201 AND \"SzerződésSorszáma\" IN (2, 3, 4)"), 3);
        // an older database holding such a row twice keeps both at the schema update, which names
        // them, until the extra one is deleted
        ex("DROP INDEX ux_jutprinc_utas");
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, TERHKEZD, TERHVEGE, JutOka) SELECT "
           "\"SzerződésSorszáma\", KTVSZAM, TERHKEZD, TERHVEGE, JutOka FROM jutprinc WHERE "
           "\"SzerződésSorszáma\" = 2");
        const QStringList notices = db::Schema::ensure(test::fo());
        // One notice for the one duplicated contract, naming its policy number. The row count
        // stays at 4, so the update removes nothing by itself.
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].contains(QStringLiteral("(UT-2)")), qPrintable(notices[0]));
        QCOMPARE(test::count("jutprinc"), 4);
        // The copy was inserted last and so has the highest serial number. With it gone, the next
        // update has nothing to report and the index is back, as the refused insert below shows.
        ex("DELETE FROM jutprinc WHERE \"Sorszám\" = (SELECT MAX(\"Sorszám\") FROM jutprinc)");
        QCOMPARE(db::Schema::ensure(test::fo()), QStringList());
        // the schema holds one such row per contract and period whoever writes it
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", TERHKEZD, TERHVEGE, JutOka) SELECT "
                            "\"SzerződésSorszáma\", TERHKEZD, TERHVEGE, JutOka FROM jutprinc WHERE "
                            "\"SzerződésSorszáma\" = 2",
                            {}));
    }

    // The travel batch records the travel insurer's live contracts once each, by the positions of
    // D_JutPrinc_insert; the button runs it in its installation.
    void travelBatchRecordsEachTravelContractOnce() {
        test::addInsurer(6, "Európai Utazási", "EUB");
        test::addMode(11, "Utas", 15.0, {}, 0);
        test::addMode(12, "Utas kulcs nélkül", {}, {}, 0);
        // One contract for the batch. `rogzit` is the expected outcome, and the fields before it
        // are the conditions that decide it.
        struct Eset {
            int sorszam;
            int modozat;
            bool flotta;
            bool storno;
            bool mar;  // already has received commission
            QVariant lejar;
            bool rogzit;
        };
        // Each contract that is left out has a single reason for it: 3 is cancelled, 4 already has
        // received commission, 5 has a mode without a key and 6 is a fleet contract. Contracts 2
        // and 7 are both recorded and differ in having an expiry or not.
        const QList<Eset> esetek{
            {2, 11, false, false, false, QDate(2024, 5, 20), true},
            {3, 11, false, true, false, {}, false},
            {4, 11, false, false, true, {}, false},
            {5, 12, false, false, false, {}, false},
            {6, 11, true, false, false, {}, false},
            {7, 11, false, false, false, {}, true},
        };
        for (const Eset& e : esetek) {
            test::Szerzodes sz;
            sz.sorszam = e.sorszam;
            sz.ktv = QStringLiteral("UT-%1").arg(e.sorszam);
            sz.modozat = e.modozat;
            sz.biztosit = 6;
            sz.kezdet = QDate(2024, 5, 10);
            sz.edij = 9999;
            sz.flotta = e.flotta ? 1 : 0;
            if (e.storno) sz.storno = QDate(2024, 5, 11);
            sz.ajszam = QStringLiteral("AJ-U%1").arg(e.sorszam);
            test::addContract(sz);
            if (e.lejar.isValid())
                ex("UPDATE Szerzek SET \"Lejár\" = ? WHERE \"Szerződéssorszám\" = ?", {e.lejar, e.sorszam});
            if (e.mar) ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", OSSZEG) VALUES (?, 1)", {e.sorszam});
        }
        QCOMPARE(db::Procedures::parameters("D_utasJutalekInsert").size(), 0);
        utasJutalekokRogzitese(test::fo());
        utasJutalekokRogzitese(test::fo());  // a second run finds nothing new
        // Contract 4 keeps exactly the row it had before. The contracts recorded by the batch have
        // one row even after two runs, and the others have none.
        for (const Eset& e : esetek)
            QVERIFY2(test::count("jutprinc", "\"SzerződésSorszáma\" = ?", {e.sorszam}) ==
                         (e.rogzit || e.mar ? 1 : 0),
                     qPrintable(QString::number(e.sorszam)));
        // Contract 1 comes from `init` and belongs to insurer 5.
        QCOMPARE(test::count("jutprinc", "\"SzerződésSorszáma\" = 1"), 0);  // not the travel insurer
        const db::ResultSet rs = test::fo().query("SELECT * FROM jutprinc WHERE \"SzerződésSorszáma\" = 2");
        const auto r = [&](const char* oszlop) { return rs.at(0, QString::fromUtf8(oszlop)); };
        QCOMPARE(r("MODKOD").toInt(), 11);
        QCOMPARE(r("KTVSZAM").toString(), QStringLiteral("UT-2"));
        QCOMPARE(r("EVESDIJ").toDouble(), 9999.0);
        QCOMPARE(r("SZAZALEK").toDouble(), 15.0);
        QCOMPARE(r("OSSZEG").toDouble(), 1500.0);  // 1499.85 rounded
        QCOMPARE(r("JUTALAP").toDouble(), 9999.0);
        QCOMPARE(r("TERHKEZD").toDate(), QDate(2024, 5, 10));
        QCOMPARE(r("TERHVEGE").toDate(), QDate(2024, 5, 20));
        QCOMPARE(r("SZAMFDAT").toDate(), QDate::currentDate());
        QCOMPARE(r("KOTOTTE").toInt(), 100);
        QCOMPARE(r("KIFIZETVE").toInt(), 0);
        QCOMPARE(r("BIZTOSITO").toInt(), 6);
        QCOMPARE(r("ELETMKOD").toString(), QStringLiteral("E1"));
        QCOMPARE(r("JUTTIPUS").toInt(), 1);
        QCOMPARE(r("AJSZAM").toString(), QStringLiteral("AJ-U2"));
        // The batch records no user, unlike a row saved by hand in the window, which carries one.
        QVERIFY(r("ROGZUI").isNull());
        QCOMPARE(r("Type").toInt(), 0);
        QCOMPARE(r("JutOka").toInt(), 201);
        QCOMPARE(r("B_KtvSzam").toString(), QStringLiteral("UT-2"));
        QVERIFY(r("FlottaID").isNull());
        // without an expiry the period ends on the start
        QCOMPARE(test::fo().scalar("SELECT TERHVEGE FROM jutprinc WHERE \"SzerződésSorszáma\" = 7").toDate(),
                 QDate(2024, 5, 10));

        // the window's button runs the same batch
        test::Szerzodes uj;
        uj.sorszam = 8;
        uj.ktv = QStringLiteral("UT-8");
        uj.modozat = 11;
        uj.biztosit = 6;
        test::addContract(uj);
        // The session's key is set before the window is built, because the constructor decides
        // from it whether the button is shown.
        munkamenet().CegKulcs = QStringLiteral("Vorkentasil");
        Jutalekrogzites w;
        w.Command2->click();
        QCOMPARE(test::count("jutprinc", "\"SzerződésSorszáma\" = 8"), 1);
    }

    void travelButtonOnlyInItsInstallation() {
        Jutalekrogzites w;
        QVERIFY(w.Command2->isHidden());
        munkamenet().CegKulcs = QStringLiteral("VORKENTASIL");
        // The first window was built before the key was set and the second after it, with nothing
        // else changed between them. The key is also spelled in different letter case here than in
        // the batch test.
        Jutalekrogzites v;
        QVERIFY(!v.Command2->isHidden());
    }
};

}  // namespace tst_commissionentry

// Supplies a `main` with the application object that the widgets need. The moc file is included
// after it because the `Q_OBJECT` class is declared in this source file and not in a header.
QTEST_MAIN(tst_commissionentry::TestCommissionEntry)
#include "tst_commissionentry.moc"
