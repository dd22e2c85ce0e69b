// Storing, loading, changing and looking up clients, on both backends.

#include "clientfixture.h"
#include "clients/clientfields.h"
#include "clients/clientload.h"
#include "clients/clientprocedures.h"
#include "clients/clientsave.h"
#include "common/rules/legacy.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "scriptedprompter.h"

#include <QMap>
#include <QTest>

using namespace kelvora;
using namespace kelvora::clients;

namespace {

// Every field of the editor as text, by name.
QMap<QString, QString> mezok(const UgyfelUrlap& u) {
    // Left out are the client code, Keresett and the names and dates of recording and change. The
    // save and the load fill these themselves, so two windows can be compared by what the clerk
    // typed, and the tests look at the others one by one.
    QMap<QString, QString> m;
    // The names hold accented letters, so they are read as UTF-8; the keys must match those that a
    // test later overrides, such as PrivátTel.
    const auto sz = [&](const char* n, const QString& v) { m.insert(QString::fromUtf8(n), v); };
    const auto sz2 = [&](const char* n, int v) { m.insert(QString::fromUtf8(n), QString::number(v)); };
    sz("Név", u.Név);
    sz2("Magánszemély", u.Magánszemély);
    sz("CímIrSzám", u.CímIrSzám);
    sz("CímVáros", u.CímVáros);
    sz("CímUtca", u.CímUtca);
    sz("TxtCim_bejelent", u.TxtCim_bejelent);
    sz("LevcISz", u.LevcISz);
    sz("LevCVaros", u.LevCVaros);
    sz("LevCUtca", u.LevCUtca);
    sz("PrivátTel", u.PrivátTel);
    sz("MunkahelyiTel", u.MunkahelyiTel);
    sz("RádióTel", u.RádióTel);
    sz("Email", u.Email);
    sz2("AzonosítóTípusa", u.AzonosítóTípusa);
    sz("AzonosítóSzáma", u.AzonosítóSzáma);
    sz("AzonosítóKiállító", u.AzonosítóKiállító);
    sz("ElőzőNév", u.ElőzőNév);
    sz("SzületésiIdő", u.SzületésiIdő);
    sz("SzületésiHely", u.SzületésiHely);
    sz("AnyjaNeve", u.AnyjaNeve);
    sz("Állampolgársága", u.Állampolgársága);
    sz("Adoazonosito", u.Adoazonosito);
    sz("FőTevékenység", u.FőTevékenység);
    sz("Adoszam", u.Adoszam);
    sz("txtCegjegyzSzam", u.txtCegjegyzSzam);
    sz("Székhely", u.Székhely);
    sz("KépviseletreJogosultak", u.KépviseletreJogosultak);
    sz("KézbesítésiAdatok", u.KézbesítésiAdatok);
    sz("Megbízási", u.Megbízási);
    sz("MegbSorszáma", u.MegbSorszáma);
    sz("MegbStorno", u.MegbStorno);
    // A picker counts by its bound value, the agent's code, not by the name shown. One without a
    // choice gives an empty text.
    for (int i = 0; i < 3; ++i)
        m.insert(QStringLiteral("Üzletkötő%1").arg(i), u.Üzletkötő[i].ertek().toString());
    for (int i = 0; i < 6; ++i) m.insert(QStringLiteral("Rész%1").arg(i), u.Rész[i]);
    sz("TxtIg_jöv", u.TxtIg_jöv);
    sz("TxtTárs_jöv", u.TxtTárs_jöv);
    sz("TxtEgyébjöv", u.TxtEgyébjöv);
    sz("TxtHavikiad", u.TxtHavikiad);
    sz("TxtPu_kot", u.TxtPu_kot);
    sz2("CmbJogviszony", u.CmbJogviszony);
    sz("txtKamaraiTagszam", u.txtKamaraiTagszam);
    sz2("chkMarketing", u.chkMarketing);
    sz("Munkahely", u.Munkahely);
    sz("Foglalkozása", u.Foglalkozása);
    sz("Beosztása", u.Beosztása);
    sz2("CsaládiÁllapot", u.CsaládiÁllapot);
    sz("Névnap", u.Névnap);
    sz("Hobby", u.Hobby);
    sz2("Osztályozás", u.Osztályozás);
    sz("MegkerIdeje", u.MegkerIdeje);
    sz("MegkerMódja", u.MegkerMódja);
    sz("Bank", u.Bank);
    sz("Bankszámlaszám", u.Bankszámlaszám);
    sz("Megjegyzés", u.Megjegyzés);
    return m;
}

// A client with every field filled, each with its own value.
UgyfelUrlap teljesUrlap() {
    // MegbStorno keeps its default here; the change test is the one that fills it. The fields have
    // differing values so that two of them swapped on the way to the table or back would show.
    UgyfelUrlap u;
    // The apostrophe would end a text literal early if the name were pasted into a statement
    // instead of bound to it.
    u.Név = QStringLiteral("O'Brien Ödön");
    u.Magánszemély = 1;
    u.CímIrSzám = QStringLiteral("1234");
    u.CímVáros = QStringLiteral("Budapest");
    u.CímUtca = QStringLiteral("Fő utca 1.");
    u.TxtCim_bejelent = QStringLiteral("2020.01.15");
    u.LevcISz = QStringLiteral("2400");
    u.LevCVaros = QStringLiteral("Dunaújváros");
    u.LevCUtca = QStringLiteral("Tél u. 2.");
    // The blanks around the number are deliberate: a new client is expected to come back with
    // them, while a change trims them.
    u.PrivátTel = QStringLiteral(" 06-1-111 ");
    u.MunkahelyiTel = QStringLiteral("06-1-222");
    u.RádióTel = QStringLiteral("06-30-333");
    u.Email = QStringLiteral("obrien@pelda.hu");
    u.AzonosítóTípusa = 3;
    u.AzonosítóSzáma = QStringLiteral("AB123");
    u.AzonosítóKiállító = QStringLiteral("BM Hivatal");
    u.ElőzőNév = QStringLiteral("Régi Név");
    u.SzületésiIdő = QStringLiteral("1970.05.06");
    u.SzületésiHely = QStringLiteral("Győr");
    u.AnyjaNeve = QStringLiteral("Anyja Neve");
    u.Állampolgársága = QStringLiteral("magyar");
    u.Adoazonosito = QStringLiteral("8123456789");
    u.FőTevékenység = QStringLiteral("kereskedelem");
    u.Adoszam = QStringLiteral("12345678-1-42");
    u.txtCegjegyzSzam = QStringLiteral("01-09-123456");
    u.Székhely = QStringLiteral("Székhely tér 1.");
    u.KépviseletreJogosultak = QStringLiteral("Kép Viselő, igazgató");
    u.KézbesítésiAdatok = QStringLiteral("Kéz Besítő");
    u.Megbízási = QStringLiteral("2021.02.03");
    u.MegbSorszáma = QStringLiteral("77");
    u.Üzletkötő[0] = test::egyUzletkoto(11, QStringLiteral("Kiss Anna"));
    u.Üzletkötő[1] = test::egyUzletkoto(12, QStringLiteral("Nagy Béla"));
    u.Üzletkötő[2] = test::egyUzletkoto(13, QStringLiteral("Szabó Éva"));
    // Two groups of three shares, one for each agent. Both add up to 100 (50 + 30.5 + 19.5 and 40
    // + 35 + 25), as the exact check asks, and the first has decimals to carry through.
    u.Rész = {QStringLiteral("50"), QStringLiteral("30.5"), QStringLiteral("19.5"),
              QStringLiteral("40"), QStringLiteral("35"),   QStringLiteral("25")};
    u.TxtIg_jöv = QStringLiteral("250000");
    u.TxtTárs_jöv = QStringLiteral("180000.5");
    u.TxtEgyébjöv = QStringLiteral("1000");
    u.TxtHavikiad = QStringLiteral("90000");
    u.TxtPu_kot = QStringLiteral("30000");
    u.CmbJogviszony = 2;
    u.txtKamaraiTagszam = QStringLiteral("K-9");
    u.chkMarketing = 1;
    u.Munkahely = QStringLiteral("Gyár");
    u.Foglalkozása = QStringLiteral("mérnök");
    u.Beosztása = QStringLiteral("vezető");
    u.CsaládiÁllapot = 2;
    u.Névnap = QStringLiteral("június 9.");
    u.Hobby = QStringLiteral("horgászat");
    u.Osztályozás = 3;
    u.MegkerIdeje = QStringLiteral("2024.03.04 10:30:00");
    u.MegkerMódja = QStringLiteral("telefon");
    u.Bank = QStringLiteral("OTP");
    u.Bankszámlaszám = QStringLiteral("11700000-1");
    u.Megjegyzés = QStringLiteral("fontos");
    // These flags say that the field is in use. With emailLathato off, a change leaves the stored
    // address alone, so a full client needs it on.
    u.emailLathato = true;
    u.kamaraLathato = true;
    return u;
}

// The session's settings with one company key. They are read at each call, so a test has to change
// the session before it calls this.
UgyfelBeallitasok ladu() {
    UgyfelBeallitasok b = UgyfelBeallitasok::munkamenetbol();
    b.CegKulcs = QStringLiteral("LADU");
    return b;
}

// Today in the form in which the window shows the date of recording; the date of change merely
// begins with it.
QString ma() {
    return legacy::shortDateText(QDate::currentDate());
}

}  // namespace

