// The online offers loaded by number: the shared sequence over the casco, GFB, web-portal and
// hand-over sources on both backends, the client step, the payment texts and the online tables.

#include "../tariffimport/offerrecorder.h"
#include "common/rules/actionguard.h"
#include "contracts/offers/offerclient.h"
#include "contracts/offers/offerloading.h"
#include "contracts/offers/onlinesalesdb.h"
#include "contracts/onlineoffers/onlinegfbfill.h"
#include "contracts/onlineoffers/onlineload.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "onlinefixture.h"
#include "onlinerecorder.h"
#include "procedurerecorder.h"
#include "scriptedprompter.h"

#include <QRandomGenerator>
#include <QTest>

namespace tst_onlineoffers {

using namespace kelvora;
using namespace kelvora::contracts;
using test::cascoAjanlat;
using test::clientCount;
using test::gfbAjanlat;
using test::harmadik;
using test::load;
using test::masodik;
using test::with;

namespace {

// The recorder under the window caption "Ablak".
class Recorder : public test::OnlineRecorder {
  public:
    // The load uses this caption as the title of its messages; failedClientStoresNothing compares
    // it.
    QString cim() const override { return QStringLiteral("Ablak"); }
};

}  // namespace

// The backend rows are global data, so the test functions run once per backend. The database tests
// count on the starting state that init prepares: three clients are in the register, which is why
// a newly stored one is expected under code 4, and agents 11 and 12 can be found from the fixture
// offers.
class TestOnlineOffers : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerContractModules(); }
    void init();

    void insurerTables_data();
    void insurerTables();
    void paymentTexts();
    void branchChoice_data();
    void branchChoice();
    void onlineObjectsTwice();

    void cascoTableWay();
    void cascoRoutineWay();
    void refusals_data();
    void refusals();
    void statusYesHandsOver();
    void brokerNameCase_data();
    void brokerNameCase();
    void sessionValuesComeFromTheWindow();
    void installationKeyCase();
    void gfbPathA();
    void gfbNumbers_data();
    void gfbNumbers();
    void tirWithoutAgentCode();
    void pelmiroReadsSecondDatabase();
    void webPortalOffer();
    void handOverOffer();

    void emptyRegisterNumbersOne();
    void existingClientCreatesNothing();
    void failedClientStoresNothing();
    void rowConversionFuzz();
};

// Runs before each test function and data row. The database tests get their session here, so they
// can change settings, agents and offers without putting them back.
void TestOnlineOffers::init() {
    // the tables and conversions need no database, and one backend
    static const QStringList tiszta{QStringLiteral("insurerTables"), QStringLiteral("paymentTexts"),
                                    QStringLiteral("branchChoice"), QStringLiteral("gfbNumbers")};
    // The match is by function name: a test that is renamed without its entry here gets a database
    // session again and runs on both backends.
    if (tiszta.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
        if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
        return;
    }
    test::onlineMunkamenet();
}

// An empty text means that the table does not know the number. 0 and 6 are in both tables, 24, 18
// and 25 only in the extended one, 12 and 26 in neither. 0 and 24 lead to the same short name, so
// the number cannot be found back from it.
void TestOnlineOffers::insurerTables_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("extended");
    QTest::newRow("0") << "0"
                       << "GAR"
                       << "GAR";
    QTest::newRow("24") << "24"
                        << ""
                        << "GAR";
    QTest::newRow("18") << "18"
                        << ""
                        << "AIM";
    QTest::newRow("25") << "25"
                        << ""
                        << "AST";
    QTest::newRow("6") << "6" << QString::fromUtf8("ÁB") << QString::fromUtf8("ÁB");
    QTest::newRow("12") << "12"
                        << ""
                        << "";
    QTest::newRow("26") << "26"
                        << ""
                        << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestOnlineOffers::insurerTables() {
    QFETCH(QString, number);
    QFETCH(QString, base);
    QFETCH(QString, extended);
    // The first argument chooses the table: false the base one, true the extended one. The same
    // number can thus be refused by one kind of offer and accepted by another.
    QCOMPARE(onlineBiztosito(false, number), base);
    QCOMPARE(onlineBiztosito(true, number), extended);
}

// The results are row numbers of the window's cmbFizMod and cmbFizUtem lists. Letter case does not
// count, accented letters included, and "átut" shows that a shortened text is enough. An empty or
// unknown payment mode falls back to row 0, the same row as the cheque; an empty schedule shares
// row 0 with "havi".
void TestOnlineOffers::paymentTexts() {
    const QList<QPair<QString, int>> mod{{QStringLiteral("Átutalás"), 1},
                                         {QStringLiteral("átut"), 1},
                                         {QStringLiteral("banki"), 2},
                                         {QStringLiteral("Csekk"), 0},
                                         {QString(), 0},
                                         {QStringLiteral("x"), 0}};
    for (const auto& [t, sor] : mod) QCOMPARE(ajanlatFizModSor(t), sor);
    const QList<QPair<QString, int>> utem{{QStringLiteral("Éves"), 3},       {QStringLiteral("éves"), 3},
                                          {QStringLiteral("negyedéves"), 1}, {QStringLiteral("Féléves"), 2},
                                          {QStringLiteral("havi"), 0},       {QString(), 0}};
    for (const auto& [t, sor] : utem) QCOMPARE(ajanlatFizUtemSor(t), sor);
}

