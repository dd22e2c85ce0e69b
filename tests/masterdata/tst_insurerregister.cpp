// The insurer register "Biztosító törzs": recording, changing, deleting and choosing insurers,
// the checks of a save, and a save that fails part-way, on both backends.
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "keptchoice.h"
#include "masterdata/insurercombos.h"
#include "masterdata/insurerfields.h"
#include "masterdata/insurerrecord.h"
#include "masterdata/insurerschema.h"
#include "masterdata/insurerwindow.h"
#include "masterdatafixture.h"
#include "scriptedprompter.h"
#include "testdb.h"
#include "windowwaits.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {
using test::conn;

// Stores one main insurer. An insurer row refers to it by the short code, while the combo shows
// the name: with (2, "ÁB", "Állami Biztosító"), choosing "Állami Biztosító" stores "ÁB".
void fobiztosito(int id, const QString& kod, const QString& nev, int tipus = 0) {
    conn().execute(QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) "
                                  "VALUES (?, ?, ?, ?)"),
                   {id, kod, nev, tipus});
}

// Stores one code-table row. TKOD picks the list it appears in ("4" fills CmbFizmód, "5" fills
// CmbValuta) and AZON is what an insurer stores: choosing "Készpénz" puts 42 in FMOD.
void szotar(int azon, const QString& tkod, const QString& kod, const QString& nev) {
    conn().execute(QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (?, ?, ?, ?)"),
                   {azon, tkod, kod, nev});
}

// An insurer stored directly (BiztKod, name, address, main insurer).
void addInsurer(int kod, const QString& nev, const QString& cim, const QString& fo) {
    // Writing the row directly skips the checks of a save and the drawing of a key. A test can
    // therefore fix BiztKod itself, or store a main insurer code that has no row. The -1 in the
    // last four columns is the value a save stores for a list with nothing chosen, and the 15 is
    // the term TxtFHat shows.
    conn().execute(
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim, \"Főbiztosító\", FIDO, FMOD, "
                       "CBSZLA, VALUTA, NYELV) VALUES (?, ?, ?, ?, 15, -1, -1, -1, -1)"),
        {kod, nev, cim, fo});
}

int biztositoDarab() {
    return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Biztosit")).toInt();
}

// A code that is not stored gives an empty result rather than an error, which is how the delete
// test sees that the row is gone.
db::ResultSet biztositoSor(int kod) {
    return conn().query(QStringLiteral("SELECT * FROM Biztosit WHERE BiztKod = ?"), {kod});
}

// Chooses an entry by its exact text. QVERIFY2 leaves only this helper when the text is missing:
// the calling test is marked as failed but runs on with the old choice.
void valaszt(QComboBox* k, const QString& szoveg) {
    const int i = k->findText(szoveg);
    QVERIFY2(i >= 0, qPrintable(szoveg));
    k->setCurrentIndex(i);
}

// The same for the main-insurer combo: the search goes by the name shown, while value() afterwards
// gives the short code.
void fobiztValaszt(TobboszlopKombo* k, const QString& nev) {
    const int i = k->findText(nev);
    QVERIFY2(i >= 0, qPrintable(nev));
    k->setListIndex(i);
}

// True only when all twelve entry fields are enabled. False means that at least one is locked, not
// that all are, so tests of the locked state look at a field directly.
bool szerkesztheto(BiztRogz& w) {
    for (QWidget* m : std::initializer_list<QWidget*>{w.FőBizt, w.BNeve, w.BCíme, w.Vezető, w.TxtAdószám,
                                                      w.TxtEUAdószám, w.TxtFHat, w.TxtÜgynökkód, w.CmbBszla,
                                                      w.CmbFizmód, w.CmbValuta, w.CmbNyelv})
        if (!m->isEnabled()) return false;
    return true;
}
}  // namespace