// Drives the window's data, UgyfelUrlap, through its whole life without a window: UjUgyfelMent()
// stores it under a new code, UgyfelBetolt() and the look-ups fill it, UgyfelModositasMent()
// stores a change. A ScriptedPrompter collects the messages, so the tests can state what the clerk
// is told as well as what the tables hold. The settings go in as an argument, and init() opens the
// session anew, which is why the first client stored gets code 1 in test after test.
class TestClientRecord : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerClientModules(); }
    void init() { test::ugyfelMunkamenet(); }

    void proceduresHaveTheirParameterLists();
    void everyFieldRoundTripsThroughANewClient();
    void everyFieldRoundTripsThroughAChange();
    void gridLayoutStoresAgentRowsByState();
    void newClientChecks_data();
    void newClientChecks();
    void changeChecks_data();
    void changeChecks();
    void duplicateMandateNumberIsRefused();
    void fieldsLongerThanTheirColumnsAreRefused_data();
    void fieldsLongerThanTheirColumnsAreRefused();
    void failedSavePressedAgainStoresNothing_data();
    void failedSavePressedAgainStoresNothing();
    void lookUpByCodeAndByMandateNumber();
    void ownDataLimitsTheLookUps();
    void loadConversions();
    void chosenClientByItsName();
    void chamberNumberNeverCrossesClients();
    void postalCodeAndMandateProposal();
};