// The rows stand on both sides of the limits: ca changes from the routine to the table at 100000,
// k6 from A to B at 1000. For Pelmiro, ce reads the table and k6 takes B even with the small
// number 5. The key is given as "pelmiro" and "PELMIRO", so its letter case must not matter.
void TestOnlineOffers::branchChoice_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("branch");
    QTest::newRow("ca 99999") << "Kelvo"
                              << "ca99999"
                              << "ca routine";
    QTest::newRow("ca 100000") << "Kelvo"
                               << "ca100000"
                               << "ca table";
    QTest::newRow("ce 5 Pelmiro") << "pelmiro"
                                  << "ce5"
                                  << "ce table";
    QTest::newRow("ce 5") << "Kelvo"
                          << "ce5"
                          << "ce routine";
    QTest::newRow("k6 999") << "Kelvo"
                            << "k6999"
                            << "k6 A";
    QTest::newRow("k6 1000") << "Kelvo"
                             << "k61000"
                             << "k6 B";
    QTest::newRow("k6 5 Pelmiro") << "PELMIRO"
                                  << "k65"
                                  << "k6 B";
    // The prefix stands without digits; the missing number counts as 0 and so stays under the
    // limit, on way A.
    QTest::newRow("ke 0") << "Kelvo"
                          << "ke"
                          << "ke A";
}

void TestOnlineOffers::branchChoice() {
    QFETCH(QString, key);
    QFETCH(QString, number);
    QFETCH(QString, branch);
    munkamenet().CegKulcs = key;
    // The whole number goes in with its prefix, and its first letter decides which chooser is
    // asked: c for casco, k for GFB. The choosers are given the installation key as an argument.
    const QString got =
        number.startsWith(QLatin1Char('c')) ? onlineCascoAg(number, key).nev : onlineGfbAg(number, key).nev;
    QCOMPARE(got, branch);
}

void TestOnlineOffers::onlineObjectsTwice() {
    // a second creation changes nothing, and the view follows its table
    createOnlineSalesTables(masodik());
    // The row is written to the table under cOfferID and status and read back through the view as
    // ID and statusz, so the view has to rename the columns as well as follow the data.
    test::onlineSor(masodik(), QStringLiteral("tzqa_kgfb_complete"),
                    {{QStringLiteral("cOfferID"), 3}, {QStringLiteral("status"), QStringLiteral("ajanlat")}});
    QCOMPARE(masodik().scalar(QStringLiteral("SELECT statusz FROM vw_kgfb_ataddwo WHERE ID = 3")).toString(),
             QStringLiteral("ajanlat"));
    for (const QString& t :
         {QStringLiteral("l_forg2"), QStringLiteral("L_FORG"), QStringLiteral("lakas_forg"),
          QStringLiteral("ftl"), QStringLiteral("l_felh_partner_mker")})
        QVERIFY2(masodik().hasTable(t), qPrintable(t));
}

// 100000 is the first number that goes the table way. The test follows one offer from its row to
// the window's fields, the lists, the agent, and the client stored for it.
void TestOnlineOffers::cascoTableWay() {
    test::onlineSor(masodik(), QStringLiteral("l_forg2"), cascoAjanlat(100000));
    test::ScriptedPrompter prompter;
    // The recorder keeps the arguments and still lets the procedure run: the test reads both the
    // call and the stored Ugyfel row.
    test::ProcedureRecorder rec(QStringLiteral("UgyfelRogzites"));
    Recorder r;
    load(QStringLiteral("ca100000"), r);
    QCOMPARE(prompter.texts(), QStringList());
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("77"));
    // The policy number keeps its "quorva" prefix while the proposal number is the bare 77; both
    // are expected from one offer.
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("quorva77"));
    QCOMPARE(r.fields.value(QStringLiteral("Rendszám")), QStringLiteral("ABC123"));
    QCOMPARE(r.fields.value(QStringLiteral("Alvázszám")), QStringLiteral("WVW1"));
    QCOMPARE(r.fields.value(QStringLiteral("ÖnrészFt")), QStringLiteral("150"));
    QCOMPARE(r.fields.value(QStringLiteral("EDCsekk")), QStringLiteral("CS-9"));
    QCOMPARE(r.fields.value(QStringLiteral("Kezdete")), QStringLiteral("2026.01.10"));
    // Row -1 leaves the list without a choice. The routine way hands the financer over by name
    // instead, as cascoRoutineWay shows.
    QCOMPARE(r.lists.value(QStringLiteral("Finansz")), -1);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizMod")), 1);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 3);
    QCOMPARE(r.agent.toInt(), 11);
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Garancia")});
    QCOMPARE(r.modeFilters, QStringList{QStringLiteral("21")});
    // These two must stand at their empty values when a load is over. The refusals test expects
    // the same after a load that was turned down, so neither ending may leave them set.
    QVERIFY(r.state.ImportModozatTipus.isEmpty());
    QCOMPARE(r.state.AjanlatBetoltes, 0);
    QVERIFY(r.numberDisabled);
    // the new client: code 4, its data by column set 1
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 4);
    QCOMPARE(rec.calls().size(), 1);
    // The arguments are checked by position, so a value moved to another place in the procedure's
    // parameter list fails here. Position 7 must be the agent the window received, and position 6
    // the same day as the start date field, there as a date and not as text.
    const QVariantList p = rec.lastCall();
    QCOMPARE(p.value(1).toString(), QStringLiteral("Új Ügyfél"));
    QVERIFY(p.value(5).isNull());  // born on 1900-01-01: no date
    QCOMPARE(p.value(6).toDate(), QDate(2026, 1, 10));
    QCOMPARE(p.value(7).toInt(), 11);
    QCOMPARE(p.value(32).toString(), QStringLiteral("1"));  // "cég" is no company
    QCOMPARE(p.value(38).toString(), QStringLiteral("magyar"));
    QCOMPARE(p.value(47).toInt(), 1);
    QCOMPARE(p.value(53).toString(), QString());
    QCOMPARE(munkamenet().fo().scalar(QStringLiteral("SELECT UGNEV FROM Ugyfel WHERE UGKOD = 4")).toString(),
             QStringLiteral("Új Ügyfél"));
}

