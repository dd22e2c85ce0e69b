// The shared search procedures D_UgyfelTallozo_csoport, D_UgyfelTallozo_Bank and D_Kotvenyszamok
// on both backends: what each finds, in which order, and the own-data restriction.
#include "common/procedures/pickerschema.h"
#include "common/procedures/searchprocedures.h"
#include "db/coreschema.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "pickerfixture.h"
#include "testdb.h"

#include <QTest>
#include <algorithm>

using namespace kelvora;

namespace {
// Calls the search procedures by name on a prepared test database and compares what they give, row
// by row and in order, with expected lists. Result sets are first flattened to text, either one
// column or a joined line for each row, so that one comparison covers content, order and count.
// The schemas and procedures are registered once, init opens a connection for each test row and
// cleanup drops it. The searches are reached through two small helpers that put the arguments in
// the order the procedures take them.
QStringList columnTexts(const db::ResultSet& rs, int col) {
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.at(r, col).toString();
    return out;
}
QStringList lines(const db::ResultSet& rs) {
    // found value / contract key / vehicle
    QStringList out;
    // A contract row has null for the vehicle and ends in a slash: KTV-100/1/ is number KTV-100 of
    // contract 1. KTV-1F1/3/50 is vehicle 50 of contract 3. The found value may hold a slash
    // itself, so FL-1/2/3/51 reads as FL-1/2, contract 3, vehicle 51.
    for (int r = 0; r < rs.recordCount(); ++r)
        out << QStringLiteral("%1/%2/%3")
                   .arg(rs.at(r, 0).toString(), rs.at(r, 2).toString(),
                        rs.at(r, 5).isNull() ? QString() : rs.at(r, 5).toString());
    return out;
}
}  // namespace

// A method ending in _data fills the table for the test of the same name. Its lists are compared
// whole, so a change in the order of rows fails just as a missing row does.
class TestSearchProcedures : public QObject {
    Q_OBJECT
    std::unique_ptr<db::Connection> db_;

    // With the defaults neither restriction applies. csakSajat limits the search to one agent,
    // sajatUk to an agent and the subordinates; the tests set one of them at a time.
    db::ResultSet ugyfel(const QString& szoveg, const QVariant& csakSajat = 0, const QVariant& sajatUk = 0) {
        return db::Procedures::call(*db_, QStringLiteral("D_UgyfelTallozo_csoport"),
                                    QVariantList{qint16(3), csakSajat, szoveg, sajatUk});
    }
    // The values go over by position, and the procedure's order is not the helper's: elso comes
    // first and sajatUk last. A maxSor of 0 leaves the limit to the procedure, and an elso of 1
    // lets fleet lines in beside the contract rows.
    db::ResultSet kotveny(int mod, const QString& szoveg, int shift = 0, const QVariant& csakSajat = 0,
                          const QVariant& sajatUk = 0, int elso = 1, int maxSor = 0, int felhasznalo = 7) {
        return db::Procedures::call(*db_, QStringLiteral("D_Kotvenyszamok"),
                                    QVariantList{qint16(elso), csakSajat, qint16(mod), szoveg, qint16(maxSor),
                                                 qint16(shift), felhasznalo, sajatUk});
    }