// Values go to the procedures by position, so a list that grew or shifted would put them into the
// wrong columns without an error. This pins the lengths and the places where the two lists part.
void TestClientRecord::proceduresHaveTheirParameterLists() {
    QCOMPARE(db::Procedures::parameters(QStringLiteral("UgyfelRogzites")).size(), 69);
    QCOMPARE(db::Procedures::parameters(QStringLiteral("UgyfelModosit")).size(), 70);
    QCOMPARE(db::Procedures::parameters(QStringLiteral("D_UgyfelUzkotRogzit")),
             (QStringList{QStringLiteral("@P1"), QStringLiteral("@P2"), QStringLiteral("@P3"),
                          QStringLiteral("@P4")}));
    // The list counts from 0, so index 69 is the seventieth parameter.
    QCOMPARE(db::Procedures::parameters(QStringLiteral("UgyfelModosit")).at(69), QStringLiteral("@P70"));
    // The change procedure takes the new client's positions with the mandate's end at 49.
    QCOMPARE(ugyfelModositOszlop(49), QStringLiteral("MegbízásiMegszűnt"));
    // From 49 on the change procedure runs one ahead: its 50 is the new client's 49, and its 70 is
    // the 69.
    for (int p = 49; p <= 69; ++p) QCOMPARE(ugyfelModositOszlop(p + 1), ugyfelRogzitesOszlop(p));
    // Position 18 feeds a different column in each procedure, UGROGZIT for a new client and
    // UGUTMOD for a change, so the positions below 49 are not alike column by column.
    QCOMPARE(ugyfelRogzitesOszlop(18), QStringLiteral("UGROGZIT"));
    // The client code is the table's key: a second row under a code taken is refused.
    db::Connection& c = munkamenet().fo();
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (1, 'Egy')"));
    QVERIFY_THROWS_EXCEPTION(
        db::DbError, c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (1, 'Kettő')")));
    QCOMPARE(ugyfelModositOszlop(18), QStringLiteral("UGUTMOD"));
}

// Stores the full client and compares two windows with what was typed: the one that was saved,
// which the save reloads, and a fresh one loaded by code.
void TestClientRecord::everyFieldRoundTripsThroughANewClient() {
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompts;
    UgyfelUrlap u = teljesUrlap();
    // Taken before the save, because the save fills u again from the table; read afterwards, it
    // would compare the loaded values with themselves.
    const QMap<QString, QString> typed = mezok(u);
    QVERIFY(UjUgyfelMent(c, u, ladu()));
    // The only message of a successful save tells the new code.
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Az ügyfél kódja: 1")});
    QCOMPARE(u.ÜgyfKód, QStringLiteral("1"));

    // The reload after the save fills a fresh window the same way a pick does.
    UgyfelUrlap betoltott;
    UgyfelBetolt(c, 1, betoltott, ladu());
    for (const UgyfelUrlap* x : {&u, &betoltott}) {
        QMap<QString, QString> got = mezok(*x);
        // A field missing from the loaded window reads as an empty text and so fails against a
        // filled one.
        for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
            QCOMPARE(got.value(it.key()), it.value());
        QCOMPARE(x->Rögzítő, QStringLiteral("Teszt Elek"));
        QCOMPARE(x->RögzDátuma, ma());
        // The save fills Keresett in its own window; a plain load leaves it empty.
        QCOMPARE(x->Keresett.isEmpty(), x == &betoltott);
    }
    QCOMPARE(c.scalar(QStringLiteral("SELECT torolt FROM Ugyfel WHERE UGKOD = 1")).toInt(), 0);
    // Read straight from the table: an accented letter spoiled on the way in and restored on the
    // way out would pass the comparison above.
    QCOMPARE(c.scalar(QStringLiteral("SELECT \"UGNévnap\" FROM Ugyfel WHERE UGKOD = 1")).toString(),
             QStringLiteral("június 9."));
}

// Changes fields of each kind at once, among them some that are emptied, and then shows that the
// address of a field not in use survives a change.
void TestClientRecord::everyFieldRoundTripsThroughAChange() {
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompts;
    UgyfelUrlap u = teljesUrlap();
    QVERIFY(UjUgyfelMent(c, u, ladu()));
    // Drops the message of the first save, so that what is checked below comes from the change
    // alone.
    prompts.clear();

    u.Név = QStringLiteral("Kovács-Öttevényi Ágnes");
    u.Magánszemély = 0;
    u.PrivátTel = QStringLiteral("  06-1-999  ");
    u.MegbStorno = QStringLiteral("2023.12.31");
    u.MegbSorszáma = QString();
    u.SzületésiIdő = QString();
    // The first two agents change places and the third is cleared, so an update that skipped an
    // empty picker would leave agent 13 behind.
    u.Üzletkötő[0] = test::egyUzletkoto(12, QStringLiteral("Nagy Béla"));
    u.Üzletkötő[1] = test::egyUzletkoto(11, QStringLiteral("Kiss Anna"));
    u.Üzletkötő[2] = Valaszto();
    u.Rész = {QStringLiteral("60"), QStringLiteral("40"), QString(),
              QStringLiteral("50"), QStringLiteral("50"), QString()};
    // -1 stands for no entry chosen and has to come back as -1, not as the first entry.
    u.CmbJogviszony = -1;
    u.Osztályozás = 4;
    u.txtKamaraiTagszam = QStringLiteral("K-10");
    u.chkMarketing = 0;
    u.Névnap = QString();
    u.Email = QStringLiteral("uj@pelda.hu");
    // Not all fields come back as typed: a change trims the phone number, and the empty third
    // share of each group, Rész2 and Rész5, returns as 0.
    QMap<QString, QString> expected = mezok(u);
    expected[QStringLiteral("PrivátTel")] = QStringLiteral("06-1-999");
    expected[QStringLiteral("Rész2")] = QStringLiteral("0");
    expected[QStringLiteral("Rész5")] = QStringLiteral("0");
    QVERIFY(UgyfelModositasMent(c, u, ladu()));
    QVERIFY(prompts.requests().isEmpty());  // no success message

    UgyfelUrlap betoltott;
    UgyfelBetolt(c, 1, betoltott, ladu());
    const QMap<QString, QString> got = mezok(betoltott);
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QCOMPARE(got.value(it.key()), it.value());
    // A change sets who changed the client and keeps who recorded it. The date of change may go on
    // after the day, so its beginning is what counts.
    QCOMPARE(betoltott.Módosító, QStringLiteral("Teszt Elek"));
    QVERIFY(betoltott.MódDátuma.startsWith(ma()));
    QCOMPARE(betoltott.Rögzítő, QStringLiteral("Teszt Elek"));
    // An emptied mandate number is stored as null, not as 0, which would be a number like any
    // other.
    QVERIFY(c.scalar(QStringLiteral("SELECT \"MegbízásiSorszáma\" FROM Ugyfel WHERE UGKOD = 1")).isNull());
    // Still one client: the change wrote over the row and added none.
    QCOMPARE(test::ugyfelSzam(c), 1);

    // Where the e-mail field is not in use, the stored address stays.
    munkamenet().fo().execute(QStringLiteral("UPDATE D_Set SET Ertek = '0' WHERE ID = 10"));
    // The load sets emailLathato from the settings table, so the window has to be loaded again
    // before the switched-off field takes effect.
    UgyfelBetolt(c, 1, betoltott, ladu());
    QVERIFY(!betoltott.emailLathato);
    betoltott.Email = QStringLiteral("elveszne@pelda.hu");
    QVERIFY(UgyfelModositasMent(c, betoltott, ladu()));
    QCOMPARE(c.scalar(QStringLiteral("SELECT Email FROM Ugyfel WHERE UGKOD = 1")).toString(),
             QStringLiteral("uj@pelda.hu"));
}

// With setting 16 at 2 the agents come from the grid and not from the three pickers. Their shares
// live as rows in D_UgyfelUzkot, and what a save does with them follows from what was done to each
// row since the load.
void TestClientRecord::gridLayoutStoresAgentRowsByState() {
    munkamenet().SetErtek16 = 2;
    const UgyfelBeallitasok b = UgyfelBeallitasok::munkamenetbol();
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompts;
    UgyfelUrlap u;
    u.Név = QStringLiteral("Rácsos Réka");
    u.CímIrSzám = QStringLiteral("12a4");  // no checks in the grid layout
    u.racs.hozzaad(QStringLiteral("Kiss Anna dr."), QStringLiteral("11"), QStringLiteral("60"));
    u.racs.hozzaad(QStringLiteral("Nagy Béla"), QStringLiteral("12"), QStringLiteral("40"));
    QVERIFY(UjUgyfelMent(c, u, b));
    // The client's own row still gets the first grid agent as its first agent. The third agent
    // stays null and the first share column gives 0, because the shares are in the agent table.
    QCOMPARE(c.scalar(QStringLiteral("SELECT UGUZKOT FROM Ugyfel WHERE UGKOD = 1")).toInt(), 11);
    QVERIFY(c.scalar(QStringLiteral("SELECT UGUZKOT3 FROM Ugyfel WHERE UGKOD = 1")).isNull());
    QCOMPARE(c.scalar(QStringLiteral("SELECT UgUzkotResz1 FROM Ugyfel WHERE UGKOD = 1")).toDouble(), 0.0);
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT SUM(UzkotResz) FROM D_UgyfelUzkot WHERE UgyfelID = 1")).toDouble(),
        100.0);

    // The reload shows the stored rows, every one "Élő", and their total.
    QCOMPARE(u.racs.sorok().size(), 2);
    // After the reload the rows are no longer new ones; were they still marked as new, the next
    // save could store them twice.
    for (const UzletkotoSor& s : u.racs.sorok()) QCOMPARE(s.allapot, kElo);
    QCOMPARE(u.racs.OsszSzazalek, 100.0);

    // Change: 11 to 50 (by code, though the loaded row carries the bare name), 12 removed, 13 added.
    u.racs.modosit(QStringLiteral("Kiss Anna dr."), QStringLiteral("11"), QStringLiteral("50"));
    u.racs.torol(QStringLiteral("Nagy Béla"), QStringLiteral("12"));
    u.racs.hozzaad(QStringLiteral("Szabó Éva"), QStringLiteral("13"), QStringLiteral("50"));
    // The total follows each step: 60 + 40 is 100, the change to 50 makes 90, removing 12 makes
    // 50, and adding 13 makes 100 again.
    QCOMPARE(u.racs.OsszSzazalek, 100.0);
    QVERIFY(UgyfelModositasMent(c, u, b));
    const db::ResultSet rows = c.query(
        QStringLiteral("SELECT UkKod, UzkotResz FROM D_UgyfelUzkot WHERE UgyfelID = 1 ORDER BY UkKod"));
    // Agent 12 is gone from the table, 11 has its new share, and 13 stands beside it; no row was
    // doubled by the change.
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(rows.at(0, 0).toInt(), 11);
    QCOMPARE(rows.at(0, 1).toDouble(), 50.0);
    QCOMPARE(rows.at(1, 0).toInt(), 13);

    // A client without agent rows after one with them: an empty grid and a total of 0.
    UgyfelUrlap masik;
    masik.Név = QStringLiteral("Üres Ügyfél");
    QVERIFY(UjUgyfelMent(c, masik, b));
    // Client 1 is loaded first so that the grid holds two rows; otherwise the empty grid below
    // could not show that the load clears it.
    UgyfelBetolt(c, 1, u, b);
    QCOMPARE(u.racs.sorok().size(), 2);
    UgyfelBetolt(c, 2, u, b);
    QVERIFY(u.racs.sorok().isEmpty());
    QCOMPARE(u.racs.OsszSzazalek, 0.0);
    // No agent is stored as null rather than as code 0.
    QCOMPARE(c.scalar(QStringLiteral("SELECT UGUZKOT FROM Ugyfel WHERE UGKOD = 2")).isNull(), true);
}