// 99999 is the last number of the routine way. The emptied cajszam leaves the proposal number
// empty and the policy number is made up instead, ending in C where the GFB offers end in K. The
// foreign alkusznev must not cause a refusal here.
void TestOnlineOffers::cascoRoutineWay() {
    test::onlineSor(masodik(), QStringLiteral("l_forg2"),
                    with(with(with(cascoAjanlat(99999), QStringLiteral("cajszam"), QString()),
                              QStringLiteral("alkusznev"), QStringLiteral("x")),
                         QStringLiteral("link"), QStringLiteral("doc.pdf")));
    test::ScriptedPrompter prompter;
    Recorder r;
    load(QStringLiteral("ca99999"), r);
    QCOMPARE(prompter.texts(), QStringList());
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QString());
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("ABC1234C"));
    QCOMPARE(r.fields.value(QStringLiteral("FileName")), QStringLiteral("doc.pdf"));
    QCOMPARE(r.finansz, QStringLiteral("Első Bank"));
    QCOMPARE(r.fields.value(QStringLiteral("Jut1")), QStringLiteral("40"));
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 4);
}

// A row gives the number to load, the offer stored beforehand, whether the hand-over question
// comes up, and the last message expected. Rows with asked set expect two texts, the question and
// then the refusal; the others are refused without being asked.
void TestOnlineOffers::refusals_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("table");  // "" none
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<bool>("asked");  // whether to set the offer handed over (answered No)
    QTest::addColumn<QString>("message");
    const QVariantMap casco = cascoAjanlat(100000);
    const QVariantMap gfb = gfbAjanlat(1000);
    const QString c013 =
        QStringLiteral("Nem betölthető ajánlat! (hibakód: 013, az ajánlatot más alkusz készítette)");
    // The stored offer is 100000 and the number asked for is one higher, so the table is not empty
    // and the refusal comes from the missing key.
    QTest::newRow("no offer") << "ca100001"
                              << "l_forg2" << casco << false << QStringLiteral("Nem létező tarifasorszám!");
    QTest::newRow("not a number") << "caabc"
                                  << "" << QVariantMap() << false
                                  << QStringLiteral("Nem létező tarifasorszám!");
    QTest::newRow("other broker") << "ca100000"
                                  << "l_forg2" << with(casco, QStringLiteral("hivo"), "Masik") << false
                                  << c013;
    // "ajánlat" is a state that can still be handed over, so the question appears; the answer No
    // turns it into refusal 012.
    QTest::newRow("status No") << "ca100000"
                               << "l_forg2"
                               << with(casco, QStringLiteral("statusz"), QStringLiteral("ajánlat")) << true
                               << QStringLiteral("Nem lehet betölteni az ajánlatot! (hibakód: 012)");
    // 24 is known to the extended insurer table only, so this refusal shows that the casco offer
    // is looked up in the base one.
    QTest::newRow("unknown insurer") << "ca100000"
                                     << "l_forg2" << with(casco, "cbiztkod", "24") << false
                                     << QStringLiteral("Nem betölthető adatlap! (hibakód: 002)");
    // No agent matches mk9, so the picker is shown, and the recorder closes it without a choice.
    // The load must then stop before a client is stored.
    QTest::newRow("agent unknown, picker closed")
        << "ca100000"
        << "l_forg2" << with(casco, "mker", "mk9") << false
        << QStringLiteral(
               "A szerződés üzletkötője még nincs a Kelvora rendszerben rögzítve. Először rögzítse az "
               "üzletkötőt, majd utána a szerződést!");
    // The status is compared with its letter case, unlike the broker's name: "Átadva" is neither
    // handed over nor open to the question, and is refused at once.
    QTest::newRow("GFB B capital status")
        << "k61000"
        << "l_forg2" << with(gfb, QStringLiteral("statusz"), QStringLiteral("Átadva")) << false
        << QStringLiteral(
               "Nem lehet betölteni az ajánlatot! (hibakód: 112, "
               "státusz: Átadva)");
    QTest::newRow("GFB B other broker")
        << "k61000"
        << "l_forg2" << with(gfb, "hivo", "Masik") << false
        << QStringLiteral("Nem betölthető ajánlat! (hibakód: 113 - nem jó a státusz)");
    QTest::newRow("GFB A none") << "k6999"
                                << "" << QVariantMap() << false
                                << QStringLiteral("A megadott sorszámon nincs betölthető ajánlat");
    QTest::newRow("GFB A insurer 24")
        << "k6999"
        << "L_FORG" << QVariantMap{{"ID", 999}, {"hivo", "Kelvo"}, {"BiztKod", "24"}, {"PartnerID", 501}}
        << false << QStringLiteral("Nem betölthető adatlap!");
    // In the hand-over source the capital "AJANLAT" still brings up the question, and the message
    // repeats the status as it was stored.
    QTest::newRow("hand-over No") << "kc7"
                                  << "tzqa_kgfb_complete"
                                  << QVariantMap{{"cOfferID", 7}, {"status", "AJANLAT"}} << true
                                  << QStringLiteral(
                                         "Nem lehet betölteni az ajánlatot! (hibakód: 112, státusz: "
                                         "AJANLAT)");
    // This source writes its handed-over status without accents, as "atadva". The accented form of
    // the other tables is therefore a foreign status here and is refused without a question.
    QTest::newRow("hand-over accented")
        << "kc7"
        << "tzqa_kgfb_complete" << QVariantMap{{"cOfferID", 7}, {"status", QStringLiteral("átadva")}} << false
        << QStringLiteral(
               "Nem lehet betölteni az ajánlatot! (hibakód: 112, "
               "státusz: átadva)");
}

