// The mode record and its saving, the year commission rows and MLM bands, the mode list file and
// the mode-code check, on both backends.
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "masterdata/modelist.h"
#include "masterdata/moderecord.h"
#include "masterdata/yearkey.h"
#include "masterdatafixture.h"
#include "scriptedprompter.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {
using test::conn;

// The starting record for the tests: it passes the checks as it stands, and each test then changes
// only the fields it is about. The commission keys go by position, so 20 is the binding key and 10
// the maintenance key that checks() overwrites as entries 0 and 1; the four empty entries stand
// for keys that were not filled in.
ModozatAdat alapModozat() {
    ModozatAdat a;
    a.megnevezes = QStringLiteral("Lakásbiztosítás");
    a.rovidNev = QStringLiteral("LAK");
    a.tipus = 11;
    a.evfordulo = 0;
    a.jutalek = {QStringLiteral("20"), QStringLiteral("10"), QString(), QString(), QString(), QString()};
    a.kotUtem = 1;
    a.fentUtem = 0;
    a.jutalekAlap = 0;
    return a;
}

// Reads the stored row back with every column, so a test can compare columns the record type has
// no field for, such as row_version.
db::ResultSet modozat(int kod) {
    return conn().query(QStringLiteral("SELECT * FROM Modozat WHERE ModKod = ?"), {kod});
}

// The table name is put into the statement as text because an SQL placeholder cannot stand for a
// table; callers pass only fixed names.
int darab(const QString& tabla) {
    return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt();
}
}  // namespace

// Every test starts on a new database made by init(), so the keys it expects (1, 2, 3) count from
// an empty table. The one thing kept in the object is the list of files handed to the opener,
// which only modeListFile() reads.
class TestModeRecord : public QObject {
    Q_OBJECT
    QStringList megnyitott_;

  private slots:
    // Rows added here are Qt's global data: each test function, with each of its own rows, runs
    // again for every backend.
    void initTestCase_data() { test::addBackendRows(); }
    // The opener is replaced once for the whole run, so a finished list is noted here and not
    // launched in another program. The lambda writes to a member of this object, which is why
    // init() has to empty that member before each test.
    void initTestCase() {
        test::masterdataRegisztral();
        setListaFajlMegnyito([this](const QString& f) { megnyitott_ << f; });
    }
    // Runs before every single data row, not just once for each function. A new data folder
    // matters as much as the new database: modeListFile() expects file numbering to begin at 0.
    void init() {
        resetMunkamenet();
        test::freshDataFolder();
        megnyitott_.clear();
        // the tests bring their own main insurers in place of the catalogue a new database starts with
        test::frissAdatbazisFoBiztositokNelkul();
    }
    void cleanup() { resetMunkamenet(); }

    // Position in the choice list against the code that is stored. The two agree up to 3 and then
    // part, position 4 being code 6 and position 5 code 7; with nothing chosen (-1) the code is 0,
    // the same as for the first entry.
    void commissionBaseCodes_data() {
        QTest::addColumn<int>("pozicio");
        QTest::addColumn<int>("kod");
        QTest::newRow("annual") << 0 << 0;
        QTest::newRow("sum insured") << 1 << 1;
        QTest::newRow("by count") << 2 << 2;
        QTest::newRow("travel") << 3 << 3;
        QTest::newRow("90%") << 4 << 6;
        QTest::newRow("85%") << 5 << 7;
        QTest::newRow("none") << -1 << 0;
    }
    void commissionBaseCodes() {
        QFETCH(int, pozicio);
        QFETCH(int, kod);
        QCOMPARE(jutalekAlapKod(pozicio), kod);
    }

    // The way back, from stored code to list position. It is not a plain inverse: code 5 shows as
    // position 3, which commissionBaseCodes() stores as 3, so a record holding 5 would come back
    // from such a round trip with 3. Null, 4 and unknown codes fall to position 0.
    void commissionBaseEntries_data() {
        QTest::addColumn<QVariant>("kod");
        QTest::addColumn<int>("pozicio");
        QTest::newRow("null") << QVariant() << 0;
        QTest::newRow("2") << QVariant(2) << 2;
        QTest::newRow("old 4") << QVariant(4) << 0;
        QTest::newRow("old 5") << QVariant(5) << 3;
        QTest::newRow("6") << QVariant(6) << 4;
        QTest::newRow("7") << QVariant(7) << 5;
        QTest::newRow("other") << QVariant(12) << 0;
    }
    void commissionBaseEntries() {
        QFETCH(QVariant, kod);
        QFETCH(int, pozicio);
        QCOMPARE(jutalekAlapPozicio(kod), pozicio);
    }

