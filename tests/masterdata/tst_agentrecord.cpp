// The sales agent record: the two saves' parameter lists and stored values, the checks of a new
// agent, the keys, and the dated-rate procedures' validity rule, on both backends.
#include "agenttestkit.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "masterdata/agentprocedures.h"
#include "masterdata/agentrecord.h"
#include "masterdata/agentvalidity.h"
#include "scriptedprompter.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {
// A fully valid agent as the form would hand it over, with numbers and dates still as text. It is
// returned by value, so a test can spoil one field of its copy and know that the rest passes.
// Several values are awkward on purpose: blanks at the edges, apostrophes, Hungarian long vowels
// and a leap day.
UzletkotoMezok minta() {
    UzletkotoMezok m;
    m.ukNev = QStringLiteral(" Öntő O'Brien Árvíztűrő ");
    m.ukKod = QStringLiteral("K'01 ");
    m.ukTitulus = QStringLiteral("dr.");
    m.irSzam = QStringLiteral("1234");
    m.varos = QStringLiteral("Győr");
    m.utca = QStringLiteral("Fő út 1.");
    m.telefon = QStringLiteral("+36 1 234");
    m.radiotelefon = QStringLiteral("30/123");
    m.belepes = QStringLiteral("2020.02.29");
    // The commission system. It decides which of the old rates and which check box reach the
    // procedure, so tests of those rules set it anew.
    m.jutTabla = 4;
    // A decimal comma here and a decimal point in the next field, so both spellings go through the
    // conversion in every save of the sample.
    m.altJut = QStringLiteral("12,5");
    m.fentJut = QStringLiteral("3.5");
    m.cascoJut = QStringLiteral("10");
    m.kgfbJut = QStringLiteral("11");
    m.ujCasco = QStringLiteral("12");
    m.ujKgfb = QStringLiteral("13");
    m.ujJut = QStringLiteral("2024.01.01");
    m.visszairas = true;
    m.regSzam = QStringLiteral("R-1");
    m.biztJutKulcs = true;
    m.jutListaSzoveg = true;
    m.sztornoSzaz = QStringLiteral("5");
    m.sztornoMax = QStringLiteral("100000");
    m.cegnev = QStringLiteral("Kft 'Ő'");
    m.levcIrsz = QStringLiteral("9021");
    m.levcVaros = QStringLiteral("Győr");
    m.levcUtca = QStringLiteral("Ív u.");
    m.fax = QStringLiteral("fax");
    m.email = QStringLiteral("a@b.hu");
    m.cegjegyzekszam = QStringLiteral("01-09");
    m.adoszam = QStringLiteral("1234-2-42");
    m.bankszamlaszam = QStringLiteral("1177");
    m.thelyIrsz = QStringLiteral("H-1");
    m.thelyVaros = QStringLiteral("Pécs");
    m.thelyUtca = QStringLiteral("Ütő tér");
    m.afa = true;
    return m;
}
}  // namespace

