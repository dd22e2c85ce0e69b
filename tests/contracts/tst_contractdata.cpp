// The contract window's data on both backends: schema and starting rows, the policyholder's agents,
// the attachment checklist, the client preload, fleet lines, commission invoices, interventions.
#include "common/invoicing/commissioninvoices.h"
#include "common/rules/dateinput.h"
#include "contractfixture.h"
#include "contracts/core/contractagents.h"
#include "contracts/core/editorload.h"
#include "contracts/documents/contractdocuments.h"
#include "contracts/editor/editordata.h"
#include "contracts/editor/fleetlines.h"
#include "db/dberror.h"
#include "db/transaction.h"
#include "testdb.h"
#include "together.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kelvora;
using namespace kelvora::contracts;
using namespace kelvora::invoicing;

// Runs the contract functions against a live database and compares both what they return and what
// they leave in the tables. Every test but the pure data slot takes the shared connection from
// munkamenet().fo(), adds its own rows with plain SQL or a stored contract, calls the functions
// under test and reads the result back. Exact keys and counts are expected, such as 1 for the
// first fleet line, so the tests depend on init() giving each run the same starting rows. Two
// tests also bring in a second connection, which competes for a row while the first holds a
// transaction open.
class TestContractData : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test treats these as global data rows: each test function runs once for every backend
    // row, and a function with data rows of its own runs for every combination of the two.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::registerContractModules();
        // The hook swallows both strings it is given, so the date checks below rest on the
        // returned texts alone.
        setDatumUzenetHook([](const QString&, const QString&) {});
    }
    // Qt Test calls this before every test function and again before every data row, so rows
    // written by one run are not meant to be counted on by the next.
    void init() { test::szerzodesMunkamenet(); }

    void schemaOwnsTheContractTables() {
        db::Connection& c = munkamenet().fo();
        const db::ResultSet ok = c.query("SELECT Megnevezes FROM D_TorlesOkok ORDER BY ID");
        QCOMPARE(ok.recordCount(), 4);
        QCOMPARE(ok.at(0, 0).toString(), QString("nem ismert"));
        QCOMPARE(ok.at(3, 0).toString(), QString("díjnemfizetés"));
        // the contract key and the invoice key are numbered by the database
        const int a = test::taroltSzerzodes(c, "A"), b = test::taroltSzerzodes(c, "B");
        // The database picks the keys, so only their order is checked, not their values.
        QVERIFY(b > a);
        // The table name doubles as the failure message, so a failed run says which table is
        // missing.
        for (const char* t :
             {"d_szerzuzkot", "D_SzerzMellekletek", "d_gepj_szerz", "d_szerz_szlak", "D_Mellekletek"})
            QVERIFY2(c.hasTable(t), t);
        QVERIFY(c.hasColumn("szerzek", "SZERZODO") && c.hasColumn("szerzek", "HITEL_DEVF"));
    }

    void loadReadsSettingsAndPreloadsLiveClients() {
        db::Connection& c = munkamenet().fo();
        c.execute("INSERT INTO D_Set (ID, Ertek) VALUES (36, '5'), (29, '1'), (1, '1'), (5, '1')");
        // The IDs go in shuffled as 6, 1, 5, 2, 4, 3. Four rows with ID 4 at index 3 then show
        // that the load sorts by ID and leaves 5 and 6 out, which insertion order could not
        // produce by chance.
        c.execute(
            "INSERT INTO D_NyilatkozatTipusok (ID, Leiras) VALUES "
            "(6,'f'),(1,'a'),(5,'e'),(2,'b'),(4,'d'),(3,'c')");
        c.execute("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (9, '')");
        EditorLoadData b = szerkesztoBetoltes(c, "BRISEL", 1, 2, 1, 0, QVariant());
        QCOMPARE(b.JutalekmentesNapok, 5);
        QVERIFY(b.dijeloirasFul && b.lizingEsFizetes && b.mellekletLista && b.uzletkotokFul && b.smsJutalek);
        QCOMPARE(b.sajatDijFelirat, QString("Saját díjszedés"));
        QCOMPARE(b.nyilatkozatok.recordCount(), 4);
        QCOMPARE(b.nyilatkozatok.at(3, 0).toInt(), 4);
        // merged clients (torolt = 1) and clients without a name are not offered
        QCOMPARE(b.ugyfelSorok.size(), 2);
        QCOMPARE(b.ugyfelSorok[0][0].toString(), QString("Ács Ádám"));
        QCOMPARE(b.ugyfelSorok[0][1].toString(), QString("1011 Budapest, Fő utca 1."));
        QCOMPARE(b.ugyfelSorok[1][4].toString(), QString("1"));
        // a user who sees own data only gets the clients of his agent
        QCOMPARE(ugyfelElotoltesSorok(c, 13).size(), 1);
        // a second row of a setting, as a database from before the settings' unique key may hold
        c.execute("DROP INDEX IF EXISTS ux_d_set_id");
        c.execute("INSERT INTO D_Set (ID, Ertek) VALUES (36, '7')");
        b = szerkesztoBetoltes(c, "Sardemiko", 2, 1, 0, 1, QVariant());
        // ID 36 now holds both '5' and '7', and the result is 0 rather than either of them.
        QCOMPARE(b.JutalekmentesNapok, 0);
        QCOMPARE(b.sajatDijFelirat, QString("Saját szerzés"));
        QVERIFY(b.ugyfelSorok.isEmpty() && !b.uzletkotokFul && b.csekkNyomtatas && !b.smsJutalek);
    }

    void policyholderAgentsFromTheClientRow() {
        db::Connection& c = munkamenet().fo();
        AgentSettings b;
        b.SetErtek16 = 1;
        b.SetErtek25 = 0;
        // The result has two shapes. With racs false the agents sit in the fixed places of helyek;
        // with racs true they are in lista, which can hold more. Callers have to look at racs
        // first.
        PolicyholderAgents u = szerzodoUzletkotoi(c, 1, 32, b);
        QVERIFY(!u.racs);
        QCOMPARE(u.helyek[0].ukKod.toInt(), 11);
        QCOMPARE(u.helyek[0].oszlop0, QString("Kiss Anna"));
        QCOMPARE(u.helyek[0].jut, QString("70"));
        QCOMPARE(u.helyek[0].jutF, QString("40"));  // the agent's own maintenance share, setting 25 off
        QCOMPARE(u.helyek[1].jut, QString("30"));
        QCOMPARE(u.helyek[1].jutF, QString("40"));  // the client's
        QVERIFY(u.helyek[2].ukKod.isNull());
        // The first two places hold 70 and 30, yet the total is 0 and not 100: a partly filled set
        // of places is not summed. The list form below does sum the same two agents to 100.
        QCOMPARE(u.osszesen, 0);  // the third agent is missing
        // a mode type of the agents list takes the client row's agents into the list
        u = szerzodoUzletkotoi(c, 1, 99, b);
        QVERIFY(u.racs);
        QCOMPARE(u.lista.sorok.size(), 2);
        QCOMPARE(u.lista.osszesen(), 100);
    }

    void policyholderAgentsFromTheAgentTable() {
        db::Connection& c = munkamenet().fo();
        AgentSettings b;
        b.SetErtek16 = 2;
        PolicyholderAgents u = szerzodoUzletkotoi(c, 3, 32, b);
        int n = 0;
        // An unused place is marked by a null ukKod, so counting the others gives the number of
        // places filled.
        for (const auto& h : u.helyek) n += h.ukKod.isNull() ? 0 : 1;
        QCOMPARE(n, 3);                       // only the first three of four
        QVERIFY(u.helyek[0].jutF.isEmpty());  // setting 16 at 2 writes no defaults
        u = szerzodoUzletkotoi(c, 3, 99, b);
        QCOMPARE(u.lista.sorok.size(), 4);
        QCOMPARE(u.lista.osszesen(), 110);  // taken over as they are, even above 100
        QCOMPARE(u.lista.sorok[0].allapot, QString("Élő"));
        b.SetErtek16 = 3;
        b.SetErtek31 = "0";
        // The result is dereferenced without a test, so these calls must yield a pair even for
        // code 999. QString() compares equal to any empty string, so the last check does not tell
        // null from empty.
        QCOMPARE(uzletkotoAlapReszek(c, 13, 0, b)->first, QString("100"));
        QCOMPARE(uzletkotoAlapReszek(c, 13, 1, b)->second, QString("10"));
        QCOMPARE(uzletkotoAlapReszek(c, 11, 1, b)->second, QString("40"));
        QCOMPARE(uzletkotoAlapReszek(c, 999, 1, b)->first, QString());
    }

    void attachmentChecklist() {
        db::Connection& c = munkamenet().fo();
        // The main insurer's text is read from insurer 1's own row, so checklist rows 3, 5 and 6
        // are certain to match that insurer whatever its name is.
        const QString fo = c.scalar("SELECT \"Főbiztosító\" FROM Biztosit WHERE BiztKod = 1").toString();
        // The rows cover the ways an item can be bound: 1 and 2 to every mode, 3 to insurer and
        // mode type 22, 4 to the type alone, 5 to the insurer alone, 6 to the insurer and type 32.
        // Mode 501 is of type 22, so insurer 1 with mode 501 gets the first five and never item 6.
        c.execute(
            "INSERT INTO D_Mellekletek (ID, Megnevezes, FoBiztosito, FoModozat, Kotelezo, MindenModozat) "
            "VALUES "
            "(1, 'Ajánlat', NULL, NULL, 0, 1), (2, 'Személyi', NULL, NULL, 1, 1), "
            "(3, 'Forgalmi', ?, 22, 1, 0), (4, 'Fotó', NULL, 22, 0, 0), (5, 'Egyéb', ?, NULL, 0, 0), "
            "(6, 'Lakás', ?, 32, 0, 0)",
            {fo, fo, fo});
        const int k = test::taroltSzerzodes(c);
        c.execute(
            "INSERT INTO D_SzerzMellekletek (Azonosito, MellekletID, Allapot) VALUES (?, 3, 1), (?, 4, 2)",
            {k, k});
        auto nevek = [](const QVector<AttachmentRow>& l) {
            QStringList n;
            for (const auto& s : l) n << s.megnevezes;
            return n;
        };
        // -1 stands for no insurer or no mode chosen, which leaves the items meant for every mode.
        // Személyi comes before Ajánlat despite its higher ID because it is mandatory.
        QCOMPARE(nevek(mellekletLista(c, -1, -1, k, false)), QStringList({"Személyi", "Ajánlat"}));
        QCOMPARE(nevek(mellekletLista(c, 1, -1, k, false)), QStringList({"Személyi", "Ajánlat", "Egyéb"}));
        QVector<AttachmentRow> l = mellekletLista(c, 1, 501, k, false);
        QCOMPARE(nevek(l).size(), 5);
        QCOMPARE(l[1].megnevezes, QString("Forgalmi"));  // mandatory ones first, those of any insurer first
        QVERIFY(l[1].igenKep);
        // Looked up by name, since the order among the optional items is not part of what is
        // tested.
        const int foto = nevek(l).indexOf("Fotó");
        QVERIFY(!l[foto].igenKep && l[foto].allapot == "2");
        // The call changes the row in place and steps its state: \"2\" becomes empty, and the next
        // call turns empty into \"A\", which counts as a yes for igenKep just as the stored 1
        // does.
        mellekletValt(l[foto]);
        QVERIFY(l[foto].allapot.isEmpty());
        mellekletValt(l[foto]);
        QCOMPARE(l[foto].allapot, QString("A"));
        QVERIFY(l[foto].igenKep);
        // a new contract never shows stored states
        for (const auto& s : mellekletLista(c, 1, 501, k, true)) QVERIFY(s.allapot.isEmpty());
    }

    void fleetLines() {
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c);
        FleetLineFields m;
        // The check returns the first problem it meets, or nothing when the line may be saved. The
        // fields are filled one by one to show the order: vehicle, then start date, then whether
        // that date exists.
        QCOMPARE(*flottaEllenorzes(m), QString("Gépjármű nincs megadva!"));
        m.jarmu = 2;
        QCOMPARE(*flottaEllenorzes(m), QString("Kezdete nincs megadva!"));
        // 2024 is a leap year, so February has 29 days and the 30th is well formed but no real
        // date.
        m.kezdet = "2024.02.30";
        QCOMPARE(*flottaEllenorzes(m), QString("Nem jó dátumot adott meg"));
        m.kezdet = "2024.03.01";
        m.edij = "12000";
        m.bKtvszam = "K-100";
        // a duplicate inner policy number only warns; the save goes on
        QVERIFY(!flottaEllenorzes(m));
        // No fleet line has been saved yet, so this warning comes from a policy number stored
        // elsewhere. The later text with \"belső\" is a separate warning, raised by the number of
        // another fleet line.
        QCOMPARE(flottaFigyelmeztetesek(c, m, QVariant()), QStringList{"Már van ilyen kötvényszám!"});
        m.bKtvszam = "B'1";
        QCOMPARE(flottaFigyelmeztetesek(c, m, QVariant()), QStringList());
        // A null key means insert, and the row version -1 goes with it because there is no stored
        // row to compare. The call returns the new key.
        const QVariant id1 = flottaMentes(c, k, {m, -1}, QVariant());
        QCOMPARE(id1.toInt(), 1);
        QCOMPARE(flottaFigyelmeztetesek(c, m, QVariant()), QStringList{"Már van ilyen belső kötvényszám!"});
        // Passing the line's own key leaves it out of the duplicate search; otherwise every edit
        // of a saved line would warn about itself.
        QCOMPARE(flottaFigyelmeztetesek(c, m, id1), QStringList());
        m.jarmu = 1;
        m.bKtvszam.clear();
        QCOMPARE(flottaMentes(c, k, {m, -1}, QVariant()).toInt(), 2);
        db::ResultSet rs = flottaSorok(c, k);
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.at(0, "rendszam").toString(), QString("ABC123"));
        // The list is not in order of saving: index 0 is the line saved second, for ABC123, and
        // index 1 is the one saved first, with number B'1.
        const FleetLineFields vissza = flottaMezokSorbol(rs, 1);
        QCOMPARE(vissza.kezdet, QString("2024.03.01"));
        QCOMPARE(vissza.edij, QString("12000"));
        QCOMPARE(vissza.bKtvszam, QString("B'1"));
        m.edij = "13000";
        // m still holds the fields of the second line, so it has to be saved with the key and
        // version of index 0. The version comes from the same read as the key, which ties the
        // update to the row as it was seen.
        flottaMentes(c, k, {m, db::rowVersionOf(rs, 0)}, rs.at(0, "szid"));
        QCOMPARE(c.scalar("SELECT edij FROM d_gepj_szerz WHERE id = ?", {rs.at(0, "szid")}).toDouble(),
                 13000.0);
        flottaTorles(c, id1);
        QCOMPARE(flottaSorok(c, k).recordCount(), 1);
        // A null contract key, as for a contract not yet saved, gives an empty list and not the
        // lines of all contracts.
        QCOMPARE(flottaSorok(c, QVariant()).recordCount(), 0);
        // a plate typed with an apostrophe is a value, not statement text
        QCOMPARE(jarmuKereses(c, "AB").recordCount(), 2);
        QCOMPARE(jarmuKereses(c, "A'B").recordCount(), 0);
        QCOMPARE(jarmuAdatok(c, 3).at(0, 0).toString(), QString("TMB333"));
    }

    // Every amount of a fleet line is read as typed, with its decimal comma and its blanks between
    // thousands, whichever field it is typed into.
    void fleetLineAmounts_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        const char* const columns[] = {"edij", "onreszszaz", "onreszft"};
        for (const char* col : columns) {
            // As a QByteArray the name can be joined with + to a literal; two plain char pointers
            // cannot be added. The column in the name keeps the twelve row names distinct.
            const QByteArray c(col);
            QTest::newRow(c + ", decimal comma and thousands") << QString(col) << "12 345,67" << 12345.67;
            QTest::newRow(c + ", decimal comma") << QString(col) << "10,5" << 10.5;
            QTest::newRow(c + ", decimal point") << QString(col) << "1234.5" << 1234.5;
            // Text that is no number is stored as 0 and does not stop the save.
            QTest::newRow(c + ", no number") << QString(col) << "n/a" << 0.0;
        }
    }
    void fleetLineAmounts() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c);
        FleetLineFields m;
        m.jarmu = 2;
        m.kezdet = "2024.03.01";
        // Only the field under test is filled, so a value landing in the wrong column shows up as
        // a mismatch.
        if (column == "edij") m.edij = typed;
        if (column == "onreszszaz") m.onreszszaz = typed;
        if (column == "onreszft") m.onreszft = typed;
        const QVariant id = flottaMentes(c, k, {m, -1}, QVariant());
        // A column name cannot be a bound parameter, so it is put into the text. It comes from the
        // fixed list in the data slot, while the key is bound.
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT %1 FROM d_gepj_szerz WHERE id = ?").arg(column), {id}).toDouble(),
            stored);
    }

    // A second workstation deleting a commission invoice row while the first one's deletion is
    // still open waits for it and is told the row is gone; the row is deleted once.
    void commissionInvoiceRowDeletedFromTwoWorkstations() {
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c);
        InvoiceFields m;
        m.szlaszam = "SZ-2";
        m.osszeg = "1000";
        m.valuta = 1;
        m.jvaluta = 1;
        // The last argument is the key of the row to be cancelled; 0 saves an ordinary invoice
        // row.
        const QVariant id = szamlaMentes(c, k, {m, -1}, QVariant(), 0);
        // Held through a pointer so that the release callback can end the transaction while this
        // function is still running. Until then the deletion below is uncommitted.
        auto held = std::make_unique<db::Transaction>(c);
        QCOMPARE(szamlaTorles(c, id), std::nullopt);
        std::optional<QString> second;
        // The first callback works on the second connection w and meets the held row; the other
        // one lets the row go. The variable second is filled inside the callback, so it is read
        // only after this call returns.
        const QString failure = test::runWhileHeld(
            test::lastConnectionText(), [&](db::Connection& w) { second = szamlaTorles(w, id); },
            [&] {
                held->commit();
                held.reset();
            });
        QCOMPARE(failure, QString());
        // The late deletion gets a message, not the nullopt that means success, so a caller can
        // tell that it did not delete the row itself.
        QCOMPARE(second, std::optional<QString>(szamlaTorolveUzenet()));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_szerz_szlak WHERE id = ?", {id}).toInt(), 0);
    }

    // A storno of a row takes the row first: a second workstation cancelling or deleting the same
    // row meanwhile waits for it and is then refused, so the row is cancelled once and never deleted
    // under its storno.
    void commissionInvoiceStornoFromTwoWorkstations() {
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c);
        InvoiceFields m;
        m.szlaszam = "SZ-3";
        m.osszeg = "1000";
        m.valuta = 1;
        m.jvaluta = 1;
        const QVariant id = szamlaMentes(c, k, {m, -1}, QVariant(), 0);
        // A storno row carries the key of the row it cancels in kszlaid, so this counts how often
        // the row has been cancelled.
        auto stornoed = [&](db::Connection& w) {
            return w.scalar("SELECT COUNT(*) FROM d_szerz_szlak WHERE kszlaid = ?", {id}).toInt();
        };
        // The first round lets the second workstation try another storno, the second round a
        // deletion.
        for (const bool torles : {false, true}) {
            // Removes the storno left by the round before; otherwise the held save below would
            // meet a row that is already cancelled.
            c.execute("DELETE FROM d_szerz_szlak WHERE kszlaid = ?", {id});
            auto held = std::make_unique<db::Transaction>(c);
            szamlaMentes(c, k, {m, -1}, QVariant(), id.toInt());
            std::optional<QString> refused;
            const QString failure = test::runWhileHeld(
                test::lastConnectionText(),
                [&](db::Connection& w) {
                    if (torles)
                        refused = szamlaTorles(w, id);
                    else
                        szamlaMentes(w, k, {m, -1}, QVariant(), id.toInt());
                },
                [&] {
                    held->commit();
                    held.reset();
                });
            // The two refusals arrive by different ways: szamlaTorles returns its text, so failure
            // stays empty, while a refused szamlaMentes is reported through failure.
            if (torles) {
                QCOMPARE(failure, QString());
                QCOMPARE(refused, std::optional<QString>(
                                      QStringLiteral("A tételt stornó tétel hivatkozza, nem törölhető!")));
            } else {
                QCOMPARE(failure, marStornozva());
            }
            QCOMPARE(stornoed(c), 1);
            QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_szerz_szlak WHERE id = ?", {id}).toInt(), 1);
        }
    }

    void commissionInvoicesAndStorno() {
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c);
        InvoiceFields m;
        m.szlaszam = "O'Brien-1";
        m.idoszaktol = "2024.01.01";
        m.idoszakig = "2024.12.31";
        m.osszeg = "1000";
        m.valuta = 1;
        m.jvaluta = 1;
        m.jutszaz = "10";
        m.arfolyam = "300";
        // Exchange rate times amount times percentage: 300 * 1000 * 10 / 100 = 30000.
        m.jutosszeg = jutalekOsszeg(m.arfolyam, m.osszeg, m.jutszaz);
        const QVariant id = szamlaMentes(c, k, {m, -1}, QVariant(), 0);
        QVERIFY(id.toInt() > 0);
        QVERIFY(stornozhato(c, id));
        // the invoice number is stored as typed
        QCOMPARE(c.scalar("SELECT szlaszam FROM d_szerz_szlak WHERE id = ?", {id}).toString(),
                 QString("O'Brien-1"));
        // The storno is passed with the same positive figures as the original. Saving it with the
        // original's key turns percentage, rate and commission negative, to -10, -300 and -30000,
        // and leaves the amount at 1000, so callers must not negate anything themselves.
        InvoiceFields s = m;
        s.szlaszam = "ST-1";
        const QVariant st = szamlaMentes(c, k, {s, -1}, QVariant(), id.toInt());
        const db::ResultSet sor = c.query(
            "SELECT jutszaz, arfolyam, jutosszeg, osszeg, kszlaid FROM d_szerz_szlak WHERE id = ?", {st});
        QCOMPARE(sor.at(0, 0).toDouble(), -10.0);
        QCOMPARE(sor.at(0, 1).toDouble(), -300.0);
        QCOMPARE(sor.at(0, 2).toDouble(), -30000.0);
        QCOMPARE(sor.at(0, 3).toDouble(), 1000.0);
        QCOMPARE(sor.at(0, 4).toInt(), id.toInt());
        // a cancelled row and a storno row cannot be cancelled (again)
        QVERIFY(!stornozhato(c, id));
        QVERIFY(!stornozhato(c, st));
        db::ResultSet rs = szamlaSorok(c, k);
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.at(0, "kod").toString(), QString("HUF"));
        QCOMPARE(rs.at(0, "kszla").toDouble(), 30000.0);  // minus the storno's negative commission
        QCOMPARE(rs.at(1, "st").toString(), QString("O'Brien-1"));
        // a cancelled row is not deleted; the storno row is, and then the row
        QVERIFY(szamlaTorles(c, id).has_value());
        QVERIFY(!szamlaTorles(c, st));
        c.execute("INSERT INTO SZLA (AZON, SZLASZAM, SZKELT) VALUES (1, 'SZ-1', ?)", {QDate(2024, 2, 1)});
        c.execute("INSERT INTO SZLASOR (AZON, SZLA, BERT, SZERZ_SZLA) VALUES (1, 1, 2500, ?)", {id});
        QCOMPARE(szamlaSzamlaSorai(c, id).recordCount(), 1);
        // With the storno gone, kszla comes from the invoice line alone: 2500, where it was 30000
        // before.
        QCOMPARE(szamlaSorok(c, k).at(0, "kszla").toDouble(), 2500.0);
        QVERIFY(szamlaTorles(c, id).has_value());  // invoiced
        QCOMPARE(szamlaSorok(c, k).recordCount(), 1);
        // an update keeps the row's key
        m.jutszaz = "12.5";
        szamlaMentes(c, k, {m, 0}, id, 0);  // the version a new row has
        QCOMPARE(c.scalar("SELECT jutszaz FROM d_szerz_szlak WHERE id = ?", {id}).toDouble(), 12.5);
        QCOMPARE(modozatJutalekSzazalek(c, 501), QString("12.5"));
        QCOMPARE(modozatJutalekSzazalek(c, 502), QString());
    }

    void documentDeleteMatchesTheRegisterByPath() {
        db::Connection& c = munkamenet().fo();
        const QString adat = test::freshDataFolder();
        const QString t = QStringLiteral("2024ABCD_szerzodes.pdf");
        const QString ut = dokumentumUtvonal(adat, t);
        // Opening a file for writing does not create its folders, so the path has to exist first.
        QDir().mkpath(QFileInfo(ut).absolutePath());
        QFile f(ut);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Closed before the deletion, since Windows does not normally delete a file that is still
        // open.
        f.close();
        // Both register rows have the same file name and differ in folder alone. The matching one
        // is stored with a trailing slash, which absolutePath() does not give, so the deletion has
        // to allow for it and leave the 'más' row.
        c.execute("INSERT INTO D_IKTAT (ELERESI_UT, FNEV) VALUES (?, ?), ('más', ?)",
                  {QFileInfo(ut).absolutePath() + "/", t, t});
        QVERIFY(!dokumentumTorles(c, adat, t));
        QVERIFY(!QFileInfo::exists(ut));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM D_IKTAT").toInt(), 1);
        // A second deletion finds no file and returns a message; just its beginning is compared,
        // as more text may follow.
        QVERIFY(dokumentumTorles(c, adat, t)->startsWith("Állományt nem találom! "));
    }

    void insurerAndModeLists() {
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c);
        QCOMPARE(biztositoLista(c, 0).recordCount(), 2);
        QCOMPARE(biztositoLista(c, 1).at(0, 1).toString(), QString("Első Bank"));
        QCOMPARE(biztositoLista(c, -1).recordCount(), 3);
        QCOMPARE(modozatAdat(c, 501)->modtip, 22);
        // An unknown mode gives an empty result, so callers have to test it before reading modtip.
        QVERIFY(!modozatAdat(c, 999));
        QCOMPARE(tartamEvek(c, 501).recordCount(), 2);
        QCOMPARE(szerzodesTipus(c, k).toInt(), 1);
        QCOMPARE(dijeloirasok(c, k).recordCount(), 0);
        QVERIFY(fobiztositok(c).recordCount() > 0);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it;
// without that the meta-object code is missing and the program does not link.
QTEST_MAIN(TestContractData)
#include "tst_contractdata.moc"