    // Each row gives the input, the expected message and the state of the MLM field afterwards.
    // That last column shows how far the check got: the field is still empty when the anniversary
    // stops it, and is filled with 0 in every other row, including those refused for a commission
    // key.
    void checks_data() {
        QTest::addColumn<int>("evford");
        QTest::addColumn<int>("tipus");
        QTest::addColumn<QString>("kotesi");
        QTest::addColumn<QString>("fenntartasi");
        QTest::addColumn<int>("fentUtem");
        QTest::addColumn<QString>("uzenet");  // empty: passes
        QTest::addColumn<bool>("ikon");
        QTest::addColumn<QString>("mlm");  // TxtMLM afterwards
        const QString evf = QStringLiteral("Évforduló nincs megadva!");
        const QString kulcs = QStringLiteral("A jutalékkulcs kitöltése kötelező!");
        QTest::newRow("ok") << 0 << 0 << "20"
                            << "10" << 0 << "" << false << "0";
        QTest::newRow("no anniversary") << -1 << 0 << "20"
                                        << "10" << 0 << evf << true << "";
        // With type 1 a missing anniversary is accepted, while the same input with type 0 is
        // refused in the row above.
        QTest::newRow("no anniversary, bank") << -1 << 1 << "20"
                                              << "10" << 0 << "" << false << "0";
        // Both the anniversary and the binding key are wrong here, which fixes the order: the
        // anniversary is reported and the key is not reached.
        QTest::newRow("anniversary before key") << -1 << 0 << "0"
                                                << "10" << 0 << evf << true << "";
        QTest::newRow("binding empty") << 0 << 0 << ""
                                       << "10" << 0 << kulcs << false << "0";
        // A key that is written out but equals zero counts as not filled in, so the test is on the
        // number and not only on empty text.
        QTest::newRow("binding 0,0") << 0 << 0 << "0,0"
                                     << "10" << 0 << kulcs << false << "0";
        QTest::newRow("maintenance empty") << 0 << 0 << "12,5"
                                           << "" << 0 << kulcs << false << "0";
        QTest::newRow("maintenance none chosen") << 0 << 0 << "12"
                                                 << "0" << -1 << kulcs << false << "0";
        // An empty maintenance key passes only with this schedule value; the row "maintenance
        // empty" has schedule 0 and is refused.
        QTest::newRow("no maintenance due") << 0 << 0 << "12"
                                            << "" << kNemJarFenntartasi << "" << false << "0";
    }
    // The type is handed over as its own argument; the record's own type stays 11 from
    // alapModozat() in every row, so only the argument decides the outcome.
    void checks() {
        QFETCH(int, evford);
        QFETCH(int, tipus);
        QFETCH(QString, kotesi);
        QFETCH(QString, fenntartasi);
        QFETCH(int, fentUtem);
        QFETCH(QString, uzenet);
        QFETCH(bool, ikon);
        QFETCH(QString, mlm);
        ModozatAdat a = alapModozat();
        a.evfordulo = evford;
        a.jutalek[0] = kotesi;
        a.jutalek[1] = fenntartasi;
        a.fentUtem = fentUtem;
        a.mlm = QString();
        // The check changes the record it is given as well as returning a refusal: an empty MLM
        // field comes back as 0. The result is empty when the record passes.
        const auto hiba = modozatEllenoriz(a, tipus);
        QCOMPARE(hiba ? hiba->uzenet : QString(), uzenet);
        // There is an icon to compare only when the record was refused, so the icon column of a
        // passing row has no effect.
        if (hiba) QCOMPARE(hiba->hibaIkon, ikon);
        QCOMPARE(a.mlm, mlm);
    }