void TestOnlineOffers::refusals() {
    QFETCH(QString, number);
    QFETCH(QString, table);
    QFETCH(QVariantMap, row);
    QFETCH(bool, asked);
    QFETCH(QString, message);
    // The kc offers are read from the third connection, the other numbers of this table from the
    // second; a row put into the wrong one would be refused as missing and hide the message under
    // test.
    db::Connection& online = number.startsWith(QLatin1String("kc")) ? harmadik() : masodik();
    if (!table.isEmpty()) test::onlineSor(online, table, row);
    const int before = clientCount();
    test::ScriptedPrompter prompter;
    // An answer is scripted only for the rows that expect the question.
    if (asked) prompter.answer(Answer::No);
    Recorder r;
    load(number, r);
    // Only the last text is compared, because the question comes before the message in the rows
    // answered with No.
    QCOMPARE(prompter.texts().last(), message);
    QCOMPARE(clientCount(), before);
    QVERIFY(!r.parties.contains(QStringLiteral("Szerződő")));
    QCOMPARE(r.state.AjanlatBetoltes, 0);
    QVERIFY(r.state.ImportModozatTipus.isEmpty());
    // After No the offer must keep its status: the online row may be changed only once the user
    // has agreed. The table holds just the row stored above, so the query needs no condition.
    if (table == QLatin1String("l_forg2") && row.value("statusz") == QStringLiteral("ajánlat"))
        QCOMPARE(online.scalar(QStringLiteral("SELECT statusz FROM l_forg2")).toString(),
                 QStringLiteral("ajánlat"));
}

// The broker's name of an offer (its caller, its partner row, its own broker column) is the
// installation's whatever its letter case: an offer of "KELVO" loads on the office "Kelvo" by every
// way, and the agent's name finds its row the same way.
void TestOnlineOffers::brokerNameCase_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("row");
    // The later casco rows build on this one, so they carry the upper-case caller too and add one
    // more difference each.
    const QVariantMap casco = with(cascoAjanlat(100000), QStringLiteral("hivo"), QStringLiteral("KELVO"));
    QTest::newRow("casco table way, caller") << "ca100000"
                                             << "l_forg2" << casco;
    QTest::newRow("casco table way, agent's name")
        << "ca100000"
        << "l_forg2" << with(casco, QStringLiteral("mker"), QStringLiteral("MK1"));
    // The ID is lowered to 99999 to get under the limit of the table way; the offer is otherwise
    // the same.
    QTest::newRow("casco routine way") << "ca99999"
                                       << "l_forg2" << with(casco, QStringLiteral("ID"), 99999);
    QTest::newRow("GFB table way") << "k61000"
                                   << "l_forg2"
                                   << with(gfbAjanlat(1000), QStringLiteral("hivo"), QStringLiteral("KELVO"));
    // This way finds the agent by PartnerID and not by a name: 502 belongs to agent 12, as
    // gfbPathA shows. Only the caller's letter case is at stake here.
    QTest::newRow("GFB shop way") << "k6999"
                                  << "L_FORG"
                                  << QVariantMap{{"ID", 999},
                                                 {"hivo", "KELVO"},
                                                 {"PartnerID", 502},
                                                 {"BiztKod", "5"},
                                                 {"Rendszam", "abc123"},
                                                 {"SzerzNev", QStringLiteral("Első Elek")},
                                                 {"megbszkezd", "2026-03-01"},
                                                 {"FizMod", "csekk"},
                                                 {"FizUtem", QStringLiteral("féléves")}};
}

void TestOnlineOffers::brokerNameCase() {
    QFETCH(QString, number);
    QFETCH(QString, table);
    QFETCH(QVariantMap, row);
    test::onlineSor(masodik(), table, row);
    test::ScriptedPrompter prompter;  // a question fails the test (and would end the load)
    Recorder r;
    load(number, r);
    QCOMPARE(prompter.texts(), QStringList());
    // A picker that is not shown proves that the agent was found by the lookup; the recorder would
    // otherwise be asked to choose one.
    QCOMPARE(r.pickerShown, 0);
    QVERIFY(r.agent.toInt() > 0);
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 4);
}

// A load reads the session's values the window gave when it began: a change of the session
// meanwhile (another installation key, the online database gone) does not reach it, and the agent
// the shop's candidates name goes back to the window.
void TestOnlineOffers::sessionValuesComeFromTheWindow() {
    test::onlineSor(masodik(), QStringLiteral("L_FORG"),
                    {{"ID", 999},
                     {"hivo", "KELVO"},
                     {"PartnerID", 502},
                     {"BiztKod", "5"},
                     {"Rendszam", "abc123"},
                     {"SzerzNev", QStringLiteral("Első Elek")},
                     {"megbszkezd", "2026-03-01"},
                     {"FizMod", "csekk"},
                     {"FizUtem", QStringLiteral("féléves")}});
    test::ScriptedPrompter prompter;
    Recorder r;
    // The values are taken before the session is changed below. Taken afterwards, they would hold
    // the key "MASIK" and no online database, and the offer of "KELVO" could not load.
    r.session = OfferSession::munkamenetbol();
    munkamenet().CegKulcs = QStringLiteral("MASIK");
    // The move leaves the session without its second connection while the connection itself lives
    // on in kept, so the load can still read through the values it was given. It is moved back
    // before the checks, since a failing check leaves the function at once.
    std::unique_ptr<db::Connection> kept = std::move(munkamenet().MasodikKapcsolat);
    load(QStringLiteral("k6999"), r);
    munkamenet().MasodikKapcsolat = std::move(kept);
    QCOMPARE(prompter.texts(), QStringList());
    QVERIFY(r.agent.toInt() > 0);
    // The agent must be reported to the window exactly once, and it must be the one the window
    // ends up with.
    QCOMPARE(r.chosenAgents, QList<qint32>{r.agent.toInt()});
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 4);
}