// Each row sets settings 31 and 16, says whether there is an agent, and gives the postal code, the
// shares typed and the messages expected.
void TestClientRecord::newClientChecks_data() {
    QTest::addColumn<QString>("beallitas31");
    QTest::addColumn<int>("beallitas16");
    QTest::addColumn<bool>("uzletkoto");
    QTest::addColumn<QString>("iranyitoszam");
    QTest::addColumn<QStringList>("reszek");
    QTest::addColumn<QStringList>("uzenetek");  // empty: stored

    const QString agent = QStringLiteral("Az üzletkötőt meg kell adni!");
    const QString postal = QStringLiteral("Az irányítószámot meg kell adni!");
    const QString exact =
        QStringLiteral("A részesedések összegének 100-nak kell lenni! Most a rögzítés nem volt sikeres!");
    const QStringList sz{QStringLiteral("50"), QStringLiteral("30"), QStringLiteral("20")};
    // Agent and postal code are both missing, yet a single message comes: the checks stop at the
    // first that fails, and the agent is asked for first.
    QTest::newRow("agent before postal code") << "0" << 1 << false << "" << sz << QStringList{agent};
    QTest::newRow("empty postal code") << "0" << 1 << true << "" << sz << QStringList{postal};
    QTest::newRow("postal code with a letter") << "0" << 1 << true << "12a4" << sz << QStringList{postal};
    QTest::newRow("exact 100 passes") << "0" << 1 << true << "1234" << sz << QStringList();
    // With setting 31 at 0 and setting 16 at 1 the shares must make exactly 100: both 50 + 30 = 80
    // and 60 + 30 + 20 = 110 are refused, with the same words.
    QTest::newRow("total 80 refused")
        << "0" << 1 << true << "1234" << QStringList{QStringLiteral("50"), QStringLiteral("30")}
        << QStringList{exact};
    QTest::newRow("total 110 refused")
        << "0" << 1 << true << "1234"
        << QStringList{QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("20")}
        << QStringList{exact};
    // The same 80 as above, let through by setting 31 alone.
    QTest::newRow("setting 31 default: 80 passes")
        << "1" << 1 << true << "1234" << QStringList{QStringLiteral("50"), QStringLiteral("30")}
        << QStringList();
    QTest::newRow("setting 16 = 3: shares not checked")
        << "0" << 3 << true << "1234" << QStringList{QStringLiteral("50")} << QStringList();
    // Setting 31 is read as a number even where the shares are not checked, and one that is no
    // number ends the save with an error and stores nothing.
    QTest::newRow("setting 31 no number")
        << "x" << 3 << true << "1234" << sz << QStringList{QStringLiteral("Típuseltérés")};
}

// The settings go into the session first, since munkamenetbol() reads them when the save is
// called.
void TestClientRecord::newClientChecks() {
    QFETCH(QString, beallitas31);
    QFETCH(int, beallitas16);
    QFETCH(bool, uzletkoto);
    QFETCH(QString, iranyitoszam);
    QFETCH(QStringList, reszek);
    QFETCH(QStringList, uzenetek);
    db::Connection& c = munkamenet().fo();
    munkamenet().SetErtek31 = beallitas31;
    munkamenet().SetErtek16 = beallitas16;
    test::ScriptedPrompter prompts;
    UgyfelUrlap u;
    u.Név = QStringLiteral("Ellenőrzött Elemér");
    if (uzletkoto) u.Üzletkötő[0] = test::egyUzletkoto(11, QStringLiteral("Kiss Anna"));
    u.CímIrSzám = iranyitoszam;
    for (int i = 0; i < reszek.size(); ++i) u.Rész[i] = reszek[i];
    // A copy for the end: a refused save must leave the window as the clerk filled it, so that
    // nothing has to be typed again.
    const UgyfelUrlap elotte = u;
    const bool stored = UjUgyfelMent(c, u, UgyfelBeallitasok::munkamenetbol());
    QCOMPARE(stored, uzenetek.isEmpty());
    if (stored) {
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Az ügyfél kódja: 1")});
        return;
    }
    QCOMPARE(prompts.texts(), uzenetek);
    QCOMPARE(test::ugyfelSzam(c), 0);
    QCOMPARE(mezok(u), mezok(elotte));
}