// QtTest calls init and cleanup around each test function and each of its data rows, so every run
// starts from a new database with the same few rows, and keys and counts can be compared with
// fixed numbers.
class TestInsurerRegister : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are global data: QtTest repeats every test function for each of them, and
    // multiplies them with the function's own rows where it has a _data slot.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::masterdataRegisztral(); }
    void init() {
        // The window takes its mode from the session when it is built, so values left by another
        // test, such as the 17 set in chooseMode, must not reach the next one.
        resetMunkamenet();
        // the tests bring their own main insurers in place of the catalogue a new database starts with
        test::frissAdatbazisFoBiztositokNelkul();
        // Three main insurers, the last with tipus 1. The type does not keep it out of the
        // window's list, which is expected to hold all three.
        fobiztosito(1, QStringLiteral("AXA"), QStringLiteral("AXA Biztosító"));
        fobiztosito(2, QStringLiteral("ÁB"), QStringLiteral("Állami Biztosító"));
        fobiztosito(3, QStringLiteral("OTP"), QStringLiteral("OTP Bank"), 1);
        // The first argument is the key that the saved columns are compared with later: 42 for the
        // payment mode and 51 for the currency.
        szotar(41, QStringLiteral("4"), QStringLiteral("ATU"), QStringLiteral("Átutalás"));
        szotar(42, QStringLiteral("4"), QStringLiteral("KP"), QStringLiteral("Készpénz"));
        szotar(51, QStringLiteral("5"), QStringLiteral("HUF"), QStringLiteral("forint"));
        szotar(52, QStringLiteral("5"), QStringLiteral("EUR"), QStringLiteral("euró"));
        szotar(71, QStringLiteral("7"), QStringLiteral("HU"), QStringLiteral("magyar"));
        // The bank of the account below, which points here through BANK = 31. The two together
        // give the entry "OTP Bank - 11773016-1" in CmbBszla.
        szotar(31, QStringLiteral("3"), QStringLiteral("OTP"), QStringLiteral("OTP Bank"));
        conn().execute(
            QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (7, 31, '11773016-1')"));
    }
    // Runs after a failed test as well, so failingSaveLeavesNothing needs no clean-up of its own
    // for the procedure it replaces.
    void cleanup() {
        registerInsurerProcedures();  // a test may have replaced one
        resetMunkamenet();
    }

    // The window's fields come from its table, and the table is sound as data.
    void fieldTableIsSound() {
        // The check returns one text per problem and nothing for a sound table. Joining the texts
        // shows all the problems in a single failure.
        const QStringList problems = test::fieldTableCheck(biztositoMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyFieldIsBuiltFromTheTable() {
        BiztRogz w;
        // Equal sizes show that no entry of the table was dropped on the way into the window; the
        // next check then looks at the fields themselves.
        QCOMPARE(w.mezok().table().size(), biztositoMezok().size());
        const QStringList problems = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(w.TxtÜgynökkód->maxLength(), 50);
        // With a list that takes no typing, the main insurer is either one of the stored ones or
        // not chosen at all.
        QVERIFY(!w.FőBizt->isEditable());
    }

    void proceduresHaveFullParameterLists() {
        // Arguments reach a procedure by position, so the count and order matter. A change takes
        // 13 values against 12 for a new insurer, and the code of the insurer to change is the
        // third of them.
        QCOMPARE(db::Procedures::parameters(QStringLiteral("BiztRögzítés")).size(), 12);
        QCOMPARE(db::Procedures::parameters(QStringLiteral("BiztMódosítás")).size(), 13);
        QCOMPARE(db::Procedures::parameters(QStringLiteral("BiztMódosítás")).at(2),
                 QStringLiteral("@BiztKod"));
        QVERIFY(WindowRegistry::has(QStringLiteral("BiztRögz")));
    }

    void emptyRegister() {
        test::ScriptedPrompter p;
        BiztRogz w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Biztosító törzs"));
        // The single row is the heading, so insurers start at row 1 and the row count is always
        // one above their number.
        QCOMPARE(w.Lista->rows(), 1);
        QCOMPARE(w.Lista->textMatrix(0, 1), QStringLiteral("Biztosító neve"));
        QCOMPARE(w.TxtFHat->text(), QStringLiteral("0"));
        QVERIFY(w.BNeve->text().isEmpty());
        // An index of -1 means that nothing is chosen. The list does have entries, but none is
        // picked in advance.
        QCOMPARE(w.FőBizt->listIndex(), -1);
        QVERIFY(!w.CmdB[BiztRogz::Modosit]->isEnabled());
        QVERIFY(!w.CmdB[BiztRogz::Torles]->isEnabled());
        // The list and the fields are enabled in turn: while browsing the list is open and the
        // fields are locked, and during an entry it is the other way round.
        QVERIFY(w.Lista->isEnabled());
        QVERIFY(!w.BNeve->isEnabled());
        // The window is never shown in this test, so isVisible() would be false for every button.
        // isVisibleTo(&w) tells whether the button would appear once the window does.
        QVERIFY(!w.CmdB[BiztRogz::Kivalaszt]->isVisibleTo(&w));
        // Neither the list keys modify or delete.
        QTest::keyClick(w.Lista->table(), Qt::Key_Insert);
        QTest::keyClick(w.Lista->table(), Qt::Key_Delete);
        QVERIFY(!w.szerkeszt());
        // Delete on the empty list stops before its question, so nothing was asked.
        QVERIFY(p.requests().isEmpty());
        // The option lists come from the code table and the bank accounts.
        QCOMPARE(w.CmbFizmód->count(), 2);
        // EUR was stored after HUF, as 52 against 51, yet comes first: the entries do not follow
        // the order of their keys.
        QCOMPARE(w.CmbValuta->itemText(0), QStringLiteral("EUR"));
        QCOMPARE(w.CmbBszla->itemText(0), QStringLiteral("OTP Bank - 11773016-1"));
        QCOMPARE(w.FőBizt->listCount(), 3);
    }

    // A new database's main insurers carry their names: the main-insurer list shows the name and
    // stores the short code.
    void newDatabaseMainInsurersHaveNames() {
        // Replaces the database made by init, from which the starting main insurers had been
        // removed, with one that still has them. The window has to be built after this to list
        // them.
        munkamenet().FoKapcsolat = test::openFresh();
        const db::ResultSet rs =
            conn().query(QStringLiteral("SELECT \"RövidNév\", \"BiztosítóNeve\" FROM \"főbiztosító\""));
        QCOMPARE(rs.recordCount(), int(startingMainInsurers().size()));
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QString kod = rs.at(i, 0).toString();
            const QString nev = rs.at(i, 1).toString();
            // A name that merely repeats the short code fails too, since the user would then see
            // codes in the list.
            QVERIFY2(!nev.trimmed().isEmpty() && nev != kod, qPrintable(kod + QLatin1String(": ") + nev));
        }
        test::ScriptedPrompter p;
        BiztRogz w;
        QCOMPARE(w.FőBizt->listCount(), int(startingMainInsurers().size()));
        fobiztValaszt(w.FőBizt, QStringLiteral("Allianz Hungária Biztosító Zrt."));
        QCOMPARE(w.FőBizt->value().toString(), QStringLiteral("AHB"));
        fobiztValaszt(w.FőBizt, QStringLiteral("Aegon Magyarország Biztosító Zrt."));
        // This code has a different name in the rows init stores, so finding it under this one
        // shows that the list was read from the new database.
        QCOMPARE(w.FőBizt->value().toString(), QStringLiteral("ÁB"));
    }

    // Follows one insurer through the whole path: "Új" opens the fields, "Rögzítés" stores them,
    // and the window then lists the insurer and reads it back with the fields locked again.
    void recordNewInsurer() {
        test::ScriptedPrompter p;
        BiztRogz w;
        w.CmdB_Click(BiztRogz::Uj);
        QVERIFY(w.szerkeszt());
        QVERIFY(w.ujBiztosito());
        QVERIFY(szerkesztheto(w));
        // Moving to another row would load that insurer over the values being typed, so the list
        // stays locked until the entry ends.
        QVERIFY(!w.Lista->isEnabled());
        // The background that marks an open entry. cancelRestoresShownInsurer checks that it goes
        // away again.
        QCOMPARE(w.BNeve->palette().color(QPalette::Base), QColor(255, 224, 192));

        fobiztValaszt(w.FőBizt, QStringLiteral("Állami Biztosító"));
        // The outer blanks must come back untrimmed, here and in the address and agent code. The
        // apostrophe would end a text literal early in a statement pasted together from values.
        const QString nev = QStringLiteral("  O'Hara és Társa Őrző Biztosító ");
        const QString cim = QStringLiteral("1111 Budapest, Árpád fejedelem útja 3. ");
        w.BNeve->setText(nev);
        w.BCíme->setText(cim);
        w.Vezető->setText(QStringLiteral("Kovács Ödön"));
        w.TxtAdószám->setText(QStringLiteral("12345678-2-41"));
        w.TxtEUAdószám->setText(QStringLiteral("HU12345678"));
        w.TxtÜgynökkód->setText(QStringLiteral(" ÜK-01 "));
        // Only the number is stored: FIDO is 30.0 below and the word is dropped. paymentTerm lists
        // more such inputs.
        w.TxtFHat->setText(QStringLiteral("30 nap"));
        // The bank account and the language are left without a choice, which is why their columns
        // hold -1 after the save.
        valaszt(w.CmbFizmód, QStringLiteral("Készpénz"));
        valaszt(w.CmbValuta, QStringLiteral("HUF"));
        w.CmdB_Click(BiztRogz::Rogzites);

        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QVERIFY(!w.szerkeszt());
        QCOMPARE(biztositoDarab(), 1);
        // The first key drawn in an empty table is 1.
        const db::ResultSet r = biztositoSor(1);
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.value("BiztNeve").toString(), nev);
        QCOMPARE(r.value("LevCim").toString(), cim);
        // The stored value is the short code, not the name that was chosen from the list.
        QCOMPARE(r.value("Főbiztosító").toString(), QStringLiteral("ÁB"));
        QCOMPARE(r.value("FiókVezető").toString(), QStringLiteral("Kovács Ödön"));
        QCOMPARE(r.value("ADOSZAM").toString(), QStringLiteral("12345678-2-41"));
        QCOMPARE(r.value("EUADOSZAM").toString(), QStringLiteral("HU12345678"));
        QCOMPARE(r.value("UGYNOKKOD").toString(), QStringLiteral(" ÜK-01 "));
        QCOMPARE(r.value("FIDO").toDouble(), 30.0);
        // Lists store the AZON of the chosen row: 42 belongs to "Készpénz" and 51 to "HUF".
        QCOMPARE(r.value("FMOD").toInt(), 42);
        QCOMPARE(r.value("VALUTA").toInt(), 51);
        QCOMPARE(r.value("CBSZLA").toInt(), -1);
        QCOMPARE(r.value("NYELV").toInt(), -1);

        // The list shows it with its main insurer, and the fields read it back unchanged.
        QCOMPARE(w.Lista->rows(), 2);
        QCOMPARE(w.Lista->textMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(w.Lista->textMatrix(1, 1), nev);
        // The list turns the stored "ÁB" back into the name. A code with no main insurer leaves
        // this cell empty, as unmatchedMainInsurerNeedsChoosing shows.
        QCOMPARE(w.Lista->textMatrix(1, 3), QStringLiteral("Állami Biztosító"));
        QCOMPARE(w.Lista->textMatrix(1, 4), QStringLiteral("1"));
        QCOMPARE(w.BNeve->text(), nev);
        QCOMPARE(w.BCíme->text(), cim);
        QCOMPARE(w.FőBizt->value().toString(), QStringLiteral("ÁB"));
        QCOMPARE(w.CmbFizmód->currentText(), QStringLiteral("Készpénz"));
        // The stored -1 reads back as no choice and not as the first entry, so saving the insurer
        // again would not give it an account.
        QCOMPARE(w.CmbBszla->currentIndex(), -1);
        QVERIFY(!w.BNeve->isEnabled());
        QVERIFY(w.CmdB[BiztRogz::Modosit]->isEnabled());
        QVERIFY(w.CmdB[BiztRogz::Torles]->isEnabled());
    }

    void newStartsAsCopyAndChangeRewrites() {
        test::ScriptedPrompter p;
        // The codes run against the order of the names, 5 for Beta and 9 for Alfa, so a list
        // ordered by code would fail the first check.
        addInsurer(5, QStringLiteral("Beta Biztosító"), QStringLiteral("Győr"), QStringLiteral("AXA"));
        addInsurer(9, QStringLiteral("Alfa Biztosító"), QStringLiteral("Pécs"), QStringLiteral("ÁB"));
        BiztRogz w;
        // Ordered by name: Alfa first and current.
        QCOMPARE(w.Lista->textMatrix(1, 1), QStringLiteral("Alfa Biztosító"));
        QCOMPARE(w.BNeve->text(), QStringLiteral("Alfa Biztosító"));
        QCOMPARE(w.TxtFHat->text(), QStringLiteral("15"));

        // "Új" keeps the values shown: saving at once creates a second, equal insurer.
        w.CmdB_Click(BiztRogz::Uj);
        w.CmdB_Click(BiztRogz::Rogzites);
        QCOMPARE(biztositoDarab(), 3);
        // The new key is one above the highest stored code: 9 + 1 = 10. The gap between 5 and 9 is
        // not filled.
        const db::ResultSet masolat = biztositoSor(10);
        QCOMPARE(masolat.value("BiztNeve").toString(), QStringLiteral("Alfa Biztosító"));
        QCOMPARE(masolat.value("Főbiztosító").toString(), QStringLiteral("ÁB"));

        // Choose Beta (row 3: Alfa, Alfa, Beta) and change it.
        w.Lista->setRow(3);
        // Moving to a row loads its insurer into the fields, and the change that follows applies
        // to that insurer.
        QCOMPARE(w.BNeve->text(), QStringLiteral("Beta Biztosító"));
        QTest::keyClick(w.Lista->table(), Qt::Key_Insert);  // Insert acts as "Módosít"
        QVERIFY(w.szerkeszt());
        QVERIFY(!w.ujBiztosito());
        w.BNeve->setText(QStringLiteral("Béta Biztosító Zrt."));
        fobiztValaszt(w.FőBizt, QStringLiteral("OTP Bank"));
        w.CmdB_Click(BiztRogz::Rogzites);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        const db::ResultSet beta = biztositoSor(5);
        QCOMPARE(beta.value("BiztNeve").toString(), QStringLiteral("Béta Biztosító Zrt."));
        QCOMPARE(beta.value("Főbiztosító").toString(), QStringLiteral("OTP"));
        // The address was not touched, and the save writes it back as it was shown.
        QCOMPARE(beta.value("LevCim").toString(), QStringLiteral("Győr"));
        // Still three rows: the change went into row 5 and added none.
        QCOMPARE(biztositoDarab(), 3);
        // After the save the first insurer by name is current again.
        QCOMPARE(w.BNeve->text(), QStringLiteral("Alfa Biztosító"));
    }

    // Another workstation changes the insurer while the window changes its address: the bank
    // invoicing's agent code (a field the window stores) refuses the save, and Yes reads the
    // insurer as stored keeping the typed address, and both end stored; the address changed there
    // too asks, showing both; a column the window does not store refuses nothing.
    void changedMeanwhile_data() {
        // A piece of the SET list that the other workstation runs, pasted into the UPDATE below.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("address");  // stored in the end
        QTest::addColumn<QString>("agent");
        // Only the other side changed the agent code and only the window changed the address, so
        // reading again can keep both: "Szeged" and "U-7" are stored together.
        QTest::newRow("the agent code") << "UGYNOKKOD = 'U-7'" << true << "Szeged"
                                        << "U-7";
        // Both sides changed the address. The typed "Szeged" replaces "Debrecen" once the user has
        // seen the two values and agreed.
        QTest::newRow("the address too") << "LevCim = 'Debrecen'" << true << "Szeged"
                                         << "";
        // The assignment leaves every value as it was and only the version moves. As no stored
        // field differs, the save goes through without a question.
        QTest::newRow("the version alone") << "BiztKod = BiztKod" << false << "Szeged"
                                           << "";
    }
    void changedMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asked);
        QFETCH(QString, address);
        QFETCH(QString, agent);
        test::ScriptedPrompter p;
        addInsurer(1, QStringLiteral("Alfa"), QStringLiteral("Pécs"), QStringLiteral("AXA"));
        BiztRogz w;
        // The window has read the insurer before the other workstation writes, so it holds the
        // earlier version. The order of these steps is what makes the conflict.
        w.CmdB_Click(BiztRogz::Modosit);
        w.BCíme->setText(QStringLiteral("Szeged"));
        {
            // A connection of its own plays the other workstation. It goes out of scope before the
            // window saves.
            db::Connection masik;
            masik.open(conn().connectionText());
            // The version moves together with the data. An update that left it as it was would not
            // stand for another workstation's save.
            masik.execute(QStringLiteral("UPDATE Biztosit SET %1, %2 WHERE BiztKod = 1")
                              .arg(meanwhile, db::rowVersionBump()));
        }
        QStringList rows;
        // The handler and the answer must be in place before the click, because the save waits for
        // both inside the call. Each line collected in rows reads "typed / stored".
        test::answerKeptValues(rows);
        if (asked) p.answer(Answer::Yes);
        w.CmdB_Click(BiztRogz::Rogzites);
        // The prompter counts only the question. The list of kept values is answered by the modal
        // handler and appears in rows instead.
        QCOMPARE(p.requests().size(), asked ? 1 : 0);
        // Values are listed only for a field changed on both sides, so the agent code row leaves
        // the list empty even though a question was asked.
        QCOMPARE(rows, meanwhile.startsWith(QLatin1String("LevCim")) ? QStringList{"Szeged / Debrecen"}
                                                                     : QStringList());
        if (asked) {
            QCOMPARE(p.lastText(), reloadKeepingEditsQuestion(QStringLiteral("„Alfa” biztosító")));
        }
        // read again with the typed address kept, stored by that store
        setModalHandler({});
        // "Rögzítés" was clicked once: after Yes the window reads the insurer again and finishes
        // the save itself, which ends the entry.
        QVERIFY(!w.szerkeszt());
        QCOMPARE(biztositoSor(1).value("LevCim").toString(), address);
        QCOMPARE(biztositoSor(1).value("UGYNOKKOD").toString(), agent);
    }

    void cancelRestoresShownInsurer() {
        test::ScriptedPrompter p;
        addInsurer(1, QStringLiteral("Alfa"), QStringLiteral("Pécs"), QStringLiteral("AXA"));
        BiztRogz w;
        w.CmdB_Click(BiztRogz::Modosit);
        w.BNeve->setText(QStringLiteral("Más"));
        w.CmdB_Click(BiztRogz::Megsem);
        QVERIFY(!w.szerkeszt());
        // Cancelling puts the stored name back into the field, and the row in the database was
        // never written.
        QCOMPARE(w.BNeve->text(), QStringLiteral("Alfa"));
        QCOMPARE(biztositoSor(1).value("BiztNeve").toString(), QStringLiteral("Alfa"));
        QVERIFY(w.BNeve->palette().color(QPalette::Base) != QColor(255, 224, 192));
    }

    void checks_data() {
        QTest::addColumn<QString>("fo");
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QString>("cim");
        QTest::addColumn<QString>("uzenet");
        QTest::newRow("no main insurer") << QString() << "Név"
                                         << "Cím"
                                         << "Pénzintézet nincs megadva!";
        // A name made of blanks counts as missing, although blanks around a real name are kept
        // when it is stored.
        QTest::newRow("blank name") << "AXA Biztosító"
                                    << "   "
                                    << "Cím"
                                    << "Biztosító neve nincs megadva!";
        QTest::newRow("empty address") << "AXA Biztosító"
                                       << "Név"
                                       << ""
                                       << "Cím nincs megadva!";
        // With all three values missing only one message appears. The main insurer is checked
        // first, and the save stops at the first value that fails.
        QTest::newRow("main insurer first") << QString() << ""
                                            << ""
                                            << "Pénzintézet nincs megadva!";
    }
    void checks() {
        QFETCH(QString, fo);
        QFETCH(QString, nev);
        QFETCH(QString, cim);
        QFETCH(QString, uzenet);
        test::ScriptedPrompter p;
        BiztRogz w;
        w.CmdB_Click(BiztRogz::Uj);
        // When nothing is chosen here the combo stays at -1, as it stands in an empty register.
        if (!fo.isEmpty()) fobiztValaszt(w.FőBizt, fo);
        w.BNeve->setText(nev);
        w.BCíme->setText(cim);
        w.CmdB_Click(BiztRogz::Rogzites);
        QCOMPARE(p.requests().size(), 1);
        QCOMPARE(p.requests().at(0).text, uzenet);
        QCOMPARE(p.requests().at(0).title, QStringLiteral("Biztosító törzs"));
        QCOMPARE(p.requests().at(0).icon, Icon::Critical);
        QCOMPARE(biztositoDarab(), 0);
        // A refused save leaves the entry open with the text as typed, the three blanks included,
        // so the user can correct it and save again.
        QVERIFY(w.szerkeszt());
        QCOMPARE(w.BNeve->text(), nev);
        QCOMPARE(w.BCíme->text(), cim);
    }

    void unmatchedMainInsurerNeedsChoosing() {
        test::ScriptedPrompter p;
        // "XYZ" matches none of the three main insurers, so the list has no name to show and the
        // combo has no entry to select.
        addInsurer(4, QStringLiteral("Régi"), QStringLiteral("Cím"), QStringLiteral("XYZ"));
        BiztRogz w;
        QCOMPARE(w.Lista->textMatrix(1, 3), QString());
        QCOMPARE(w.FőBizt->listIndex(), -1);
        w.CmdB_Click(BiztRogz::Modosit);
        w.CmdB_Click(BiztRogz::Rogzites);
        QCOMPARE(p.lastText(), QStringLiteral("Pénzintézet nincs megadva!"));
        // The save was refused before anything was written. The unknown code therefore stays in
        // the row and is not replaced by an empty one.
        QCOMPARE(biztositoSor(4).value("Főbiztosító").toString(), QStringLiteral("XYZ"));
    }

    void deleteAsksFirst() {
        test::ScriptedPrompter p;
        addInsurer(1, QStringLiteral("Alfa"), QStringLiteral("Pécs"), QStringLiteral("AXA"));
        addInsurer(2, QStringLiteral("Béta"), QStringLiteral("Győr"), QStringLiteral("AXA"));
        BiztRogz w;
        // Rows follow the names, so row 2 is "Béta".
        w.Lista->setRow(2);
        // The answer has to be queued first, since the key press returns only after the question
        // has been dealt with.
        p.answer(Answer::No);
        QTest::keyClick(w.Lista->table(), Qt::Key_Delete);
        QCOMPARE(p.lastText(), QStringLiteral("Valóban törölni kell a Béta-t?"));
        QCOMPARE(biztositoDarab(), 2);
        // After No the same row is still current, so the button now deletes "Béta" without its
        // being chosen again.
        p.answer(Answer::Yes);
        w.CmdB_Click(BiztRogz::Torles);
        QCOMPARE(biztositoDarab(), 1);
        QCOMPARE(biztositoSor(2).recordCount(), 0);
        QCOMPARE(w.Lista->rows(), 2);
        QCOMPARE(w.BNeve->text(), QStringLiteral("Alfa"));
    }

    void enterStartsNewInsurer() {
        test::ScriptedPrompter p;
        addInsurer(1, QStringLiteral("Alfa"), QStringLiteral("Pécs"), QStringLiteral("AXA"));
        BiztRogz w;
        // Enter in the list starts a new insurer, whereas Insert changes the current one.
        QTest::keyClick(w.Lista->table(), Qt::Key_Return);
        QVERIFY(w.szerkeszt());
        QVERIFY(w.ujBiztosito());
        // While an entry is made, no insurer can be deleted.
        QVERIFY(!w.CmdB[BiztRogz::Torles]->isEnabled());
    }

    void escapeClosesTheListThenAsksBeforeDiscarding() {
        test::ScriptedPrompter p;
        // Created on the heap because the window may delete itself on closing. The QPointer turns
        // null when that happens, so each later step can tell whether it is still there.
        auto* w = new BiztRogz;
        QPointer<BiztRogz> alive(w);
        w->show();
        QVERIFY(test::waitExposed(w));
        w->CmdB_Click(BiztRogz::Uj);
        w->BNeve->setText(QStringLiteral("Gépelt név"));
        // Escape that closes an open drop-down list closes the list only
        w->CmbFizmód->setFocus();
        w->CmbFizmód->showPopup();
        // The drop-down opens and closes through events, so both states are waited for rather than
        // checked once.
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The key goes to the drop-down's own window, since an open popup takes the keyboard. Sent
        // to the main window it would test the wrong Escape.
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(alive && w->isVisible());
        QVERIFY(p.requests().isEmpty());
        QApplication::setActiveWindow(w);  // the offscreen platform does not give it back itself
        // with the edit unsaved, Escape and the close box ask; No keeps what was typed
        p.answer(Answer::No);
        QTest::keyClick(w->BNeve, Qt::Key_Escape);
        QCOMPARE(p.lastText(), elvetesKerdes());
        QVERIFY(alive && w->isVisible());
        p.answer(Answer::No);
        // close() returns false when the window refuses to close, which it does here after the
        // answer No.
        QVERIFY(!w->close());
        QCOMPARE(w->BNeve->text(), QStringLiteral("Gépelt név"));
        QCOMPARE(p.requests().size(), 2);
        p.answer(Answer::Yes);
        QTest::keyClick(w->BNeve, Qt::Key_Escape);
        // The window may be hidden or already deleted at this point, and either counts as closed.
        QTRY_VERIFY(!alive || !w->isVisible());
        // If the window has deleted itself the pointer is null, and deleting null does nothing.
        delete alive.data();
    }

    void chooseMode() {
        test::ScriptedPrompter p;
        addInsurer(3, QStringLiteral("Alfa"), QStringLiteral("Pécs"), QStringLiteral("AXA"));
        // A non-zero value set before the window is built opens it for choosing. The window sets
        // it back to 0, so the next one opens in the ordinary mode.
        munkamenet().SzamlaAzonAtadas = 17;
        munkamenet().KivalasztottFajl = QStringLiteral("régi");
        auto* w = new BiztRogz;
        QPointer<BiztRogz> ablak(w);
        QVERIFY(w->valasztoMod());
        QCOMPARE(munkamenet().SzamlaAzonAtadas, 0);
        QVERIFY(w->CmdB[BiztRogz::Kivalaszt]->isVisibleTo(w));
        w->show();
        w->CmdB_Click(BiztRogz::Kivalaszt);
        // The chosen insurer is handed back through the session as text: BiztKod 3 becomes "3" and
        // replaces the old value.
        QCOMPARE(munkamenet().KivalasztottFajl, QStringLiteral("3"));
        // deleteLater() takes effect only when events are handled, and the test runs no event loop
        // here, so the pending deletion is carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ablak.isNull());
    }

    void chooseModeWithEmptyList() {
        test::ScriptedPrompter p;
        munkamenet().SzamlaAzonAtadas = 1;
        munkamenet().KivalasztottFajl = QStringLiteral("régi");
        auto* w = new BiztRogz;
        w->show();
        w->CmdB_Click(BiztRogz::Kivalaszt);
        // With no insurer to choose the old value is cleared. Left in place, "régi" would look
        // like a choice to the caller.
        QCOMPARE(munkamenet().KivalasztottFajl, QString());
    }

    // A save that fails after the procedure has written leaves nothing and keeps the entry.
    void failingSaveLeavesNothing() {
        test::ScriptedPrompter p;
        // Replaces the procedure under its own name and with its own parameter list, so the window
        // calls it as usual. Argument 0 is the insurer's name.
        db::Procedures::define(
            QStringLiteral("BiztRögzítés"), db::Procedures::parameters("BiztRögzítés"),
            [](db::Connection& c, QVariantList& a) -> db::ResultSet {
                // The row is written before the error is thrown, so a count of 0 afterwards can
                // come only from the save undoing its own work.
                c.execute(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (1, ?)"), {a[0]});
                throw db::DbError(QStringLiteral("megszakadt a kapcsolat"));
            });
        BiztRogz w;
        w.CmdB_Click(BiztRogz::Uj);
        fobiztValaszt(w.FőBizt, QStringLiteral("AXA Biztosító"));
        w.BNeve->setText(QStringLiteral("Félbemaradt"));
        w.BCíme->setText(QStringLiteral("Szeged"));
        w.CmdB_Click(BiztRogz::Rogzites);
        QCOMPARE(p.requests().size(), 1);
        QCOMPARE(p.lastText(),
                 failureText(QStringLiteral("A biztosító adatainak mentése közben hiba történt."),
                             QStringLiteral("megszakadt a kapcsolat")));
        QCOMPARE(biztositoDarab(), 0);
        QVERIFY(w.szerkeszt());
        // The entry is still one for a new insurer, so another save would add it rather than look
        // for a row to change.
        QVERIFY(w.ujBiztosito());
        QCOMPARE(w.BNeve->text(), QStringLiteral("Félbemaradt"));
        QCOMPARE(w.FőBizt->value().toString(), QStringLiteral("AXA"));
    }

    void paymentTerm_data() {
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<double>("ertek");
        // Text without a number counts as 0, and a word after a number is ignored. Both a comma
        // and a point are taken as the decimal sign: "12,5" gives 12.5.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("word") << "nap" << 0.0;
        QTest::newRow("number and word") << "30 nap" << 30.0;
        QTest::newRow("decimal comma") << "12,5" << 12.5;
        QTest::newRow("decimal point") << "7.5" << 7.5;
        QTest::newRow("blanks") << "  8 " << 8.0;
    }
    void paymentTerm() {
        QFETCH(QString, szoveg);
        QFETCH(double, ertek);
        QCOMPARE(fizetesiHataridoErtek(szoveg), ertek);
    }

    // A name longer than its column is refused on both backends alike, naming its field; a name
    // that fills the column is stored whole.
    void namesHeldToTheirColumn() {
        // Calls the store directly, without the window, so the length is held by the store itself.
        BiztositoAdat a;
        a.foBiztosito = QStringLiteral("AXA");
        a.foBiztositoSzoveg = QStringLiteral("AXA Biztosító");
        a.nev = QString(10000, QLatin1Char('x'));
        a.cim = QStringLiteral("Cím");
        try {
            biztositoRogzit(conn(), a);
            QFAIL("a name of 10,000 characters was stored");
        } catch (const Error& e) {
            QCOMPARE(e.description(),
                     QStringLiteral("A(z) „Partner neve” mező legfeljebb 255 karakter hosszú lehet."));
        }
        QCOMPARE(biztositoDarab(), 0);
        // Exactly 255 characters is the longest name accepted. The refused attempt used up no key,
        // and this insurer gets code 1.
        a.nev = QString(255, QLatin1Char('x'));
        biztositoRogzit(conn(), a);
        a.cim = QString(256, QLatin1Char('c'));
        // One character too many in the address refuses the whole change, so the row still has its
        // first address.
        QVERIFY_THROWS_EXCEPTION(Error, biztositoModosit(conn(), 1, {a, 0}));
        QCOMPARE(biztositoSor(1).value("BiztNeve").toString(), a.nev);
        QCOMPARE(biztositoSor(1).value("LevCim").toString(), QStringLiteral("Cím"));
    }

    void keysComeFromTheDatabase() {
        // With 41 as the highest code the next two saves get 42 and 43. Saving the same data twice
        // makes two insurers, as equal names are not refused.
        addInsurer(41, QStringLiteral("Alfa"), QStringLiteral("Pécs"), QStringLiteral("AXA"));
        BiztositoAdat a;
        a.foBiztosito = QStringLiteral("AXA");
        a.foBiztositoSzoveg = QStringLiteral("AXA Biztosító");
        a.nev = QStringLiteral("Új");
        a.cim = QStringLiteral("Cím");
        biztositoRogzit(conn(), a);
        biztositoRogzit(conn(), a);
        QCOMPARE(biztositoSor(42).value("BiztNeve").toString(), QStringLiteral("Új"));
        QCOMPARE(biztositoSor(43).value("BiztNeve").toString(), QStringLiteral("Új"));
        // A list value never filled in is stored as -1, the same as in a save from the window.
        QCOMPARE(biztositoSor(43).value("FMOD").toInt(), -1);
    }
};

// QTEST_MAIN also creates the QApplication that the windows need. The class is declared in a
// source file, so the moc output is included right after it.
QTEST_MAIN(TestInsurerRegister)
#include "tst_insurerregister.moc"