// The installation key under another letter case is the same installation: "Brisel" takes the
// Brisel cheque number of a casco offer (the table way's "csekksorszam").
void TestOnlineOffers::installationKeyCase() {
    // The key is written "Brisel" while the partner rows and the offer's caller say "brisel", so
    // both the broker check and the choice of the cheque column have to ignore letter case.
    munkamenet().CegKulcs = QStringLiteral("Brisel");
    for (db::Connection* o : {&masodik(), &harmadik()})
        test::onlineSor(*o, QStringLiteral("L_FELH_PARTNER"),
                        {{QStringLiteral("ID"), 3}, {QStringLiteral("nev"), QStringLiteral("brisel")}});
    QVariantMap row = with(cascoAjanlat(100000), QStringLiteral("hivo"), QStringLiteral("brisel"));
    row.insert(QStringLiteral("cluhn"), QStringLiteral("LUHN-7"));
    test::onlineSor(masodik(), QStringLiteral("l_forg2"), row);
    test::ScriptedPrompter prompter;
    Recorder r;
    load(QStringLiteral("ca100000"), r);
    QCOMPARE(prompter.texts(), QStringList());
    // With another installation key the same fixture offer gives CS-9, as in cascoTableWay. Here
    // the value must come from cluhn.
    QCOMPARE(r.fields.value(QStringLiteral("EDCsekk")), QStringLiteral("LUHN-7"));
}

void TestOnlineOffers::statusYesHandsOver() {
    // GFB path B, KBE with generated cheque identifiers: 11303 000123 00 and its check digit 5
    munkamenet().fo().execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (30, 1)"));
    test::onlineSor(masodik(), QStringLiteral("l_forg2"),
                    with(gfbAjanlat(1000), QStringLiteral("statusz"), QStringLiteral("ajánlat")));
    test::ScriptedPrompter prompter;
    prompter.answer(Answer::Yes);
    test::ProcedureRecorder rec(QStringLiteral("UgyfelRogzites"));
    Recorder r;
    // The answer Yes lets the load go on: the status is first written back to the online table,
    // and then the window is filled as for an offer that was already handed over.
    load(QStringLiteral("k61000"), r);
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("Ez az ajánlat még nincs felküldött állapotban. Átállítsam?")});
    QCOMPARE(masodik().scalar(QStringLiteral("SELECT statusz FROM l_forg2 WHERE ID = 1000")).toString(),
             QStringLiteral("átadva"));
    // The middle part is the proposal number 123 filled up to six digits, 000123. This identifier
    // is generated because of D_Set row 30 stored above; it does not come from the offer.
    QCOMPARE(r.fields.value(QStringLiteral("EDCsekk")), QStringLiteral("11303000123005"));
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("123"));
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("123"));
    QCOMPARE(r.fields.value(QStringLiteral("Rendszám")), QStringLiteral("XYZ987"));
    QCOMPARE(r.fields.value(QStringLiteral("Alvázszám")), QStringLiteral("TMB2"));
    QCOMPARE(r.fields.value(QStringLiteral("MABISZdij")), QStringLiteral("900"));
    QCOMPARE(r.fields.value(QStringLiteral("BMbesorolas")), QStringLiteral("B10"));
    // This way must not touch the handling fee; webPortalOffer is the one that expects it filled.
    QVERIFY(!r.fields.contains(QStringLiteral("txtUgyintezesiDij")));
    QCOMPARE(r.lists.value(QStringLiteral("cmbNyiltkozat")), 0);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizMod")), 2);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 1);
    QCOMPARE(r.fields.value(QStringLiteral("Jut1")), QStringLiteral("40"));
    // GFB offers filter the modes by 22, casco offers by 21.
    QCOMPARE(r.modeFilters, QStringList{QStringLiteral("22")});
    // The argument positions are those of cascoTableWay. Compare position 32: "Cég" gives 0, a
    // company, while the lower-case "cég" of the casco offer gives 1, so the letter case of this
    // text counts. Position 53 holds the e-mail address, which the casco offer leaves empty.
    const QVariantList p = rec.lastCall();
    QVERIFY(p.value(5).isNull());                           // ".." is no birth date
    QCOMPARE(p.value(32).toString(), QStringLiteral("0"));  // "Cég"
    QCOMPARE(p.value(53).toString(), QStringLiteral("g@x.hu"));
}

// 999 is the last number of way A, which reads L_FORG instead of l_forg2. The agent is found
// through the offer's PartnerID, matched with UkWEBazonosito of the agents: 502 gives agent 12.
void TestOnlineOffers::gfbPathA() {
    test::onlineSor(masodik(), QStringLiteral("L_FORG"),
                    {{"ID", 999},
                     {"hivo", "Kelvo"},
                     {"PartnerID", 502},
                     {"BiztKod", "5"},
                     {"Rendszam", "abc123"},
                     {"NyugtaSorszam", "NY-1"},
                     {"AlvazSzam", "wvw"},
                     {"SzerzNev", QStringLiteral("Első Elek")},
                     {"megbszkezd", "2026-03-01"},
                     {"FizMod", "csekk"},
                     {"FizUtem", QStringLiteral("féléves")}});
    test::ScriptedPrompter prompter;
    Recorder r;
    load(QStringLiteral("k6999"), r);
    QCOMPARE(prompter.texts(), QStringList());
    QCOMPARE(r.pickerShown, 0);
    QCOMPARE(r.agent.toInt(), 12);
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Argo")});
    // The offer has no proposal number of its own, so its ID 999 stands in, and the policy number
    // is the plate with a K behind it. Way A leaves the plate in lower case; way B turns it into
    // capitals.
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("999"));
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("abc123K"));
    QCOMPARE(r.fields.value(QStringLiteral("Alvázszám")), QStringLiteral("wvw"));
    QCOMPARE(r.fields.value(QStringLiteral("txtNyugtaSzam")), QStringLiteral("NY-1"));
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 2);
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 4);
    // The new client belongs to the agent of the offer, so the code must reach the stored row as
    // well as the window.
    QCOMPARE(munkamenet().fo().scalar(QStringLiteral("SELECT UGUZKOT FROM Ugyfel WHERE UGKOD = 4")).toInt(),
             12);
    // two agents holding the offer's online id: neither is taken, the picker chooses
    munkamenet().fo().execute(QStringLiteral("UPDATE Uzkot SET UkWEBazonosito = 502 WHERE UKKOD = 11"));
    // Agents 11 and 12 now share the id 502. The picker answers 11, which also shows that the
    // earlier match with 12 is not kept.
    Recorder r2;
    r2.pickerChoice = 11;
    load(QStringLiteral("k6999"), r2);
    QCOMPARE(r2.pickerShown, 1);
    QCOMPARE(r2.agent.toInt(), 11);
}