  private slots:
    // Qt Test reads this table before initTestCase and runs the test functions once for each of
    // its rows, on top of the rows a function has of its own.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        db::registerCoreSchema();
        registerPickerSchema();
        registerPickerProcedures();
    }
    // Runs before each data row, not just once per function. The exception is found by comparing
    // the function's name as text, so the literal must follow if policyManyContracts is renamed.
    // In that test db_ stays empty until the test assigns it.
    void init() {
        // the register is written once; a test that has a starting state of its own opens it itself
        if (QByteArrayView(QTest::currentTestFunction()) == "policyManyContracts") return;
        db_ =
            test::openPrepared(QStringLiteral("register"), [](db::Connection& c) { test::fillRegister(c); });
    }
    // Called after each data row, a failed one too, so no connection is carried over into the next
    // init.
    void cleanup() { db_.reset(); }

    // The counts are those of the argument lists built in this class: four values in ugyfel, three
    // in bankSearch, eight in kotveny. A parameter added to a procedure has to be added there as
    // well.
    void parameterLists() {
        QCOMPARE(db::Procedures::parameters(QStringLiteral("D_UgyfelTallozo_csoport")).size(), 4);
        QCOMPARE(db::Procedures::parameters(QStringLiteral("D_UgyfelTallozo_Bank")).size(), 3);
        QCOMPARE(db::Procedures::parameters(QStringLiteral("D_Kotvenyszamok")).size(), 8);
    }

    void clientSearch_data() {
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<QVariant>("csakSajat");
        QTest::addColumn<QVariant>("sajatUk");
        QTest::addColumn<QStringList>("nevek");
        const QVariant nincs = 0;
        // Kovacs Janos is missing here: the beginning of a name is matched with its accents, and a
        // lone j is not a whole last word that could sound alike.
        QTest::newRow("prefix, Hungarian order")
            << "kovács j" << nincs << nincs << QStringList{"Kovács János", "Kovács Jánosné", "Kovács Jenő"};
        // Names that begin with the text come first and sound-alikes follow. Sorted as one list,
        // Kovacs Janos would stand before Kovács János, as a plain a precedes á.
        QTest::newRow("capitals find small letters")
            << "KOVÁCS JÁNOS" << nincs << nincs
            << QStringList{"Kovács János", "Kovács Jánosné", "Kovacs Janos"};
        // Here the unaccented name is the direct hit and Kovács János the sound-alike. Kovács
        // Jánosné drops out because her last word is a different one.
        QTest::newRow("sound-alike needs the last word")
            << "Kovacs Janos" << nincs << nincs << QStringList{"Kovacs Janos", "Kovács János"};
        QTest::newRow("accents count") << "árvai" << nincs << nincs << QStringList{"Árvai Ödön"};
        QTest::newRow("unaccented") << "ARVAI" << nincs << nincs << QStringList{"Arvai Odon"};
        QTest::newRow("long accents") << "ŐRY ü" << nincs << nincs << QStringList{"Őry Ügyész"};
        QTest::newRow("apostrophe") << "o'brien" << nincs << nincs << QStringList{"O'Brien és Társa Kft."};
        QTest::newRow("blanks around") << "  őry  " << nincs << nincs << QStringList{"Őry Ügyész"};
        QTest::newRow("empty") << "" << nincs << nincs << QStringList{};
        QTest::newRow("only blanks") << "   " << nincs << nincs << QStringList{};
        QTest::newRow("nobody") << "Zöld" << nincs << nincs << QStringList{};
        QTest::newRow("own data: row agent or agent link")
            << "kovács" << QVariant(100) << nincs << QStringList{"Kovács Béla", "Kovács János"};
        QTest::newRow("own data as text")
            << "kovács" << QVariant("101") << nincs << QStringList{"Kovács Jánosné"};
        // Agent 100 alone gives Béla and János, and 101 alone gives Jánosné. Asking for 100 with
        // subordinates gives the three together in one order, so 101 counts as working under 100.
        QTest::newRow("own and subordinates") << "kovács" << nincs << QVariant(100)
                                              << QStringList{"Kovács Béla", "Kovács János", "Kovács Jánosné"};
        // A null text and an invalid variant must both count as no restriction, just as 0 does,
        // and not as an agent that owns nothing.
        QTest::newRow("empty restriction value")
            << "árvai" << QVariant(QString()) << QVariant() << QStringList{"Árvai Ödön"};
    }
    void clientSearch() {
        QFETCH(QString, szoveg);
        QFETCH(QVariant, csakSajat);
        QFETCH(QVariant, sajatUk);
        QFETCH(QStringList, nevek);
        QCOMPARE(columnTexts(ugyfel(szoveg, csakSajat, sajatUk), 1), nevek);
    }

    void clientColumns() {
        const db::ResultSet rs = ugyfel(QStringLiteral("Kovács Jánosné"));
        QCOMPARE(rs.recordCount(), 1);
        // the duplicate-client check reads the first six by position
        QCOMPARE(rs.at(0, 0).toInt(), 2);
        QCOMPARE(rs.at(0, 1).toString(), QStringLiteral("Kovács Jánosné"));
        QCOMPARE(rs.at(0, 2).toString(), QString());
        QCOMPARE(rs.at(0, 3).toString(), QStringLiteral("Szeged"));
        QCOMPARE(rs.at(0, 4).toString(), QStringLiteral("Tisza L. krt. 2."));
        QCOMPARE(rs.at(0, 5).toDate(), QDate(1972, 2, 29));
        QCOMPARE(rs.at(0, QStringLiteral("MegbízásiMegszűnt")).toDate(), QDate(2023, 12, 31));
        // The field name doubles as the failure message, so a missing column is named in the test
        // log.
        for (const char* f : {"UgKod", "UgNev", "UgIszam", "UgVaros", "UgUtca", "UgSzDat"})
            QVERIFY2(rs.hasField(QString::fromUtf8(f)), f);
        // the empty text still names the columns
        QVERIFY(ugyfel(QString()).hasField(QStringLiteral("MegbízásiMegszűnt")));
    }

    // The names found are listed in the order of the database layer's ORDER BY on both backends:
    // accented vowels right after their base vowel, no double letters (cs is c and s).
    void clientSearchInHungarianOrder() {
        // Added out of order, and with cukor Ede under a smaller key than Cukor Ede, so that
        // neither the order of adding nor the key can produce the expected list by chance.
        const QStringList names{QStringLiteral("Czakó Béla"), QStringLiteral("cukor Ede"),
                                QStringLiteral("Csontos Ádám"), QStringLiteral("Cáp Ödön"),
                                QStringLiteral("Cukor Ede")};
        for (int i = 0; i < names.size(); ++i) test::addClient(*db_, 2000 + i, names[i]);
        // Csontos stands before Cukor because s precedes u. With cs as a letter of its own it
        // would come last, after Czakó. The exact list also requires that the register has no
        // client of its own beginning with c.
        const QStringList expected{QStringLiteral("Cáp Ödön"), QStringLiteral("Csontos Ádám"),
                                   QStringLiteral("Cukor Ede"), QStringLiteral("cukor Ede"),
                                   QStringLiteral("Czakó Béla")};
        QCOMPARE(columnTexts(ugyfel(QStringLiteral("c")), 1), expected);
        // The same names sorted by the database must give the same list. The lower bound of 2000
        // keeps the query to the clients added above.
        const db::ResultSet sql =
            db_->query(QStringLiteral("SELECT UGNEV FROM Ugyfel WHERE UGKOD >= 2000 ORDER BY ") +
                       db_->dialect().orderByText(QStringLiteral("UGNEV")));
        QCOMPARE(columnTexts(sql, 0), expected);
    }

    void clientSearchLimit() {
        // Twenty clients more than the limit, so the cut must take effect. The number is padded to
        // three digits to keep name order and order of adding alike, and the first row shows that
        // the cut leaves the beginning of the list.
        for (int i = 0; i < kUgyfelKeresesMaxSor + 20; ++i)
            test::addClient(*db_, 1000 + i, QStringLiteral("Zsoldos %1").arg(i, 3, 10, QLatin1Char('0')));
        const db::ResultSet rs = ugyfel(QStringLiteral("zsoldos"));
        QCOMPARE(rs.recordCount(), kUgyfelKeresesMaxSor);
        QCOMPARE(rs.at(0, 1).toString(), QStringLiteral("Zsoldos 000"));
    }

    void bankSearch_data() {
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<QVariant>("csakSajat");
        QTest::addColumn<QStringList>("nevek");
        QTest::newRow("name") << "BANK" << QVariant(0) << QStringList{"Bank Béla"};
        QTest::newRow("account number") << "11773016" << QVariant(0) << QStringList{"Bank Béla"};
        // The same text in clientSearch also brings Kovács János; this search stays with the
        // spelling asked.
        QTest::newRow("no sound-alikes") << "Kovacs Janos" << QVariant(0) << QStringList{"Kovacs Janos"};
        QTest::newRow("own data") << "kovács" << QVariant(100) << QStringList{"Kovács Béla", "Kovács János"};
        QTest::newRow("empty") << "" << QVariant(0) << QStringList{};
    }
    // The procedure takes no sajatUk, so it is called directly and not through ugyfel. Its result
    // must also lack the column that clientColumns requires of the other search.
    void bankSearch() {
        QFETCH(QString, szoveg);
        QFETCH(QVariant, csakSajat);
        QFETCH(QStringList, nevek);
        const db::ResultSet rs = db::Procedures::call(*db_, QStringLiteral("D_UgyfelTallozo_Bank"),
                                                      QVariantList{qint16(3), csakSajat, szoveg});
        QCOMPARE(columnTexts(rs, 1), nevek);
        QVERIFY(!rs.hasField(QStringLiteral("MegbízásiMegszűnt")));
    }

    void policySearch_data() {
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<int>("elso");
        QTest::addColumn<QStringList>("sorok");
        QTest::newRow("0 policy number with fleet lines")
            << 0 << "ktv-1" << 1 << QStringList{"KTV-100/1/", "KTV-101/2/", "KTV-1F1/3/50"};
        // The text of the row above with elso 0: the two contract rows stay and the fleet line
        // KTV-1F1 goes.
        QTest::newRow("0 contract rows only") << 0 << "ktv-1" << 0 << QStringList{"KTV-100/1/", "KTV-101/2/"};
        QTest::newRow("0 fleet line's own number")
            << 0 << "FL-1" << 1 << QStringList{"FL-1/3/", "FL-1/2/3/51"};
        // One search covers the plate on the contract itself and the plates of fleet lines:
        // ABC-123 belongs to contract 1, ABC-555 to vehicle 50 of contract 3.
        QTest::newRow("1 plate") << 1 << "abc" << 1 << QStringList{"ABC-123/1/", "ABC-555/3/50"};
        QTest::newRow("1 plate, Hungarian letter") << 1 << "ÁBC" << 1 << QStringList{"ábc-999/2/"};
        QTest::newRow("2 leasing id") << 2 << "liz" << 1 << QStringList{"LIZ-1/1/"};
        QTest::newRow("3 proposal number") << 3 << "aj-" << 1 << QStringList{"AJ-1/1/", "AJ-2/4/"};
        // KTV-101 is also found though policyColumns shows Árvai Ödön as its client: a match in
        // either role is enough.
        QTest::newRow("4 client: policyholder or insured")
            << 4 << "kovács j" << 1 << QStringList{"KTV-100/1/", "KTV-101/2/"};
        // Contract 4 has no policy number, so its key stands in as the found value, and the line
        // reads 4 twice.
        QTest::newRow("4 client without a policy number") << 4 << "őry" << 1 << QStringList{"4/4/"};
        QTest::newRow("5 first-premium cheque") << 5 << "cs-" << 1 << QStringList{"CS-1/1/"};
        QTest::newRow("5 file id") << 5 << "f-7" << 1 << QStringList{"F-77/2/"};
        // The key is what is searched, but the found value shown is still the policy number. Text
        // that is no number, as in the next row, gives an empty result and no error.
        QTest::newRow("6 contract key") << 6 << "2" << 1 << QStringList{"KTV-101/2/"};
        QTest::newRow("6 not a number") << 6 << "x" << 1 << QStringList{};
        QTest::newRow("7 receipt number") << 7 << "ny" << 1 << QStringList{"NY-1/1/"};
        // Rows follow the found value and not the vehicle key: ALV-8 of vehicle 51 precedes ALV-9
        // of vehicle 50.
        QTest::newRow("8 chassis number")
            << 8 << "ALV" << 1 << QStringList{"ALV-1/1/", "ALV-8/3/51", "ALV-9/3/50"};
        QTest::newRow("9 tariff number") << 9 << "tw" << 1 << QStringList{"TW-1/1/"};
        QTest::newRow("unknown kind") << 11 << "ktv" << 1 << QStringList{};
        QTest::newRow("empty text") << 0 << "" << 1 << QStringList{};
    }
    void policySearch() {
        QFETCH(int, mod);
        QFETCH(QString, szoveg);
        QFETCH(int, elso);
        QFETCH(QStringList, sorok);
        QCOMPARE(lines(kotveny(mod, szoveg, 0, 0, 0, elso)), sorok);
    }

    void policyColumns() {
        const db::ResultSet rs = kotveny(0, QStringLiteral("KTV-101"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.at(0, 2).toInt(), 2);
        QCOMPARE(rs.at(0, QStringLiteral("RovidNev")).toString(), QStringLiteral("GFB"));
        QCOMPARE(rs.at(0, QStringLiteral("modneve")).toString(), QStringLiteral("Kötelező felelősség"));
        QCOMPARE(rs.at(0, QStringLiteral("Kezdet")).toDate(), QDate(2024, 1, 1));
        QCOMPARE(rs.at(0, QStringLiteral("Storno")).toDate(), QDate(2024, 6, 30));
        // Null marks a contract row; for a fleet line the same column holds the vehicle's key, 50
        // below.
        QVERIFY(rs.at(0, QStringLiteral("D_GEPJ")).isNull());
        QCOMPARE(rs.at(0, QStringLiteral("UgNev")).toString(), QStringLiteral("Árvai Ödön"));
        // a fleet line shows its own start
        const db::ResultSet sor = kotveny(0, QStringLiteral("KTV-1F1"));
        QCOMPARE(sor.at(0, QStringLiteral("Kezdet")).toDate(), QDate(2024, 3, 1));
        QCOMPARE(sor.at(0, QStringLiteral("D_GEPJ")).toInt(), 50);
    }

    void policyCtrl_data() {
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("felhasznalo");
        QTest::addColumn<QStringList>("sorok");
        // shift is a sum of 1 for Shift and 2 for Ctrl. With Ctrl and no text the list runs from
        // the latest back, so KTV-101 precedes KTV-100, unlike the order by value of a normal
        // search.
        QTest::newRow("Ctrl, empty: the user's latest")
            << 0 << "" << 2 << 7 << QStringList{"KTV-101/2/", "KTV-100/1/"};
        QTest::newRow("Ctrl, empty, other user") << 0 << "" << 2 << 8 << QStringList{"4/4/", "FL-1/3/"};
        QTest::newRow("Shift only, empty") << 0 << "" << 1 << 7 << QStringList{};
        // No policy number begins with 2, yet Ctrl makes the text count as a contract key as well,
        // whatever the kind searched. The next row shows that without Ctrl nothing is found.
        QTest::newRow("Ctrl with a key, any kind") << 0 << "2" << 2 << 7 << QStringList{"KTV-101/2/"};
        QTest::newRow("no Ctrl: the key is not looked at") << 0 << "2" << 0 << 7 << QStringList{};
        // Kind 6 already searches the key and Ctrl looks it up again; contract 2 must still appear
        // a single time.
        QTest::newRow("Ctrl, key listed once") << 6 << "2" << 2 << 7 << QStringList{"KTV-101/2/"};
        QTest::newRow("Ctrl+Shift with text") << 3 << "aj" << 3 << 7 << QStringList{"AJ-1/1/", "AJ-2/4/"};
    }
    void policyCtrl() {
        QFETCH(int, mod);
        QFETCH(QString, szoveg);
        QFETCH(int, shift);
        QFETCH(int, felhasznalo);
        QFETCH(QStringList, sorok);
        QCOMPARE(lines(kotveny(mod, szoveg, shift, 0, 0, 1, 0, felhasznalo)), sorok);
    }

    void policyOwnData_data() {
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<QVariant>("csakSajat");
        QTest::addColumn<QVariant>("sajatUk");
        QTest::addColumn<QStringList>("sorok");
        QTest::newRow("own agent in UZKOTO1 or D_SzerzUzkot")
            << 3 << "aj" << QVariant(100) << QVariant(0) << QStringList{"AJ-1/1/", "AJ-2/4/"};
        QTest::newRow("another agent")
            << 0 << "ktv" << QVariant(101) << QVariant(0) << QStringList{"KTV-101/2/"};
        // Contracts 1 and 2 belong to agents 100 and 101. The fleet line KTV-1F1, which the same
        // text finds without a restriction, is left out because its contract is agent 102's.
        QTest::newRow("own and subordinates")
            << 0 << "ktv" << QVariant(0) << QVariant(100) << QStringList{"KTV-100/1/", "KTV-101/2/"};
        // A restriction does not turn an empty text into a listing of the agent's contracts.
        QTest::newRow("second agent, fleet lines too")
            << 0 << "" << QVariant(102) << QVariant(0) << QStringList{};
        QTest::newRow("fleet contract of its agent")
            << 0 << "f" << QVariant(102) << QVariant(0) << QStringList{"FL-1/3/", "FL-1/2/3/51"};
    }
    void policyOwnData() {
        QFETCH(int, mod);
        QFETCH(QString, szoveg);
        QFETCH(QVariant, csakSajat);
        QFETCH(QVariant, sajatUk);
        QFETCH(QStringList, sorok);
        QCOMPARE(lines(kotveny(mod, szoveg, 0, csakSajat, sajatUk)), sorok);
    }

    void policyMaxRows() {
        // The text fits three rows, KTV-100, KTV-101 and KTV-1F1. A limit of 2 cuts one off, while
        // 0 does not mean zero rows.
        QCOMPARE(kotveny(0, QStringLiteral("ktv"), 0, 0, 0, 1, 2).recordCount(), 2);
        QCOMPARE(kotveny(0, QStringLiteral("ktv"), 0, 0, 0, 1, 0).recordCount(), 3);
    }

    // Clients with more contracts than the search sorts at once: the search walks the contracts in
    // their order and must give the rows, and the order, of sorting them all; its first screen
    // (fewer rows asked) is the beginning of the whole list.
    void policyManyContracts_data() {
        QTest::addColumn<QVariant>("csakSajat");
        QTest::addColumn<int>("maxSor");
        QTest::newRow("everything") << QVariant(0) << 0;
        QTest::newRow("first screen") << QVariant(0) << 100;
        QTest::newRow("own data only") << QVariant(100) << 0;
    }
    void policyManyContracts() {
        QFETCH(QVariant, csakSajat);
        QFETCH(int, maxSor);
        // the register, two more clients and their contracts, written once for the rows of this test
        db_ = test::openPrepared(QStringLiteral("many contracts"), [](db::Connection& c) {
            test::fillRegister(c);
            // Keys 900 and 901 are written into the contracts below. For example, i = 10 becomes
            // contract 1010 with number K10, held by both clients, with agent 101.
            test::addClient(c, 900, QStringLiteral("Tömeges Tódor"));
            test::addClient(c, 901, QStringLiteral("Tömeges Teréz"));
            // 14,000 contracts, of which the two clients hold 10,500 (more than the search sorts at
            // once): a quarter as policyholder, a quarter as insured, a quarter as both, and a
            // quarter is other clients'; every 25th has no policy number (its key, in digits, is
            // listed first), the others numbers in both letter cases, each number twice and in
            // either case; four in seven have the first agent
            c.execute(QStringLiteral(
                "INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, BIZTOTT, UZKOTO1) "
                "SELECT 1000 + i, CASE WHEN i % 25 = 0 THEN '' WHEN i % 3 = 0 THEN 'k' || "
                "CAST(i % 7000 AS VARCHAR(10)) ELSE 'K' || CAST(i % 7000 AS VARCHAR(10)) END, "
                "CASE WHEN i % 4 IN (0, 2) THEN 900 ELSE 1 END, "
                "CASE WHEN i % 4 IN (1, 2) THEN 901 ELSE 2 END, 100 + i % 7 % 2 "
                "FROM (WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
                "WHERE i < 14000) SELECT i FROM r) n"));
        });
        // the whole list sorted: the found value folded, then the key
        struct Varhato {
            // ertek keeps the spelling that the search shows, while rend is the folded form used
            // for sorting alone.
            QString ertek, rend;
            qlonglong kulcs;
        };
        QVector<Varhato> varhato;
        // The expected list is built without the procedure. A contract held by both clients comes
        // once, as the two conditions are joined by OR in one table. csakSajat is bound twice: 0
        // switches the agent filter off, otherwise UZKOTO1 must equal it.
        const db::ResultSet osszes =
            db_->query(QStringLiteral("SELECT COALESCE(NULLIF(KTVSZAM, ''), CAST(\"Szerződéssorszám\" AS "
                                      "VARCHAR(20))), \"Szerződéssorszám\" FROM Szerzek WHERE (SZERZODO "
                                      "IN (900, 901) OR BIZTOTT IN (900, 901)) AND (? = 0 OR UZKOTO1 = ?)"),
                       {csakSajat, csakSajat});
        for (const auto& sor : osszes.rows()) {
            const QString ertek = sor.value(0).toString();
            varhato.append({ertek, db::foldText(ertek), sor.value(1).toLongLong()});
        }
        // Numbers that differ in case fold to the same text, so the key has to decide: k9 of
        // contract 1009 comes before K9 of contract 8009. Without that second step std::sort could
        // leave such pairs in either order.
        std::sort(varhato.begin(), varhato.end(), [](const Varhato& a, const Varhato& b) {
            return a.rend != b.rend ? a.rend < b.rend : a.kulcs < b.kulcs;
        });
        // resize can lengthen a list as well as cut it. The own-data row has 6,000 contracts to
        // offer, so a limit above that would append empty entries and spoil the comparison.
        varhato.resize(maxSor > 0 ? maxSor : kKotvenyKeresesMaxSor);
        QStringList sorok;
        for (const auto& v : varhato) sorok << QStringLiteral("%1/%2/").arg(v.ertek).arg(v.kulcs);
        QCOMPARE(lines(kotveny(4, QStringLiteral("tömeges"), 0, csakSajat, 0, 1, maxSor)), sorok);
    }

    // Quotes and SQL words in the text must be looked for as they stand. Were they taken as part
    // of the statement, the first text would list clients and the second could empty Szerzek; the
    // 4 at the end is the register's own number of contracts.
    void apostropheChangesNothing() {
        const int elotte = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel")).toInt();
        QCOMPARE(ugyfel(QStringLiteral("x' OR '1'='1")).recordCount(), 0);
        QCOMPARE(kotveny(0, QStringLiteral("'; DELETE FROM Szerzek; --")).recordCount(), 0);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel")).toInt(), elotte);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Szerzek")).toInt(), 4);
    }
};

QTEST_GUILESS_MAIN(TestSearchProcedures)
#include "tst_searchprocedures.moc"