// The checks of a change differ from those of a new client: a total above 100 is refused under
// setting 16 = 3 too, and it has a message of its own.
void TestClientRecord::changeChecks_data() {
    QTest::addColumn<QString>("beallitas31");
    QTest::addColumn<int>("beallitas16");
    QTest::addColumn<QStringList>("reszek");
    QTest::addColumn<QStringList>("uzenetek");

    const QString over = QStringLiteral("A részesedések összege nem lehet nagyobb 100-nál!");
    const QString exact =
        QStringLiteral("A részesedések összegének 100-nak kell lenni! Most a rögzítés nem volt sikeres!");
    const auto r = [](const char* a, const char* b, const char* c) {
        return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c)};
    };
    // Less than 100 is accepted here: 90 passes, while 110 in the next row does not.
    QTest::newRow("16=3: 60+30 saved") << "0" << 3 << r("60", "30", "0") << QStringList();
    QTest::newRow("16=3: 60+50 over") << "0" << 3 << r("60", "50", "0") << QStringList{over};
    QTest::newRow("16=1, 31=0: 50+40 not exact") << "0" << 1 << r("50", "40", "0") << QStringList{exact};
    QTest::newRow("16=1, 31=0: 50+50 saved") << "0" << 1 << r("50", "50", "0") << QStringList();
    QTest::newRow("16=1, 31=1: 50+40 saved") << "1" << 1 << r("50", "40", "0") << QStringList();
    // 70 + 40 = 110 is both above 100 and not exactly 100. Just the first of the two messages
    // appears.
    QTest::newRow("over comes first") << "0" << 1 << r("70", "40", "0") << QStringList{over};
    // A decimal comma ends the number: three times 33 is 99, so the exact check refuses it. Read
    // as 33.5 each, the total would be 100.5 and the other message would come.
    QTest::newRow("decimal comma counts as 33")
        << "0" << 1 << r("33,5", "33,5", "33,5") << QStringList{exact};
    // With a point the decimals count: 33.5 + 33.5 + 33 = 100.
    QTest::newRow("decimal point counts") << "0" << 1 << r("33.5", "33.5", "33") << QStringList();
    // Unlike for a new client, the error does not end the checks: the exact one follows although
    // setting 16 is 3, and refuses 90.
    QTest::newRow("31 no number: error then exact")
        << "x" << 3 << r("60", "30", "0") << QStringList{QStringLiteral("Típuseltérés"), exact};
}

// First stores a client that passes under the session's own settings, with a single share of 100,
// and then tries the change under the settings of the data row.
void TestClientRecord::changeChecks() {
    QFETCH(QString, beallitas31);
    QFETCH(int, beallitas16);
    QFETCH(QStringList, reszek);
    QFETCH(QStringList, uzenetek);
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompts;
    UgyfelUrlap u;
    u.Név = QStringLiteral("Változó Vilma");
    u.Üzletkötő[0] = test::egyUzletkoto(11, QStringLiteral("Kiss Anna"));
    u.CímIrSzám = QStringLiteral("1111");
    u.Rész[0] = QStringLiteral("100");
    QVERIFY(UjUgyfelMent(c, u, UgyfelBeallitasok::munkamenetbol()));
    prompts.clear();

    // Set only now, since the first save would otherwise be held to the settings under test as
    // well.
    munkamenet().SetErtek31 = beallitas31;
    munkamenet().SetErtek16 = beallitas16;
    u.Név = QStringLiteral("Megváltozott Vilma");
    for (int i = 0; i < 3; ++i) u.Rész[i] = reszek[i];
    const bool stored = UgyfelModositasMent(c, u, UgyfelBeallitasok::munkamenetbol());
    QCOMPARE(stored, uzenetek.isEmpty());
    QCOMPARE(prompts.texts(), uzenetek);
    // The stored name tells whether the change reached the table, whatever the return value says.
    QCOMPARE(c.scalar(QStringLiteral("SELECT UGNEV FROM Ugyfel WHERE UGKOD = 1")).toString(),
             stored ? QStringLiteral("Megváltozott Vilma") : QStringLiteral("Változó Vilma"));
    // After a refusal the window keeps the new name, though the table has the old one.
    if (!stored) QCOMPARE(u.Név, QStringLiteral("Megváltozott Vilma"));
}

// Each text field takes at most what its column holds, alike on both backends: a longer text is
// refused with a message before anything is sent (the embedded database would keep it whole, the
// server refuse it), a text of the column's length is stored whole. A change is held to the same.
void TestClientRecord::fieldsLongerThanTheirColumnsAreRefused_data() {
    QTest::addColumn<QString>("mezo");
    QTest::addColumn<int>("hossz");
    QTest::addColumn<QString>("uzenet");  // empty: stored
    const QString nev = QStringLiteral("A(z) „Ügyfél neve” mező legfeljebb 255 karakter hosszú lehet.");
    // 255 is the longest name that still fits and 256 the first that does not; the longer ones
    // show that nothing is cut to length on the way.
    QTest::newRow("name of 255") << "Név" << 255 << QString();
    QTest::newRow("name of 256") << "Név" << 256 << nev;
    QTest::newRow("name of 300") << "Név" << 300 << nev;
    QTest::newRow("name of 10000") << "Név" << 10000 << nev;
    QTest::newRow("tax number of 31")
        << "Adoszam" << 31 << QStringLiteral("A(z) „Adószám” mező legfeljebb 30 karakter hosszú lehet.");
    QTest::newRow("e-mail of 256") << "Email" << 256
                                   << QStringLiteral(
                                          "A(z) „E-mail cím” mező legfeljebb 255 karakter hosszú lehet.");
}