    // Saves a mode, compares the row column by column, then saves over it. The call takes the data
    // with the version it was read at (-1 for a new mode), the new-or-update switch, the insurer
    // and the key of the edited mode, and returns the key of the stored row.
    void newModeAndItsUpdate() {
        ModozatAdat a = alapModozat();
        a.rovidNev = QStringLiteral("LAKÁSBIZT");  // longer than 6
        // Outer spaces, an apostrophe and double quotes have to come back unchanged; the
        // comparison below is with this very text.
        a.megnevezes = QStringLiteral(" Ügyfél's \"Otthon\" Plusz ");
        // Six keys by position, mixing a decimal comma and a decimal point. Entry 0 lands in
        // MODJUTKPRI, 1 in MODFENPRI, 2 in KMODJUTKPRI and the last in ModJutkK1; the two empty
        // ones become null, not zero.
        a.jutalek = {
            QStringLiteral("12,5"), QStringLiteral("3.25"), QStringLiteral("1"), QString(), QString(),
            QStringLiteral("2")};
        a.evfuggo = true;
        a.resp = QStringLiteral("30 nap");
        a.mlm = QString();
        a.sztornotartalek = QString();
        a.allListKodok = QStringLiteral("A1;B2;");
        a.eloTag = QStringLiteral("K-");
        a.utoTag = QStringLiteral("/Ő");
        a.luhn = true;
        a.jutalekAlap = 4;
        a.megjelenit = false;
        QCOMPARE(modozatMent(conn(), {a, -1}, true, 7, 0), 1);
        db::ResultSet r = modozat(1);
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.value("MODNEVE").toString(), a.megnevezes);
        // The ten-letter short name is cut to its first six letters without an error, unlike the
        // full name, which namesHeldToTheirColumn() shows being refused when too long.
        QCOMPARE(r.value("MODROVNEV").toString(), QStringLiteral("LAKÁSB"));
        QCOMPARE(r.value("MODBIZT").toInt(), 7);
        QCOMPARE(r.value("MODTIP").toInt(), 11);
        QCOMPARE(r.value("MODEVFUGGO").toInt(), 1);
        // A new row leaves these three columns null; the update further down writes them as 0, 0
        // and 5. Code reading them has to cope with null for modes that were never edited.
        QVERIFY(r.value("MODEVF").isNull());
        QVERIFY(r.value("MODJKP2").isNull());
        QVERIFY(r.value("MODKIFSZ").isNull());
        QCOMPARE(r.value("MODJUTKPRI").toDouble(), 12.5);
        QCOMPARE(r.value("MODFENPRI").toDouble(), 3.25);
        QCOMPARE(r.value("KMODJUTKPRI").toDouble(), 1.0);
        QVERIFY(r.value("KMODFENPRI").isNull());
        QVERIFY(r.value("ModFenk1").isNull());
        QCOMPARE(r.value("ModJutkK1").toDouble(), 2.0);
        // The record holds list position 4 and the row holds code 6, so the conversion tested in
        // commissionBaseCodes() is applied on saving.
        QCOMPARE(r.value("MODJALPRI").toInt(), 6);
        // The field was given as "30 nap": the number at its start is stored and the word after it
        // is dropped.
        QCOMPARE(r.value("RESP").toDouble(), 30.0);
        // The MLM total and the next column were left empty and are stored as 0, where an empty
        // commission key is stored as null.
        QCOMPARE(r.value("MLMOssz").toDouble(), 0.0);
        QCOMPARE(r.value("Sztornotartalek").toDouble(), 0.0);
        QCOMPARE(r.value("BiztositoKod").toString(), QStringLiteral("A1;B2;"));
        QCOMPARE(r.value("MODktvszelotag").toString(), QStringLiteral("K-"));
        QCOMPARE(r.value("MODktvszutotag").toString(), QStringLiteral("/Ő"));
        QCOMPARE(r.value("LUHNkell").toInt(), 1);
        QCOMPARE(r.value("ModKotUt").toInt(), 1);
        QCOMPARE(r.value("ModFentUt").toInt(), 0);
        QCOMPARE(r.value("EVFORD").toInt(), 0);