// The ID is 42 in all rows, so a 42 in the result means that the offer gave no number and its key
// was used.
void TestOnlineOffers::gfbNumbers_data() {
    QTest::addColumn<bool>("pathA");
    QTest::addColumn<QString>("insurer");
    QTest::addColumn<QStringList>(
        "row");  // path A: AjanlatSzam, Rendszam; B: kajszam, kkotvenyszam, rendszam
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("policy");
    // Without a number and a plate, nothing is left for the policy number but the ID, and no K is
    // added to it.
    QTest::newRow("A empty, no plate") << true << "GAR" << QStringList{"", ""} << "42"
                                       << "42";
    QTest::newRow("A empty, plate") << true << "GAR" << QStringList{"", "abc123"} << "42"
                                    << "abc123K";
    // "quorva9" is kept whole as the policy number and loses its prefix as the proposal number;
    // the plate is not used once a number is there.
    QTest::newRow("A number") << true << "GAR" << QStringList{"quorva9", "abc"} << "9"
                              << "quorva9";
    // GAR takes both numbers from kajszam; the P1 in kkotvenyszam is passed over.
    QTest::newRow("B GAR quorva") << false << "GAR" << QStringList{"quorva123", "P1", "x"} << "123"
                                  << "quorva123";
    // For GEN the policy column does not help out when kajszam is empty: P1 is ignored, the ID
    // becomes the proposal number, and the policy number is made from the plate in capitals.
    QTest::newRow("B GEN empty") << false << "GEN" << QStringList{"", "P1", "abc123"} << "42"
                                 << "ABC123K";
    QTest::newRow("B ARG none") << false << "ARG" << QStringList{"", "", "abc1234"} << "42"
                                << "ABC1234K";
    // ARG falls back on the policy column: with kajszam empty, "quorva123" gives the policy
    // number, and without its prefix the proposal number.
    QTest::newRow("B ARG policy") << false << "ARG" << QStringList{"", "quorva123", "x"} << "123"
                                  << "quorva123";
    // AHB takes the two columns as they are, one for each number.
    QTest::newRow("B AHB both") << false << "AHB" << QStringList{"A1", "P1", "x"} << "A1"
                                << "P1";
}

// Calls the number step alone on a row made in memory, so the rules can be tried without storing
// an offer or creating a client.
void TestOnlineOffers::gfbNumbers() {
    QFETCH(bool, pathA);
    QFETCH(QString, insurer);
    QFETCH(QStringList, row);
    QFETCH(QString, proposal);
    QFETCH(QString, policy);
    const QStringList names = pathA ? QStringList{"ID", "AjanlatSzam", "Rendszam"}
                                    : QStringList{"ID", "kajszam", "kkotvenyszam", "rendszam"};
    // The ID comes first, as in both name lists above, and the values from the data row follow in
    // the same order; the data row has to give two texts for way A and three for way B.
    QVariantList values{42};
    for (const QString& v : row) values << v;
    Recorder r;
    // The load structure needs a connection, but this one is not opened: the numbers must come
    // from the row and the insurer's short name alone.
    db::Connection nincsHasznalva;
    OnlineLoad l{nincsHasznalva, r, QStringLiteral("42")};
    l.rs = db::ResultSet(names, {values});
    l.rovidNev = insurer;
    gfbSzamok(l, pathA);
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), proposal);
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), policy);
}

// Identifiers are to be generated, but the agent has no code for this insurer. That costs only the
// cheque field: the message appears, and the load still stores the client and fills the payment
// lists.
void TestOnlineOffers::tirWithoutAgentCode() {
    munkamenet().fo().execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (30, 1)"));
    test::onlineSor(masodik(), QStringLiteral("l_forg2"),
                    with(gfbAjanlat(1000), QStringLiteral("kbiztkod"), "11"));
    test::ScriptedPrompter prompter;
    Recorder r;
    // A value put in beforehand tells a field left alone from one that was emptied.
    r.fields.insert(QStringLiteral("EDCsekk"), QStringLiteral("before"));
    load(QStringLiteral("k61000"), r);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("TIR-es ügynökkód nincs megadva!")});
    QCOMPARE(r.fields.value(QStringLiteral("EDCsekk")), QStringLiteral("before"));
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Tiria")});
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 4);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 1);
}

// The partner rows differ from each other in letter case, and the offer's caller from the
// installation key, so the names match only if case is ignored.
void TestOnlineOffers::pelmiroReadsSecondDatabase() {
    // "ce" at Pelmiro: the offer table of the second database by FTLID, addresses from their parts
    munkamenet().CegKulcs = QStringLiteral("Pelmiro");
    harmadik().execute(QStringLiteral("INSERT INTO L_FELH_PARTNER (ID, nev) VALUES (3, 'Pelmiro')"));
    masodik().execute(QStringLiteral("INSERT INTO L_FELH_PARTNER (ID, nev) VALUES (3, 'pelmiro')"));
    // With the ID changed to 1, the number 900 is no longer the row's ID; a search by ID would not
    // find the offer.
    QVariantMap o = with(with(cascoAjanlat(900), QStringLiteral("ID"), 1), QStringLiteral("hivo"), "pelmiro");
    o.insert(QStringLiteral("cszerzcimkozternev"), QStringLiteral("Kert"));
    // The spaces around the word must be removed before the parts are joined, or the address would
    // have double spaces; "Kert", " utca " and "5" become "Kert utca 5".
    o.insert(QStringLiteral("cszerzcimkozterjelleg"), QStringLiteral(" utca "));
    o.insert(QStringLiteral("cszerzcimkozterhsz"), QStringLiteral("5"));
    test::onlineSor(masodik(), QStringLiteral("l_forg2"), o);
    test::ScriptedPrompter prompter;
    test::ProcedureRecorder rec(QStringLiteral("UgyfelRogzites"));
    Recorder r;
    load(QStringLiteral("ce900"), r);
    QCOMPARE(prompter.texts(), QStringList());
    QCOMPARE(rec.lastCall().value(4).toString(), QStringLiteral("Kert utca 5"));
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("quorva77"));
}