// Fills one field to the given length in a client that is otherwise fit to be stored, so that a
// refusal can only come from that field. A text that fits is then tried with one character more as
// a change.
void TestClientRecord::fieldsLongerThanTheirColumnsAreRefused() {
    QFETCH(QString, mezo);
    QFETCH(int, hossz);
    QFETCH(QString, uzenet);
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompts;
    UgyfelUrlap u;
    u.Név = QStringLiteral("Hosszú Hajnalka");
    u.Üzletkötő[0] = test::egyUzletkoto(11, QStringLiteral("Kiss Anna"));
    u.CímIrSzám = QStringLiteral("1111");
    u.Rész[0] = QStringLiteral("100");
    // For 255 this is 254 times ő and a closing Z. In UTF-8 it takes 509 bytes, so a limit counted
    // in bytes would refuse it, and the Z at the end shows that the last character was kept.
    const QString hosszu = QString(hossz - 1, QChar(u'ő')) + QLatin1Char('Z');
    // Set by name after the other fields, so for Név it replaces the name given above.
    u.ertekBeallit(mezo, hosszu);
    const bool stored = UjUgyfelMent(c, u, UgyfelBeallitasok::munkamenetbol());
    QCOMPARE(stored, uzenet.isEmpty());
    if (!stored) {
        QCOMPARE(prompts.texts(), QStringList{uzenet});
        QCOMPARE(test::ugyfelSzam(c), 0);
        QCOMPARE(u.ertek(mezo).toString(), hosszu);  // the field keeps what was typed
        return;
    }
    // The field table says which column the field is stored in. A column name cannot be a bound
    // value, so it is put into the text of the statement.
    const QString oszlop = QString::fromUtf8(findField(ugyfelMezok(), mezo)->column);
    QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM Ugyfel WHERE UGKOD = 1").arg(oszlop)).toString(),
             hosszu);
    // a change one character longer is refused and leaves the stored text
    prompts.clear();
    // One more than the length that was just stored, so a field filled to its limit of 255 now has
    // 256.
    u.ertekBeallit(mezo, hosszu + QLatin1Char('!'));
    QVERIFY(!UgyfelModositasMent(c, u, UgyfelBeallitasok::munkamenetbol()));
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY(prompts.texts().first().contains(QStringLiteral("legfeljebb %1 karakter").arg(hossz)));
    QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM Ugyfel WHERE UGKOD = 1").arg(oszlop)).toString(),
             hosszu);
}

// Mandate number 77 already belongs to client 1234. Both the new client and the change are refused
// with the name and code of its holder.
void TestClientRecord::duplicateMandateNumberIsRefused() {
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompts;
    // The row is written directly, so it can have a code of its own choosing; the next client
    // stored gets 1235.
    c.execute(QStringLiteral(
                  "INSERT INTO Ugyfel (UGKOD, UGNEV, \"MegbízásiSorszáma\", torolt) VALUES (1234, ?, 77, 0)"),
              {QStringLiteral("Első Ügyfél")});
    UgyfelUrlap u;
    u.Név = QStringLiteral("Második");
    u.Üzletkötő[0] = test::egyUzletkoto(11, QStringLiteral("Kiss Anna"));
    u.CímIrSzám = QStringLiteral("1111");
    u.MegbSorszáma = QStringLiteral("77");
    QVERIFY(!UjUgyfelMent(c, u, UgyfelBeallitasok::munkamenetbol()));
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral(
                 "Ez a megbízási sorszám (77) már létezik. Az ügyfél neve:Első Ügyfél; kódja: 1234")});
    QCOMPARE(test::ugyfelSzam(c), 1);

    // A change to a number that another client holds is refused the same way; its own number is not.
    u.MegbSorszáma = QStringLiteral("78");
    prompts.clear();
    QVERIFY(UjUgyfelMent(c, u, UgyfelBeallitasok::munkamenetbol()));
    prompts.clear();
    // Saves with number 78 unchanged: the search for a holder must leave out the client being
    // changed, or no client with a mandate could be saved again.
    QVERIFY(UgyfelModositasMent(c, u, UgyfelBeallitasok::munkamenetbol()));
    u.MegbSorszáma = QStringLiteral("77");
    QVERIFY(!UgyfelModositasMent(c, u, UgyfelBeallitasok::munkamenetbol()));
    QCOMPARE(
        prompts.lastText(),
        QStringLiteral("Ez a megbízási sorszám (77) már létezik. Az ügyfél neve:Első Ügyfél; kódja: 1234"));
    // The refused change left 78 in the table.
    QCOMPARE(c.scalar(QStringLiteral("SELECT \"MegbízásiSorszáma\" FROM Ugyfel WHERE UGKOD = 1235")).toInt(),
             78);
}

// Each row has one thing wrong. The mandate number 5 in the first two is a good one, so the
// failure there comes from the agent row or the date.
void TestClientRecord::failedSavePressedAgainStoresNothing_data() {
    QTest::addColumn<bool>("racsos");
    QTest::addColumn<QString>("megkeres");
    QTest::addColumn<QString>("mandatum");
    QTest::newRow("agent row that cannot be stored") << true << ""
                                                     << "5";
    QTest::newRow("next contact that is no date") << false << "holnap"
                                                  << "5";
    QTest::newRow("mandate number that is no number") << false << ""
                                                      << "5x";
}