// The tests follow an agent's data from UzletkotoMezok through a positional value list to a stored
// procedure and the Uzkot row, and then back into fields. A save reports its outcome in
// MentesEredmeny: Mentve with the key, Elutasitva after a message to the user, or Hiba with the
// error text in hiba. The class runs once per backend row, and init() starts a fresh session for
// each test.
class TestAgentRecord : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerAgentTestSchema();
    }
    void init() { test::freshAgentSession(); }
    // failingSaveLeavesNothing() registers a throwing body under this name. Restoring it here and
    // not at the end of that test keeps later tests working even if that one fails halfway.
    void cleanup() {
        db::Procedures::define(QStringLiteral("UzletkotoRogzites"), uzletkotoRogzitesParameterNevek(),
                               UzletkotoRogzites);
    }

    // Values are matched to parameters by position, so a change in length or order would move data
    // into the wrong column. The two agent lists are not interchangeable: the key is at position
    // 16 on creation and at position 0 on a change.
    void parameterLists() {
        QCOMPARE(db::Procedures::parameters("UzletkotoRogzites").size(), 42);
        QCOMPARE(db::Procedures::parameters("UkAdatmodositas").size(), 43);
        QCOMPARE(db::Procedures::parameters("UzletkotoRogzites").at(16), QStringLiteral("@UKKOD"));
        QCOMPARE(db::Procedures::parameters("UkAdatmodositas").at(0), QStringLiteral("@UKKOD"));
        QCOMPARE(db::Procedures::parameters("D_BiztositonkentiJutSzazalekok2").size(), 13);
        QCOMPARE(db::Procedures::parameters("D_FeluljutRogzit").size(), 4);
        QCOMPARE(db::Procedures::parameters("D_FeluljutRogzit1").size(), 4);
        QCOMPARE(db::Procedures::parameters("D_BiztositonkentiJutSzazalekok1").size(), 3);
    }

    // The values by position that the Parts fix for the awkward cases.
    void creationValues() {
        // Starts from the valid sample and sets just the cases that need a rule: system 2 and
        // three fields left empty.
        UzletkotoMezok m = minta();
        m.jutTabla = 2;
        m.irSzam.clear();
        m.levcIrsz.clear();
        m.belepes.clear();
        const QVariantList p = uzletkotoRogzitesErtekek(m, 123);
        QCOMPARE(p.size(), 42);
        // The sample holds 10 and 11 for the old rates, so these zeros come from the system rule
        // and not from empty boxes.
        QCOMPARE(p[11].toDouble(), 0.0);  // system 2: old rates 0
        QCOMPARE(p[12].toDouble(), 0.0);
        // Creation passes this date on as text, while the change list below carries the same field
        // as a QDate.
        QCOMPARE(p[13].toString(), QStringLiteral("2024.01.01"));  // as typed
        QCOMPARE(p[10].toDouble(), 12.5);                          // a decimal comma
        // The two postal codes treat an empty box differently: this one becomes 0, the
        // correspondence one becomes NULL.
        QCOMPARE(p[5].toDouble(), 0.0);                            // empty postal code: 0
        QVERIFY(p[30].isNull());                                   // empty correspondence code: NULL
        QVERIFY(p[1].isNull());                                    // empty entry date
        QVERIFY(p[22].isNull());                                   // no group on creation
        QCOMPARE(p[16].toInt(), 123);
        // The sample has no user field, so this value comes from the session. It ends up in
        // UkUserID, as storedValues() shows.
        QCOMPARE(p[23].toString(), QStringLiteral("1"));
        QVERIFY(p[18].isNull() && p[21].isNull());

        const QVariantList c = ukAdatmodositasErtekek(m, 123);
        QCOMPARE(c.size(), 43);
        QCOMPARE(c[13].toDouble(), 10.0);  // a change stores the fields whatever the system
        // -1 is the marker for no group. The procedure stores it as NULL, which
        // changeStoresWithoutChecks() confirms.
        QCOMPARE(c[23].toInt(), -1);       // no group on a change
        QCOMPARE(c[17].toDate(), QDate(2024, 1, 1));
        QVERIFY(c[10].isNull());  // empty exit date
        QVERIFY(c[19].isNull() && c[22].isNull());
    }

    // One stored flag is fed by two check boxes, and the system decides which one counts. In each
    // row the boxes have opposite values, so reading the wrong one gives the wrong flag.
    void visszairasFollowsSystem_data() {
        QTest::addColumn<int>("rendszer");
        QTest::addColumn<bool>("elet");
        QTest::addColumn<bool>("vissza");
        QTest::addColumn<int>("jel");
        QTest::newRow("system 0 takes the life box") << 0 << true << false << 1;
        QTest::newRow("system 0 ignores write-back") << 0 << false << true << 0;
        QTest::newRow("system 4 takes write-back") << 4 << false << true << 1;
        QTest::newRow("system 9 ignores life box") << 9 << true << false << 0;
    }
    void visszairasFollowsSystem() {
        QFETCH(int, rendszer);
        QFETCH(bool, elet);
        QFETCH(bool, vissza);
        QFETCH(int, jel);
        UzletkotoMezok m = minta();
        m.jutTabla = rendszer;
        m.eletCsoport = elet;
        m.visszairas = vissza;
        // The same flag is at position 17 on creation and 18 on a change, and both lists must
        // follow the same rule.
        QCOMPARE(uzletkotoRogzitesErtekek(m, 100)[17].toInt(), jel);
        QCOMPARE(ukAdatmodositasErtekek(m, 100)[18].toInt(), jel);
    }

    void keys() {
        test::ScriptedPrompter prompter;
        // The first key in an empty table is 100. Asking for it does not reserve it, so the save
        // below receives the same number.
        QCOMPARE(ujUzletkotoKulcs(test::fo()), 100);
        UzletkotoMezok m = minta();
        MentesEredmeny e = ujUzletkotoRogzites(test::fo(), m);
        QCOMPARE(e.allapot, MentesEredmeny::Mentve);
        QCOMPARE(e.ukkod, 100);
        // With 250 present the next key is 251: numbering goes on from the highest key, and the
        // gap between 100 and 250 is not filled.
        test::addAgent(250, "Más", "X9");
        // A new code is needed because the sample's own code was taken by the first save and a
        // second use would be refused.
        m.ukKod = QStringLiteral("K2");
        e = ujUzletkotoRogzites(test::fo(), m);
        QCOMPARE(e.ukkod, 251);
        QVERIFY(prompter.requests().isEmpty());
    }

    // Every value lands in its column unchanged: apostrophes, Hungarian letters, edge blanks.
    void storedValues() {
        test::ScriptedPrompter prompter;
        const MentesEredmeny e = ujUzletkotoRogzites(test::fo(), minta());
        QCOMPARE(e.allapot, MentesEredmeny::Mentve);
        const db::ResultSet rs = test::fo().query(QStringLiteral("SELECT * FROM Uzkot WHERE UKKOD = 100"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value("UKNEV").toString(), QStringLiteral(" Öntő O'Brien Árvíztűrő "));
        QCOMPARE(rs.value("ÜkKódRégi").toString(), QStringLiteral("K'01 "));
        QCOMPARE(rs.value("UkCegnev").toString(), QStringLiteral("Kft 'Ő'"));
        QCOMPARE(rs.value("UkThelyUtca").toString(), QStringLiteral("Ütő tér"));
        QCOMPARE(rs.value("UKBELEP").toDate(), QDate(2020, 2, 29));
        QCOMPARE(rs.value("ÚjJutÉrv").toDate(), QDate(2024, 1, 1));
        QCOMPARE(rs.value("UKJUTKA4").toDouble(), 12.5);
        QCOMPARE(rs.value("ukjutfent").toDouble(), 3.5);
        QCOMPARE(rs.value("UKJUTTAB").toInt(), 4);
        QCOMPARE(rs.value("Visszairas").toInt(), 1);
        QCOMPARE(rs.value("UkUserID").toString(), QStringLiteral("1"));
        // The postal code is kept as a number, unlike the names and addresses, which are kept as
        // text.
        QCOMPARE(rs.value("UkLevcIrSzam").toDouble(), 9021.0);
        QCOMPARE(rs.value("afaszoveg").toInt(), 1);
        QCOMPARE(rs.value("UkCsoport").toInt(), 1);
        QVERIFY(rs.value("UKKILEP").isNull());
        QVERIFY(rs.value("ukhiercim").isNull());

        // the shown values read back what was stored
        const UzletkotoMezok vissza = uzletkotoMezokRekordbol(rs);
        QCOMPARE(vissza.ukNev, minta().ukNev);
        // Reading back restores the value and not the typing: "12,5" was entered, was stored as
        // 12.5 and returns with a decimal point.
        QCOMPARE(vissza.altJut, QStringLiteral("12.5"));
        QCOMPARE(vissza.belepes, QStringLiteral("2020.02.29"));
        QCOMPARE(vissza.irSzam, QStringLiteral("1234"));
        QVERIFY(vissza.visszairas);
        QVERIFY(vissza.jutListaSzoveg);
    }

    void creationChecks_data() {
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("uzenet");
        const QString kotelezo = kotelezoMezokUzenet();
        QTest::newRow("no name") << ""
                                 << "K9" << kotelezo;
        QTest::newRow("no code") << "Név"
                                 << "" << kotelezo;
        // Blanks alone count as no code, although storedValues() shows that a real code keeps its
        // trailing blank.
        QTest::newRow("blank code") << "Név"
                                    << "   " << kotelezo;
        QTest::newRow("code taken") << "Név"
                                    << "A1" << foglaltKodUzenet();
        // The comparison ignores letter case, so "a1" clashes with the "A1" that the test adds
        // first. Both backends must agree on this.
        QTest::newRow("code taken, other letter case") << "Név"
                                                       << "a1" << foglaltKodUzenet();
    }
    void creationChecks() {
        QFETCH(QString, nev);
        QFETCH(QString, kod);
        QFETCH(QString, uzenet);
        test::addAgent(100, "Első", "A1");
        test::ScriptedPrompter prompter;
        UzletkotoMezok m = minta();
        m.ukNev = nev;
        m.ukKod = kod;
        const MentesEredmeny e = ujUzletkotoRogzites(test::fo(), m);
        QCOMPARE(e.allapot, MentesEredmeny::Elutasitva);
        QCOMPARE(prompter.texts(), QStringList{uzenet});
        // The one agent is the one added above, so the refused save has left no row behind.
        QCOMPARE(test::count("Uzkot"), 1);
    }

    void changeStoresWithoutChecks() {
        test::addAgent(100, "Első", "A1");
        test::addAgent(101, "Második", "B1");
        // Gives the agent an exit date and a group beforehand. Without this the two NULL checks at
        // the end would hold even if the change never touched those columns.
        fo_exec("UPDATE Uzkot SET UKKILEP = ?, ukhiercim = 7 WHERE UKKOD = 101", {QDate(2021, 5, 5)});
        UzletkotoMezok m = minta();
        m.ukKod = QStringLiteral("A1");  // another agent's code: a change does not check it
        // An empty exit date in a change clears the stored one and does not mean "leave as it is".
        m.kilepes.clear();
        const MentesEredmeny e = uzletkotoModositas(test::fo(), m, 101, 0);  // the version as added
        QCOMPARE(e.allapot, MentesEredmeny::Mentve);
        const db::ResultSet rs = test::fo().query(QStringLiteral("SELECT * FROM Uzkot WHERE UKKOD = 101"));
        QCOMPARE(rs.value("ÜkKódRégi").toString(), QStringLiteral("A1"));
        QCOMPARE(rs.value("UKNEV").toString(), minta().ukNev);
        QVERIFY(rs.value("UKKILEP").isNull());
        QVERIFY(rs.value("ukhiercim").isNull());  // -1: no group
        QCOMPARE(rs.value("UKJutCasco").toDouble(), 10.0);
    }

    void changeOfMissingAgentFails() {
        // Key 555 does not exist. The change must report this as an error, since an update that
        // matches no row would otherwise pass for a success.
        const MentesEredmeny e = uzletkotoModositas(test::fo(), minta(), 555, -1);
        QCOMPARE(e.allapot, MentesEredmeny::Hiba);
        QCOMPARE(e.hiba, QStringLiteral("Nem létező üzletkötő!"));
    }

    // A name longer than its column is refused on both backends alike, naming its field; a change
    // is held to the same lengths.
    void namesHeldToTheirColumn() {
        UzletkotoMezok m = minta();
        // Far beyond the limit of 255, while the e-mail below has 256 characters, one too many.
        m.ukNev = QString(10000, QLatin1Char('n'));
        MentesEredmeny e = ujUzletkotoRogzites(test::fo(), m);
        QCOMPARE(e.allapot, MentesEredmeny::Hiba);
        QCOMPARE(e.hiba, QStringLiteral("A(z) „Üzletkötő neve” mező legfeljebb 255 karakter hosszú lehet."));
        QCOMPARE(test::count("Uzkot"), 0);
        test::addAgent(101, "Második", "B1");
        // Back to the valid sample, so that the e-mail is the one field that can stop the change.
        m = minta();
        m.email = QString(256, QLatin1Char('e'));
        e = uzletkotoModositas(test::fo(), m, 101, 0);
        QCOMPARE(e.allapot, MentesEredmeny::Hiba);
        QCOMPARE(e.hiba, QStringLiteral("A(z) „E-mail címe” mező legfeljebb 255 karakter hosszú lehet."));
        // The old name is still there, so the refused change wrote none of its other fields
        // either.
        QCOMPARE(test::count("Uzkot", "UKNEV = 'Második'"), 1);
    }

    void badDateFailsWithoutStoring() {
        UzletkotoMezok m = minta();
        // Has the form of a date but month 13 does not exist. An empty entry date is allowed and
        // becomes NULL; text that is no date stops the save.
        m.belepes = QStringLiteral("2020.13.45");
        const MentesEredmeny e = ujUzletkotoRogzites(test::fo(), m);
        QCOMPARE(e.allapot, MentesEredmeny::Hiba);
        QCOMPARE(test::count("Uzkot"), 0);
    }

    // The insert runs, then the procedure fails: nothing remains.
    void failingSaveLeavesNothing() {
        db::Procedures::define(QStringLiteral("UzletkotoRogzites"), uzletkotoRogzitesParameterNevek(),
                               [](db::Connection& c, QVariantList& a) {
                                   // Running the real procedure first means the agent has been
                                   // written when the error comes. The count of 0 below therefore
                                   // proves a rollback and not merely a save that never started.
                                   UzletkotoRogzites(c, a);
                                   throw db::DbError(QStringLiteral("szándékos hiba"));
                                   // Never reached, but it gives the lambda its return type.
                                   // Without it the type would be void and the lambda would not
                                   // fit a procedure that returns a ResultSet.
                                   return db::ResultSet();
                               });
        const MentesEredmeny e = ujUzletkotoRogzites(test::fo(), minta());
        QCOMPARE(e.allapot, MentesEredmeny::Hiba);
        QCOMPARE(e.hiba, QStringLiteral("szándékos hiba"));
        QCOMPARE(test::count("Uzkot"), 0);
    }

    void townByPostalCode() {
        test::fo().execute(
            QStringLiteral("INSERT INTO \"Irányítószámok\" (IrSzam, Varos) VALUES (9021, 'Győr')"));
        QCOMPARE(varosIranyitoszamra(test::fo(), QStringLiteral("9021")).toString(), QStringLiteral("Győr"));
        // An unknown code and an empty one both give a null value and not an error, so the caller
        // can tell "no town found" with isNull().
        QVERIFY(varosIranyitoszamra(test::fo(), QStringLiteral("9022")).isNull());
        QVERIFY(varosIranyitoszamra(test::fo(), QString()).isNull());
    }

    // The dated-rate rule: a new rate ends the open earlier one the day before, replaces one of the
    // same day, and ends itself before a later one.
    void overrideValidityRule() {
        // Stores one override rate through the two procedures, in the order the rule depends on
        // and with the same four values for both.
        auto rogzit = [](double sz, const QDate& tol) {
            QVariantList a{1, 2, sz, tol};
            db::Procedures::call(test::fo(), "D_FeluljutRogzit1", a);
            db::Procedures::call(test::fo(), "D_FeluljutRogzit", a);
        };
        rogzit(1.0, QDate(2024, 1, 1));
        rogzit(2.0, QDate(2024, 6, 1));
        // The first rate, ended on 2024-05-31 by the second, is now cut back to 2024-02-29, and
        // the new one fills the time up to the second.
        rogzit(3.0, QDate(2024, 3, 1));  // between the two
        // right after it is stored, the rate between the two ends the day before the later one
        QCOMPARE(
            datumErtek(test::fo().scalar(
                QStringLiteral("SELECT ErvIg FROM D_FelulJutSzazalekok WHERE ErvTol = ? AND Szazalek = 3"),
                {QDate(2024, 3, 1)})),
            QDate(2024, 5, 31));
        rogzit(4.0, QDate(2024, 6, 1));  // the same day again: replaces
        // A replaced rate has its end equal to its start and is filtered out here. The IS NULL
        // part is needed because comparing with NULL is never true in SQL, so the open rate would
        // drop out as well.
        const db::ResultSet rs = test::fo().query(QStringLiteral(
            "SELECT Szazalek, ErvTol, ErvIg FROM D_FelulJutSzazalekok WHERE ErvIg IS NULL OR ErvTol <> ErvIg "
            "ORDER BY ErvTol"));
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.at(0, 0).toDouble(), 1.0);
        QCOMPARE(datumErtek(rs.at(0, 2)), QDate(2024, 2, 29));
        QCOMPARE(rs.at(1, 0).toDouble(), 3.0);
        QCOMPARE(datumErtek(rs.at(1, 2)), QDate(2024, 5, 31));
        QCOMPARE(rs.at(2, 0).toDouble(), 4.0);
        QVERIFY(rs.at(2, 2).isNull());
        QCOMPARE(test::count("D_FelulJutSzazalekok"), 4);  // the replaced one is kept, ended on its start
    }

    void ratesValidityRulePerInsurer() {
        // The same two steps for rates per main insurer: the first procedure ends the earlier rate
        // and the second stores the new one. The percentages are mostly different numbers, so a
        // value that slips to a neighbouring position shows up in the checks below.
        auto rogzit = [](int fo, double casco, const QDate& tol) {
            db::Procedures::call(test::fo(), "D_BiztositonkentiJutSzazalekok1", {7, fo, tol});
            db::Procedures::call(test::fo(), "D_BiztositonkentiJutSzazalekok2",
                                 {7, casco, 2.0, tol, fo, 3.0, 4.0, 1, 5.0, 6.0, 7.0, 8.0, 1});
        };
        rogzit(1, 10, QDate(2023, 1, 1));
        // Another insurer of the same agent with the same start date. It must stay open when
        // insurer 1 gets a new rate in 2024, because the rule works per insurer.
        rogzit(2, 20, QDate(2023, 1, 1));
        rogzit(1, 11, QDate(2024, 1, 1));
        // Ordered by insurer and then by start, so rows 0 and 1 belong to insurer 1 and row 2 to
        // insurer 2.
        const db::ResultSet rs =
            test::fo().query(QStringLiteral("SELECT FoBiztosito, CascoSzazal, ErvIg, LakasSzazal, "
                                            "EgyebFentSz, Jutalekalap FROM D_UzKotJutSzBizt "
                                            "ORDER BY FoBiztosito, ErvTol"));
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(datumErtek(rs.at(0, 2)), QDate(2023, 12, 31));  // insurer 1 ended
        QVERIFY(rs.at(1, 2).isNull());                           // insurer 1's new rate open
        QVERIFY(rs.at(2, 2).isNull());                           // insurer 2 untouched
        // The fifth percentage passed in lands in the home column and the last one in EgyebFentSz,
        // which ties the call's order to the columns.
        QCOMPARE(rs.at(1, 3).toDouble(), 5.0);
        QCOMPARE(rs.at(1, 4).toDouble(), 8.0);
        QCOMPARE(rs.at(1, 5).toInt(), 1);
    }

    void procedureNeedsDate() {
        // Ending the earlier rate the day before needs a start date, so a null date must raise a
        // DbError and not store a rate without a start.
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, db::Procedures::call(test::fo(), "D_FeluljutRogzit", {1, 2, 1.5, QVariant()}));
    }

  private:
    // Runs one statement on the test database, with the values of p bound to its question marks in
    // order.
    static void fo_exec(const char* sql, const QVariantList& p) {
        test::fo().execute(QString::fromUtf8(sql), p);
    }
};

QTEST_MAIN(TestAgentRecord)
#include "tst_agentrecord.moc"