// The same offer is loaded twice: first without a source procedure set, then with it. The first
// load must leave the status alone, otherwise the second would not ask its question.
void TestOnlineOffers::webPortalOffer() {
    Munkamenet& m = munkamenet();
    // without the installation's source procedure nothing loads, silently
    test::onlineSor(harmadik(), QStringLiteral("l_forg2"),
                    with(with(gfbAjanlat(55), QStringLiteral("statusz"), QStringLiteral("ajánlat")),
                         QStringLiteral("alkusznev"), QStringLiteral("KELVO")));
    {
        test::ScriptedPrompter prompter;
        Recorder r;
        load(QStringLiteral("kw55"), r);
        QCOMPARE(prompter.texts(), QStringList());
        QVERIFY(r.fields.isEmpty());
    }
    // the shop's own database: the fixed agent, no picker, whatever the offer's agent
    m.MasodlagosForras = QString::fromLatin1(kWebPortalProcedure);
    m.TarifaSzorzo = 11;
    // The row under kFixUzletkotoKodSor names the agent for these offers, 13. The agent in the
    // offer itself is not looked up, so the picker has no reason to appear.
    m.fo().execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (?, 13)"), {kFixUzletkotoKodSor});
    test::ScriptedPrompter prompter;
    prompter.answer(Answer::Yes);
    Recorder r;
    load(QStringLiteral("kw55"), r);
    QCOMPARE(harmadik().scalar(QStringLiteral("SELECT statusz FROM l_forg2 WHERE ID = 55")).toString(),
             QStringLiteral("átadva"));
    QCOMPARE(r.pickerShown, 0);
    QCOMPARE(r.agent.toInt(), 13);
    // The handling fee and the cheque number are taken from the offer; no identifier is generated,
    // since D_Set row 30 is not stored here.
    QCOMPARE(r.fields.value(QStringLiteral("txtUgyintezesiDij")), QStringLiteral("1500"));
    QCOMPARE(r.fields.value(QStringLiteral("EDCsekk")), QStringLiteral("CS-1"));
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 4);
}

// Two settings are needed: the fixed agent's code in Ertek, and the name of the broker handing
// over in the note column. The offer then goes through two loads, without and with the
// policyholder's name.
void TestOnlineOffers::handOverOffer() {
    db::Connection& fo = munkamenet().fo();
    fo.execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (?, 14)"), {kFixUzletkotoKodSor});
    fo.execute(QStringLiteral("INSERT INTO D_Set (ID, \"Megjegyzés\") VALUES (?, 'Atado Kft.')"),
               {kAtadoAlkuszNevSor});
    QVariantMap row{{"cOfferID", 7}, {"status", "ajanlat"}};
    // Only these columns are copied from the GFB fixture. kszerznev is left out on purpose, since
    // the first load has to meet an offer without a name.
    for (const QString& k :
         {QStringLiteral("kbiztkod"), QStringLiteral("kajszam"), QStringLiteral("rendszam"),
          QStringLiteral("kfizmod"), QStringLiteral("kfizutem"), QStringLiteral("kszerzemail")})
        row.insert(k, gfbAjanlat(7).value(k));
    row.insert(QStringLiteral("megbszkezd"), QStringLiteral("2026-02-01"));
    test::onlineSor(harmadik(), QStringLiteral("tzqa_kgfb_complete"), row);
    // a nameless policyholder: the offer is handed over, no client is made
    {
        test::ScriptedPrompter prompter;
        prompter.answer(Answer::Yes);
        Recorder r;
        load(QStringLiteral("kc7"), r);
        // The status is written before the name is checked, so it stays handed over although the
        // load ends there. The agent is set by then too, but no client is stored.
        QCOMPARE(harmadik().scalar(QStringLiteral("SELECT status FROM tzqa_kgfb_complete")).toString(),
                 QStringLiteral("atadva"));
        QCOMPARE(prompter.texts().last(),
                 QStringLiteral("A szerződő neve nincs megadva! Így a betöltés nem lehetséges!"));
        QCOMPARE(clientCount(), 3);
        QCOMPARE(r.agent.toInt(), 14);
    }
    harmadik().execute(QStringLiteral("UPDATE tzqa_kgfb_complete SET kszerznev = 'Átadott Ágnes'"));
    fo.execute(QStringLiteral("UPDATE Ugyfel SET torolt = 0"));
    test::ScriptedPrompter prompter;
    Recorder r;
    r.fields.insert(QStringLiteral("txtUgyintezesiDij"), QStringLiteral("keep"));
    load(QStringLiteral("kc7"), r);
    // The first load has already changed the status to "atadva", so no answer is scripted and no
    // question may come.
    QCOMPARE(prompter.texts(), QStringList());
    // The hand-over way leaves the handling fee as the window had it; a load that emptied the
    // field would lose the value put in above.
    QCOMPARE(r.fields.value(QStringLiteral("txtUgyintezesiDij")), QStringLiteral("keep"));
    QCOMPARE(r.fields.value(QStringLiteral("txtLizingFIkezd")), QString());
    // Code 4 is still free, so the load that stopped at the missing name used up no client number.
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 4);
}