// A save that fails must leave nothing that a second press could build on, neither a row in the
// tables nor a code in the window.
void TestClientRecord::failedSavePressedAgainStoresNothing() {
    QFETCH(bool, racsos);
    QFETCH(QString, megkeres);
    QFETCH(QString, mandatum);
    db::Connection& c = munkamenet().fo();
    // The bad agent row needs the grid layout; the other two cases use the three pickers.
    munkamenet().SetErtek16 = racsos ? 2 : 1;
    test::ScriptedPrompter prompts;
    UgyfelUrlap u;
    u.Név = QStringLiteral("Hibás Henrik");
    u.Üzletkötő[0] = test::egyUzletkoto(11, QStringLiteral("Kiss Anna"));
    u.CímIrSzám = QStringLiteral("1111");
    u.MegkerIdeje = megkeres;
    u.MegbSorszáma = mandatum;
    if (racsos) {
        // The first row could be stored, the second has a code that is no number. The good one
        // must not stay behind when the other fails.
        u.racs.hozzaad(QStringLiteral("Kiss Anna"), QStringLiteral("11"), QStringLiteral("50"));
        u.racs.hozzaad(QStringLiteral("Senki"), QStringLiteral("x1"), QStringLiteral("50"));
    }
    // The second round presses save again on the window as the first failure left it.
    for (int kiserlet = 0; kiserlet < 2; ++kiserlet) {
        QVERIFY(!UjUgyfelMent(c, u, UgyfelBeallitasok::munkamenetbol()));
        QCOMPARE(test::ugyfelSzam(c), 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_UgyfelUzkot")).toInt(), 0);
    }
    // One message for each press: the second failure is reported like the first and not passed
    // over in silence.
    QCOMPARE(prompts.requests().size(), 2);
    for (const PromptRequest& r : prompts.requests()) {
        QCOMPARE(r.title, QStringLiteral("Ügyfél módosítás"));
        QCOMPARE(r.icon, Icon::Warning);
        QVERIFY(!r.text.startsWith(QStringLiteral("Az ügyfél kódja")));
        // a failed database step: the failed work, then the description in the failure pattern
        if (racsos)
            QVERIFY2(r.text.startsWith(
                         QStringLiteral("Hiba történt az új ügyfél rögzítésekor.\nA hiba leírása: ")),
                     qPrintable(r.text));
    }
    // A code left here would make the window look like that of a stored client.
    QVERIFY(u.ÜgyfKód.isEmpty());
}

// Both look-ups fill the window alike when they find the client; they differ in Keresett and in
// what they do to the window when they find nobody.
void TestClientRecord::lookUpByCodeAndByMandateNumber() {
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompts;
    UgyfelUrlap u = teljesUrlap();
    QVERIFY(UjUgyfelMent(c, u, ladu()));
    prompts.clear();

    UgyfelUrlap w;
    w.ÜgyfKód = QStringLiteral("1");
    QVERIFY(ugyfelKodKeres(c, w, ladu()));
    QCOMPARE(w.Keresett, QStringLiteral("O'Brien Ödön"));
    QCOMPARE(w.Név, QStringLiteral("O'Brien Ödön"));
    // The second look-up of the same code must change nothing, so loading into a filled window
    // gives what loading into an empty one gives.
    const QMap<QString, QString> egyszer = mezok(w);
    QVERIFY(ugyfelKodKeres(c, w, ladu()));
    QCOMPARE(mezok(w), egyszer);

    UgyfelUrlap m;
    QVERIFY(megbizasKeres(c, QStringLiteral("77"), m, ladu()));
    QCOMPARE(m.ÜgyfKód, QStringLiteral("1"));
    QCOMPARE(mezok(m), egyszer);
    // The look-up by mandate number leaves Keresett empty, while the one by code fills it with the
    // name.
    QVERIFY(m.Keresett.isEmpty());
    QVERIFY(prompts.requests().isEmpty());

    // Not found: the mandate look-up keeps the window, the code look-up empties it.
    QVERIFY(!megbizasKeres(c, QStringLiteral("78"), m, ladu()));
    QCOMPARE(m.Név, QStringLiteral("O'Brien Ödön"));
    // An empty mandate number counts as not found and must not hit a client who has none.
    QVERIFY(!megbizasKeres(c, QString(), m, ladu()));
    QCOMPARE(m.Név, QStringLiteral("O'Brien Ödön"));
    // The window still shows client 1. The failed look-up clears that data so that it cannot be
    // taken for that of code 99, but keeps the typed code and sets the nationality back to magyar.
    m.ÜgyfKód = QStringLiteral("99");
    QVERIFY(!ugyfelKodKeres(c, m, ladu()));
    QVERIFY(m.Név.isEmpty());
    QCOMPARE(m.Állampolgársága, QStringLiteral("magyar"));
    QCOMPARE(m.ÜgyfKód, QStringLiteral("99"));
    // A code that is no number is answered as not found, not as an error.
    m.ÜgyfKód = QStringLiteral("abc");
    QVERIFY(!ugyfelKodKeres(c, m, ladu()));
    // Four misses: mandate numbers 78 and empty, codes 99 and abc. The look-up by code uses the
    // same words as the one by mandate number.
    QCOMPARE(prompts.texts(),
             QStringList(4, QStringLiteral("Nincs ilyen megbízási sorszám az adatbázisban!")));
}

// CsakSajatAdat narrows the look-ups to the clients of one agent, and a client outside it is
// treated like one that does not exist.
void TestClientRecord::ownDataLimitsTheLookUps() {
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompts;
    UgyfelUrlap u = teljesUrlap();  // first agent 11
    QVERIFY(UjUgyfelMent(c, u, ladu()));
    prompts.clear();
    UgyfelBeallitasok b = ladu();
    // Agent 12 is this client's second agent and still does not find him: the limit goes by the
    // first agent alone.
    b.CsakSajatAdat = 12;
    UgyfelUrlap w;
    w.ÜgyfKód = QStringLiteral("1");
    QVERIFY(!ugyfelKodKeres(c, w, b));
    QVERIFY(!megbizasKeres(c, QStringLiteral("77"), w, b));
    b.CsakSajatAdat = 11;
    w.ÜgyfKód = QStringLiteral("1");
    QVERIFY(ugyfelKodKeres(c, w, b));
    QVERIFY(megbizasKeres(c, QStringLiteral("77"), w, b));
    // One message for each of the two misses; the two look-ups that found the client were silent.
    QCOMPARE(prompts.requests().size(), 2);
}

// Writes rows that the editor itself would not store, with nulls and codes that point nowhere, and
// checks what the window makes of them.
void TestClientRecord::loadConversions() {
    db::Connection& c = munkamenet().fo();
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGROGZIT, UGUZKOT, jogviszony, UGOSZT, "
                             "UGROGZDAT) VALUES (5, 'Null Nándor', 999, 11, NULL, NULL, ?)"),
              {QDate(2020, 2, 3)});
    c.execute(
        QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, \"Magánszemély\", UGROGZIT, UGUZKOT, jogviszony) "
                       "VALUES (6, 'Magán Mária', 1, 0, 0, 2)"));
    UgyfelUrlap u;
    // The window is filled with other values first, so that a field which the load skips would
    // keep them and show up below.
    u.Üzletkötő[0] = test::egyUzletkoto(12, QStringLiteral("Nagy Béla"));
    u.Rész[0] = QStringLiteral("33");
    u.CmbJogviszony = 1;
    u.Rögzítő = QStringLiteral("valaki");
    UgyfelBetolt(c, 5, u, UgyfelBeallitasok::munkamenetbol());
    QCOMPARE(u.Magánszemély, 0);    // null: a company
    QCOMPARE(u.Osztályozás, 0);     // "Nem ismert"
    QCOMPARE(u.CmbJogviszony, -1);  // null: no entry
    QVERIFY(u.Rögzítő.isEmpty());   // a user that does not exist
    QCOMPARE(u.RögzDátuma, QStringLiteral("2020.02.03"));
    // The client has an agent but no share stored, and the sole agent then counts for the whole
    // 100 in both groups.
    QCOMPARE(u.Rész[0], QStringLiteral("100"));  // first agent's share empty
    QCOMPARE(u.Rész[3], QStringLiteral("100"));
    // The picker's list is replaced by the one row of the client's agent; agent 12, put there
    // above, is gone.
    QCOMPARE(u.Üzletkötő[0].sorok.size(), 1);
    QCOMPARE(u.Üzletkötő[0].sorok[0],
             (QStringList{QStringLiteral("Kiss Anna"), QStringLiteral("K1"), QStringLiteral("11")}));
    QCOMPARE(u.Üzletkötő[0].ertek().toString(), QStringLiteral("11"));

    // Setting 1 at 2 puts the agent's short code before the name in the picker. It does not show
    // yet, since client 6 has no agent and the old list stays; it shows when client 5 is loaded
    // again.
    munkamenet().Beallitas1 = 2;
    UgyfelBetolt(c, 6, u, UgyfelBeallitasok::munkamenetbol());
    QCOMPARE(u.Magánszemély, 1);
    QCOMPARE(u.CmbJogviszony, 2);
    QVERIFY(u.Rögzítő.isEmpty());
    // no agent: the text is emptied and the list kept
    QVERIFY(u.Üzletkötő[0].ertek().isNull());
    QCOMPARE(u.Üzletkötő[0].sorok.size(), 1);

    // The columns changed places, but the code is still the third.
    UgyfelBetolt(c, 5, u, UgyfelBeallitasok::munkamenetbol());
    QCOMPARE(u.Üzletkötő[0].sorok[0],
             (QStringList{QStringLiteral("K1"), QStringLiteral("Kiss Anna"), QStringLiteral("11")}));

    // Text where a number belongs (the embedded backend keeps what it is given).
    if (c.backend() == db::Backend::SQLite) {
        c.execute(QStringLiteral("UPDATE Ugyfel SET UGOSZT = 'jó' WHERE UGKOD = 6"));
        // Client 6 had no class before either, so a 3 is put in to show that the load really
        // writes the 0.
        u.Osztályozás = 3;
        UgyfelBetolt(c, 6, u, UgyfelBeallitasok::munkamenetbol());
        QCOMPARE(u.Osztályozás, 0);
    }
}