        // The second mode gets the next key; an update writes the switches of an existing mode.
        QCOMPARE(modozatMent(conn(), {alapModozat(), -1}, true, 7, 0), 2);
        // The values for the update. The three set to -1 stand for nothing chosen: type and
        // binding schedule keep -1 in the row, while the commission base turns into code 0.
        a.evfuggo = false;
        a.megjelenit = false;
        a.nyomtatvany = 5;
        a.tipus = -1;
        a.kotUtem = -1;
        a.jutalekAlap = -1;
        // over the version as the mode list shows it
        QCOMPARE(modozatMent(conn(), {a, r.value("row_version").toLongLong()}, false, 8, 1), 1);
        // Read again from the table, because the earlier result set still holds the values from
        // before the update.
        r = modozat(1);
        QCOMPARE(r.value("MODEVFUGGO").toInt(), 1);  // as created
        QCOMPARE(r.value("MODEVF").toInt(), 0);
        QCOMPARE(r.value("MODJKP2").toInt(), 0);
        QCOMPARE(r.value("MODKIFSZ").toInt(), 5);
        QCOMPARE(r.value("MODBIZT").toInt(), 8);
        QCOMPARE(r.value("MODTIP").toInt(), -1);
        QCOMPARE(r.value("ModKotUt").toInt(), -1);
        QCOMPARE(r.value("MODJALPRI").toInt(), 0);
        QCOMPARE(darab(QStringLiteral("Modozat")), 2);
    }

    // A name longer than its column is refused on both backends alike, naming its field.
    void namesHeldToTheirColumn() {
        // The limits are tried from both sides: 10,000 and then exactly 255 characters for the
        // name, and 51 for the suffix.
        ModozatAdat a = alapModozat();
        a.megnevezes = QString(10000, QLatin1Char('m'));
        try {
            modozatMent(conn(), {a, -1}, true, 7, 0);
            QFAIL("a name of 10,000 characters was stored");
        } catch (const Error& e) {
            QCOMPARE(e.description(),
                     QStringLiteral("A(z) „Megnevezése” mező legfeljebb 255 karakter hosszú lehet."));
        }
        // The refusal has to come before anything is written; the save after it then gets key 1,
        // so the refused attempt used up no key either.
        QCOMPARE(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Modozat")).toInt(), 0);
        a.megnevezes = QString(255, QLatin1Char('m'));
        QCOMPARE(modozatMent(conn(), {a, -1}, true, 7, 0), 1);
        // The version given is 0, the one a newly stored row has, so the update is not refused for
        // being out of date and the long suffix is what is left to stop it.
        a.utoTag = QString(51, QLatin1Char('u'));
        QVERIFY_THROWS_EXCEPTION(Error, modozatMent(conn(), {a, 0}, false, 7, 1));
    }

    void notANumberStoresNothing() {
        ModozatAdat a = alapModozat();
        // Text with no number in it is an error, in contrast to "30 nap" in newModeAndItsUpdate(),
        // which begins with one.
        a.sztornotartalek = QStringLiteral("sok");
        QVERIFY_THROWS_EXCEPTION(SzamMezoHiba, modozatMent(conn(), {a, -1}, true, 1, 0));
        QCOMPARE(darab(QStringLiteral("Modozat")), 0);
    }

    void yearRows() {
        // The check returns a message when the term is refused and nothing when it is good. The
        // limit lies between 1 and 2: 1 is refused and 2 passes, and so are empty text and letters
        // refused.
        QCOMPARE(evKulcsEllenoriz({QStringLiteral("1")}).value_or(QString()),
                 QStringLiteral("Évnek 1-nél nagyobbnak kell lennie!"));
        QVERIFY(evKulcsEllenoriz({QString()}).has_value());
        QVERIFY(evKulcsEllenoriz({QStringLiteral("abc")}).has_value());
        QVERIFY(!evKulcsEllenoriz({QStringLiteral("2")}).has_value());

        // The first row of the table gets AZON 1; keys run across modes.
        EvKulcsMentes e = evKulcsMent(
            conn(), {{QStringLiteral("3"), QStringLiteral("12,5"), QString(), QString(), "1.5"}, -1}, true,
            10, -1);
        // The result gives the key of the row written and whether it was inserted, so the caller
        // can tell a new row from one that was updated in its place.
        QCOMPARE(e.azon, 1);
        QVERIFY(e.beszuras);
        e = evKulcsMent(conn(), {{QStringLiteral("3"), "1", "1", "1", "1"}, -1}, true, 11, -1);
        // Mode 11 has the same term 3 as mode 10 and still gets its own row, so the search for an
        // existing term stays within one mode.
        QCOMPARE(e.azon, 2);
        const db::ResultSet r = conn().query(QStringLiteral("SELECT * FROM D_MODJUT WHERE AZON = 1"));
        QCOMPARE(r.value("MODOZAT").toInt(), 10);
        QCOMPARE(r.value("EV").toDouble(), 3.0);
        QCOMPARE(r.value("KOTES").toDouble(), 12.5);
        // An empty rate is stored as 0 here, not as null as the empty keys of a mode are.
        QCOMPARE(r.value("FENNTART").toDouble(), 0.0);
        QCOMPARE(r.value("KFENNTART").toDouble(), 1.5);

        // A new row for a term the mode has updates that row.
        e = evKulcsMent(conn(), {{QStringLiteral("3"), "20", "2", "0", "0"}, -1}, true, 10, 1);
        QCOMPARE(e.azon, 1);
        // Asked for as a new row, yet nothing was inserted: mode 10 already had term 3 in row 1,
        // so its binding rate went from 12.5 to 20 and the table still has two rows.
        QVERIFY(!e.beszuras);
        QCOMPARE(darab(QStringLiteral("D_MODJUT")), 2);
        QCOMPARE(conn().scalar(QStringLiteral("SELECT KOTES FROM D_MODJUT WHERE AZON = 1")).toDouble(), 20.0);

        // Changing a row's term to one another row of the mode has keeps both rows.
        e = evKulcsMent(conn(), {{QStringLiteral("5"), "1", "1", "1", "1"}, -1}, true, 10, 1);
        // The last argument was 1 here too, but with the new-row switch on it does not pick the
        // row to write: term 5 was not there yet, so row 3 was added.
        QCOMPARE(e.azon, 3);
        // (row 3 as listed, at the version a new row starts at)
        e = evKulcsMent(conn(), {{QStringLiteral("3"), "7", "7", "7", "7"}, 0}, false, 10, 3);
        QCOMPARE(e.azon, 3);
        // Rows 1 and 3 now both have term 3. Only a save marked as new looks for a row with the
        // same term; an edit writes to the row it was given.
        QCOMPARE(conn()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM D_MODJUT WHERE MODOZAT = 10 AND EV = 3"))
                     .toInt(),
                 2);
        QCOMPARE(conn().scalar(QStringLiteral("SELECT MODOZAT FROM D_MODJUT WHERE AZON = 3")).toInt(), 10);
    }

    void mlmBands() {
        MlmSavAdat a;
        // The two choices are stored as their numbers, 5 and 3, which the comparisons below pin
        // down; changing the constants would change the meaning of rows already stored.
        a.gyakorisag = kMlmGyakorisagMind;
        a.mod = kMlmModEgyszeri;
        QCOMPARE(mlmSavMent(conn(), {a, -1}, true, 4, -1), 1);
        db::ResultSet r = conn().query(QStringLiteral("SELECT * FROM d_mlm_modjutalek WHERE id = 1"));
        // Number fields that were never filled in are stored as 0.
        QCOMPARE(r.value("ev").toDouble(), 0.0);
        QCOMPARE(r.value("faktor").toDouble(), 0.0);
        QCOMPARE(r.value("gyakorisag").toInt(), 5);
        QCOMPARE(r.value("mod").toInt(), 3);
        QCOMPARE(r.value("modozat").toInt(), 4);

        // No checks: an upper bound below the lower one and a zero divisor are stored.
        a.ev = QStringLiteral("2");
        a.tartamtol = QStringLiteral("10");
        a.tartamig = QStringLiteral("5");
        // Decimal comma here and decimal point two lines down: both are read, as 100000.5 and 2.5.
        a.evesdijtol = QStringLiteral("100000,5");
        a.faktor = QStringLiteral("0");
        a.faktorszaz = QStringLiteral("2.5");
        a.gyakorisag = 0;
        // The mode passed is 99, but the band stays with mode 4 as checked below; the argument
        // counts only when a band is added.
        QCOMPARE(mlmSavMent(conn(), {a, 0}, false, 99, 1), 1);  // as listed, at a new band's version
        r = conn().query(QStringLiteral("SELECT * FROM d_mlm_modjutalek WHERE id = 1"));
        QCOMPARE(r.value("tartamtol").toDouble(), 10.0);
        QCOMPARE(r.value("tartamig").toDouble(), 5.0);
        QCOMPARE(r.value("evesdijtol").toDouble(), 100000.5);
        QCOMPARE(r.value("faktorszaz").toDouble(), 2.5);
        QCOMPARE(r.value("gyakorisag").toInt(), 0);
        QCOMPARE(r.value("modozat").toInt(), 4);  // never changes
        // Band keys run on across modes: the first band of mode 5 gets key 2.
        QCOMPARE(mlmSavMent(conn(), {a, -1}, true, 5, -1), 2);
    }

    void modeCodeCheck() {
        // The check starts from an insurer and reaches the codes in steps: insurer 1 names its
        // main insurer by the short name GEN, GEN has ID 6, and the portfolio rows with that ID
        // hold the codes.
        conn().execute(
            QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) "
                           "VALUES (6, 'GEN', 'Generali', 0), (7, 'AXA', 'AXA', 0)"));
        conn().execute(
            QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES "
                           "(1, 'Generali Budapest', 'GEN'), (2, 'AXA', 'AXA')"));
        // With no portfolio rows there is nothing to offer, and the message for an empty list says
        // that there is no such mode code.
        QCOMPARE(szabadModozatKodok(conn(), 1), QStringList());
        QCOMPARE(modozatKodUzenet({}), QStringLiteral("Nincs ilyen módozatkód."));
        conn().execute(
            QStringLiteral("INSERT INTO allomany (fobiztkod, modozatkod) VALUES (6, 'A1'), (6, 'B2'), "
                           "(6, 'A1'), (6, 'C3'), (7, 'X9')"));
        // A1 is in the portfolio twice and is listed once; X9 belongs to main insurer 7 and is
        // left out.
        QCOMPARE(szabadModozatKodok(conn(), 1), (QStringList{"A1", "B2", "C3"}));
        // A mode claims only the code its field begins with; letter case does not count.
        conn().execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, MODBIZT, BiztositoKod) VALUES "
                           "(1, 1, 'a1;B2;'), (2, 2, 'C3')"));
        // The field 'a1;B2;' takes away A1 only, so B2 stays free although it is named there. C3
        // is claimed too, but by a mode of insurer 2, and so remains free for insurer 1.
        QCOMPARE(szabadModozatKodok(conn(), 1), (QStringList{"B2", "C3"}));
        QCOMPARE(modozatKodUzenet({"B2", "C3"}), QStringLiteral("A használható módozatkódok: \r\nB2;C3;"));
        QCOMPARE(szabadModozatKodok(conn(), 2), QStringList{"X9"});
    }

    void modeListFile() {
        // Takes the messages that would otherwise appear as dialogs and keeps their text for the
        // comparison.
        test::ScriptedPrompter p;
        QCOMPARE(db::Procedures::parameters(QStringLiteral("modozatlista")).size(), 0);
        // An empty list writes and opens nothing.
        QCOMPARE(modozatListaKeszit(conn()), QString());
        QCOMPARE(p.lastText(), QStringLiteral("Nincs átadandó adat!"));
        QVERIFY(megnyitott_.isEmpty());

        // The mode saved next belongs to insurer 1, so that insurer is put in first.
        conn().execute(
            QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (1, 'Őrző Biztosító')"));
        modozatMent(conn(), {alapModozat(), -1}, true, 1, 0);
        // Made twice in a row to show that the second list gets the next number, 0 and then 1, and
        // does not overwrite the first.
        const QString elso = modozatListaKeszit(conn());
        const QString masodik = modozatListaKeszit(conn());
        QVERIFY(elso.endsWith(QStringLiteral("Modozatlista0.xls")));
        QVERIFY(masodik.endsWith(QStringLiteral("Modozatlista1.xls")));
        // Each list is opened once, in the order of making, and the empty attempt above added
        // nothing.
        QCOMPARE(megnyitott_, (QStringList{elso, masodik}));
        QFile f(elso);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Despite the .xls ending the content is tab-separated text, so it can be searched as
        // plain bytes.
        const QByteArray tartalom = f.readAll();
        QVERIFY(tartalom.contains("LAK"));
        QVERIFY(tartalom.contains("\t"));
    }
};

// The Q_OBJECT class is declared in this .cpp, so the .moc include after this line has to stay for
// it to link.
QTEST_MAIN(TestModeRecord)
#include "tst_moderecord.moc"