// With no client there is no highest code to go on from; the numbering must then begin at 1 and
// not fail on the empty result.
void TestOnlineOffers::emptyRegisterNumbersOne() {
    munkamenet().fo().execute(QStringLiteral("DELETE FROM D_UgyfelUzkot"));
    munkamenet().fo().execute(QStringLiteral("DELETE FROM Ugyfel"));
    test::onlineSor(masodik(), QStringLiteral("l_forg2"), gfbAjanlat(1000));
    test::ScriptedPrompter prompter;
    Recorder r;
    load(QStringLiteral("k61000"), r);
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 1);
    const db::ResultSet rs =
        munkamenet().fo().query(QStringLiteral("SELECT UGKOD, \"MegbízásiSorszáma\" FROM Ugyfel"));
    // Code and order number both start at 1 in the one row that was stored.
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.at(0, 0).toInt(), 1);
    QCOMPARE(rs.at(0, 1).toInt(), 1);
}

void TestOnlineOffers::existingClientCreatesNothing() {
    test::onlineSor(masodik(), QStringLiteral("l_forg2"), gfbAjanlat(1000));
    test::ScriptedPrompter prompter;
    Recorder r;
    // The recorder answers the window's client check from this queue: the policyholder's name is
    // found as client 2. The load must use that code and skip the storing, so the register keeps
    // its three clients.
    r.existing.enqueue(2);
    load(QStringLiteral("k61000"), r);
    QCOMPARE(r.checkedNames, QStringList{QStringLiteral("Gép Géza")});
    QCOMPARE(clientCount(), 3);
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 2);
    // The found client has to reach the window's state as well as the party field.
    QCOMPARE(r.state.ugyfkod, 2);
}

void TestOnlineOffers::failedClientStoresNothing() {
    // the store fails after its row was written: nothing of it stays, the load goes on
    const db::ProcedureBody original =
        db::Procedures::replaceBody(QStringLiteral("UgyfelRogzites"), db::ProcedureBody());
    db::Procedures::replaceBody(QStringLiteral("UgyfelRogzites"), [&](db::Connection& c, QVariantList& a) {
        // The original runs first, so the client row is really written before the error; the test
        // would prove nothing about undoing it if the error came earlier.
        original(c, a);
        throw db::DbError(QStringLiteral("injected"));
        // Not reached, but it gives the lambda its return type; without it the type would be void
        // and not fit a procedure body.
        return db::ResultSet();
    });
    test::onlineSor(masodik(), QStringLiteral("l_forg2"), gfbAjanlat(1000));
    test::ScriptedPrompter prompter;
    Recorder r;
    load(QStringLiteral("k61000"), r);
    // The original goes back before the first check, because a failing check returns from the
    // function. The injected body would then stay for the later tests, holding a reference to a
    // local that is gone.
    db::Procedures::replaceBody(QStringLiteral("UgyfelRogzites"), original);
    QCOMPARE(clientCount(), 3);
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("Az ügyfél rögzítése közben a következő hiba lépett "
                                        "fel: injected\nAz ügyfelet kézzel kell berögzíteni!")});
    QCOMPARE(prompter.requests().last().title, QStringLiteral("Ablak"));
    QCOMPARE(prompter.requests().last().icon, Icon::Warning);
    QVERIFY(!r.parties.contains(QStringLiteral("Szerződő")));
    // The payment schedule is set although the client failed, which shows that the remaining steps
    // were carried out.
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 1);
    QCOMPARE(r.state.ugyfkod, 0);
}

// The fixed seed gives the same texts in every run, so a failure can be repeated.
void TestOnlineOffers::rowConversionFuzz() {
    // random texts in an offer row: every value converts or fails with a database error
    QRandomGenerator g(2718);
    // Digits and date signs make texts that are nearly dates or numbers, and the letters with
    // accents in both cases try the comparisons that ignore case.
    const QString abc = QStringLiteral("0123456789.-: aáéőűÁÉCcbfhnq");
    // bounded leaves its limit out, so a text has 0 to 11 characters; the empty one belongs to the
    // cases.
    auto text = [&] {
        QString s;
        const int n = int(g.bounded(12));
        for (int i = 0; i < n; ++i) s += abc.at(int(g.bounded(abc.size())));
        return s;
    };
    // The skip stands here and not in init, because this test does need the database for its
    // queries.
    if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("one backend is enough");
    for (int i = 0; i < 300; ++i) {
        // Numbers 0 to 6 are drawn, and not all need have a column set: for a null one the row
        // carries the start date alone.
        const int set = int(g.bounded(7));
        QStringList fields{QStringLiteral("megbszkezd")};
        if (const OfferColumnSet* k = offerColumnSet(set))
            for (const char* c : {k->nev, k->szulIdo, k->ceg, k->email, k->adoszam})
                fields << QString::fromUtf8(c);
        // A set names a column it does not have with an empty text; such an entry would make the
        // query invalid.
        fields.removeAll(QString());
        QStringList cols;
        QVariantList vals;
        for (const QString& f : fields) {
            // The random texts are bound as values and only the column names are put into the
            // query, so a row of any content arises without a table and without quoting.
            cols << QStringLiteral("? AS ") + f;
            vals << text();
        }
        const db::ResultSet rs =
            munkamenet().fo().query(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")), vals);
        try {
            // The 5 comes back as the first value and 69 is the length of the list, the number of
            // arguments the storing procedure is given.
            const QVariantList v = offerClientValues(rs, set, 11, 5, 6, 69, 77);
            QCOMPARE(v.size(), 69);
            QCOMPARE(v.value(0).toInt(), 5);
            // When the conversion succeeds, the date at position 6 must be valid, whatever text
            // stood in the start date; a text that cannot be used has to end in the error below.
            QVERIFY(v.value(6).toDate().isValid());
        } catch (const db::DbError&) {
        }
        // These three take texts straight from the user's data, so for any content they must give
        // a usable row or number: a payment mode no higher than 2, and no negative result from the
        // other two.
        QVERIFY(ajanlatFizModSor(text()) <= 2);
        QVERIFY(ajanlatSzamErtek(text()) >= 0);
        QVERIFY(nyilatkozatSor(text()) >= 0);
    }
}

}  // namespace tst_onlineoffers

QTEST_MAIN(tst_onlineoffers::TestOnlineOffers)
#include "tst_onlineoffers.moc"