// Loads two clients one after the other into the same window under different company keys, so a
// chamber number left from the first would turn up in the second.
void TestClientRecord::chamberNumberNeverCrossesClients() {
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompts;
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, ugkamara) VALUES (1, 'Első', 'K-1')"));
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, ugkamara) VALUES (2, 'Második', 'K-2')"));
    // The grid layout saves without checks, which these clients need, having neither an agent nor
    // a postal code.
    munkamenet().SetErtek16 = 2;
    UgyfelBeallitasok mas = UgyfelBeallitasok::munkamenetbol();
    mas.CegKulcs = QStringLiteral("sardemiko");
    UgyfelUrlap u;
    UgyfelBetolt(c, 1, u, ladu());
    QCOMPARE(u.txtKamaraiTagszam, QStringLiteral("K-1"));
    UgyfelBetolt(c, 2, u, mas);
    // every installation shows the field, always with the loaded client's own value, and stores it
    QCOMPARE(u.txtKamaraiTagszam, QStringLiteral("K-2"));
    QVERIFY(u.kamaraLathato);
    u.txtKamaraiTagszam = QStringLiteral("K-22");
    // The change must write to the client loaded last: client 2 gets K-22 and client 1 keeps its
    // own number.
    QVERIFY(UgyfelModositasMent(c, u, mas));
    QCOMPARE(c.scalar(QStringLiteral("SELECT ugkamara FROM Ugyfel WHERE UGKOD = 2")).toString(),
             QStringLiteral("K-22"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT ugkamara FROM Ugyfel WHERE UGKOD = 1")).toString(),
             QStringLiteral("K-1"));
}

// Covers two helpers that save typing: the city for a postal code and the next free mandate
// number.
void TestClientRecord::postalCodeAndMandateProposal() {
    db::Connection& c = munkamenet().fo();
    c.execute(QStringLiteral("INSERT INTO \"Irányítószámok\" (IrSzam, Varos) VALUES (2400, 'Dunaújváros')"));
    // A code that is not found becomes an empty text, so the test fails on the comparison instead
    // of reading an optional without a value.
    QCOMPARE(iranyitoszamVaros(c, QStringLiteral("2400")).value_or(QString()), QStringLiteral("Dunaújváros"));
    QCOMPARE(iranyitoszamVaros(c, QStringLiteral("1234")).value_or(QString()), QStringLiteral("Budapest"));
    // An unknown or an empty postal code gives no city at all, which is not the same as an empty
    // city name.
    QVERIFY(!iranyitoszamVaros(c, QStringLiteral("2500")));
    QVERIFY(!iranyitoszamVaros(c, QString()));
    // No client has a mandate yet, so the numbers start at 1.
    QCOMPARE(kovetkezoMegbizasiSorszam(c), 1);
    // The client holding 471 is deleted and still counts: the proposal is 471 + 1 = 472, so the
    // number of a deleted client is not given out again.
    c.execute(QStringLiteral(
        "INSERT INTO Ugyfel (UGKOD, UGNEV, \"MegbízásiSorszáma\", torolt) VALUES (1, 'X', 471, 1)"));
    QCOMPARE(kovetkezoMegbizasiSorszam(c), 472);
}

// The form's chosen-client picker is reached by its own name, accented letters and all: a value set
// by that name chooses its entry, and reading the name gives the entry's bound column.
void TestClientRecord::chosenClientByItsName() {
    clients::UgyfelUrlap u;
    // The two entries have their code in the third column, the bound one; setting 13 therefore has
    // to choose the second entry, index 1.
    u.Kiválasztott.sorok = {{QString(), QString(), QStringLiteral("12"), QStringLiteral("Kiss Anna")},
                            {QString(), QString(), QStringLiteral("13"), QStringLiteral("Nagy Béla")}};
    u.ertekBeallit(QStringLiteral("Kiválasztott"), QStringLiteral("13"));
    QCOMPARE(u.Kiválasztott.kivalasztott, 1);
    // Choosing by index works the other way round: entry 0 is read back through the name as 12.
    u.Kiválasztott.kivalaszt(0);
    QCOMPARE(u.ertek(QStringLiteral("Kiválasztott")).toString(), QStringLiteral("12"));
}

QTEST_MAIN(TestClientRecord)
#include "tst_clientrecord.moc"
