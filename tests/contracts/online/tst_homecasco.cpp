// The home offers ("la", "le") and the web portal's casco data sheets ("cw") loaded by number on
// both backends: the sources each number reads, the fields, the parties and the refusals.

#include "../tariffimport/offerrecorder.h"
#include "contracts/offers/offerloading.h"
#include "contracts/offers/onlinesalesdb.h"
#include "contracts/onlineoffers/onlinehome.h"
#include "contracts/onlineoffers/portalcasco.h"
#include "onlinefixture.h"
#include "onlinerecorder.h"
#include "procedurerecorder.h"
#include "scriptedprompter.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::contracts;
using test::clientCount;
using test::harmadik;
using test::load;
using test::masodik;
using test::with;

namespace {

// No financier chosen until a load chooses one.
class Recorder : public test::OnlineRecorder {
  public:
    // The marker is not empty, so a load that sets an empty financier can be told from one that
    // sets none.
    Recorder() { finansz = QStringLiteral("(none)"); }
};

// A handed-over home offer of KBE (offer number 123) for agent mk1, whose holder and insured
// differ; the calculation `ftlId` names it.
void homeOffer(db::Connection& c, int id, int ftlId, const QVariantMap& more = {}) {
    // Writes two linked rows: the calculation in ftl points to the offer through mid. After
    // homeOffer(c, 40, 77) the number "la77" leads to ftl row 77, whose mid 40 is the ID of the
    // lakas_forg row.
    QVariantMap m{{QStringLiteral("ID"), id},
                  {QStringLiteral("hivo"), QStringLiteral("Kelvo")},
                  {QStringLiteral("mker"), QStringLiteral("mk1")},
                  {QStringLiteral("statusz"), QStringLiteral("átadva")},
                  {QStringLiteral("biztkod"), QStringLiteral("8")},
                  {QStringLiteral("ajszam"), QStringLiteral("123")},
                  {QStringLiteral("kockviskezd"), QStringLiteral("2026-03-01 00:00:00")},
                  {QStringLiteral("hitelkezd"), QStringLiteral("2026.03.01")},
                  {QStringLiteral("fizmod"), QStringLiteral("Átutalás")},
                  {QStringLiteral("fizutem"), QStringLiteral("féléves")},
                  {QStringLiteral("evesdij"), QStringLiteral("24000")},
                  {QStringLiteral("dijeloleg"), QStringLiteral("4000")},
                  {QStringLiteral("szerzbizt"), QStringLiteral("0")},
                  {QStringLiteral("szerznev"), QStringLiteral("Lakó Lajos")},
                  {QStringLiteral("szerzcimirsz"), QStringLiteral("6720")},
                  {QStringLiteral("szerzcimvaros"), QStringLiteral("Szeged")},
                  {QStringLiteral("szerzcim"), QStringLiteral("van")},
                  {QStringLiteral("szerzcimutca"), QStringLiteral("Kárász u. 1.")},
                  {QStringLiteral("szerzcimkozternev"), QStringLiteral("Kárász")},
                  {QStringLiteral("szerzcimkozterjelleg"), QStringLiteral("utca")},
                  {QStringLiteral("szerzcimkozterhsz"), QStringLiteral("1.")},
                  {QStringLiteral("szerzszulido"), QStringLiteral("1970-01-02")},
                  {QStringLiteral("biztnev"), QStringLiteral("Biztos Béla")},
                  {QStringLiteral("biztcimirsz"), QStringLiteral("1011")},
                  {QStringLiteral("biztcimvaros"), QStringLiteral("Budapest")},
                  {QStringLiteral("biztcimkozternev"), QStringLiteral("Fő")},
                  {QStringLiteral("biztcimkozterjelleg"), QStringLiteral("tér")},
                  {QStringLiteral("biztcimkozterhsz"), QStringLiteral("2.")}};
    // An entry of more replaces the default of the same name or adds a column. A null QVariant
    // keeps the column in the INSERT with no value, which is how a test takes the offer number
    // away.
    for (auto it = more.cbegin(); it != more.cend(); ++it) m.insert(it.key(), it.value());
    test::onlineSor(c, QStringLiteral("lakas_forg"), m);
    test::onlineSor(
        c, QStringLiteral("ftl"),
        {{QStringLiteral("ID"), ftlId}, {QStringLiteral("mid"), id}, {QStringLiteral("modozat"), 3}});
}

// The stored street shows which address columns of the offer a new client was built from.
QString clientStreet(qint32 code) {
    return munkamenet()
        .fo()
        .scalar(QStringLiteral("SELECT UGUTCA FROM Ugyfel WHERE UGKOD = ?"), {code})
        .toString();
}

}  // namespace

// Apart from homeNumbers, each test works on a session that init() has just rebuilt. That is why
// several tests can insert offer 40 with calculation 77, and why a test may change the
// installation key without putting it back.
class TestHomeCasco : public QObject {
    Q_OBJECT
  private slots:
    // These are global data rows: Qt Test runs each test function once per backend row, and
    // homeNumbers once for each pairing of a backend row with one of its own rows.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerContractModules(); }
    void init();

    void homeNumbers_data();
    void homeNumbers();
    void homeOfferFillsAndCreatesBothParties();
    void homeHolderInsuredAndThirdDatabase();
    void homeRefusals();
    void cascoFirstRequest();
    void cascoSecondRequest();
    void cascoRequestChoice();
    void cascoRefusals();
};

// Qt Test calls this before each data row. homeNumbers returns early and gets no session; for the
// postgresql row it is skipped, since its pure text functions would only repeat the same results.
void TestHomeCasco::init() {
    if (QString::fromLatin1(QTest::currentTestFunction()) == QLatin1String("homeNumbers")) {
        if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
        return;
    }
    test::onlineMunkamenet();
    // onlineAdatok leaves alkusznev unset in the partner rows. Here mk1 gets the office's name in
    // both online databases, while mk9 stays without one.
    for (db::Connection* o : {&masodik(), &harmadik()})
        o->execute(QStringLiteral("UPDATE l_felh_partner_mker SET alkusznev = 'Kelvo' WHERE Nev = 'mk1'"));
}

// The column names and types must match the QFETCH lines of homeNumbers. A row gives the insurer's
// number, the offer's id and the insurer, then the expected offer and policy numbers.
void TestHomeCasco::homeNumbers_data() {
    QTest::addColumn<QString>("lajszam");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("insurer");
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QString>("policy");
    QTest::newRow("no number") << ""
                               << "12"
                               << "GEN"
                               << "12"
                               << "12L";
    // "0" counts as no number, just like an empty text: the id steps in, in upper case, and the
    // policy number adds an L to it. So ab gives AB and ABL.
    QTest::newRow("zero") << "0"
                          << "ab"
                          << "GEN"
                          << "AB"
                          << "ABL";
    // Same input as the row before, but for ARG the id is not raised to upper case.
    QTest::newRow("zero ARG keeps case") << "0"
                                         << "ab"
                                         << "ARG"
                                         << "ab"
                                         << "abL";
    // The word is cut from both ends of the offer number, which leaves 7, while the policy number
    // keeps the text whole.
    QTest::newRow("quorva") << "quorva7quorva"
                            << "5"
                            << "KBE"
                            << "7"
                            << "quorva7quorva";
    // The upper-case word is not cut, so both numbers are the text as it came.
    QTest::newRow("QUORVA kept") << "QUORVA8"
                                 << "5"
                                 << "AHB"
                                 << "QUORVA8"
                                 << "QUORVA8";
}

void TestHomeCasco::homeNumbers() {
    QFETCH(QString, lajszam);
    QFETCH(QString, id);
    QFETCH(QString, insurer);
    QFETCH(QString, offer);
    QFETCH(QString, policy);
    const auto [a, k] = lakasSzamok(lajszam, id, insurer);
    QCOMPARE(a, offer);
    QCOMPARE(k, policy);
    // These checks do not depend on the data row. ezerben turns an amount into thousands: 150000
    // gives 150, and 1 500, blanks ignored, gives 1,5 with a decimal comma. An empty text gives 0.
    QCOMPARE(ezerben(QStringLiteral("150000")), QStringLiteral("150"));
    QCOMPARE(ezerben(QStringLiteral(" 1 500")), QStringLiteral("1,5"));
    QCOMPARE(ezerben(QString()), QStringLiteral("0"));
    QCOMPARE(portalCascoBiztosito(QStringLiteral("24")), QStringLiteral("GAR"));
    QCOMPARE(portalCascoBiztosito(QStringLiteral("25")), QStringLiteral("AST"));
    // 18 maps to no insurer. cascoRefusals puts this number into sheet 21 to reach error code 002.
    QCOMPARE(portalCascoBiztosito(QStringLiteral("18")), QString());
    QCOMPARE(portalCascoBiztosito(QStringLiteral("8")), QStringLiteral("KBE"));
}

void TestHomeCasco::homeOfferFillsAndCreatesBothParties() {
    db::Connection& c = munkamenet().fo();
    c.execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (30, 1)"));
    homeOffer(masodik(), 40, 77);
    munkamenet().CegKulcs = QStringLiteral("KELVO");  // compared in upper case
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    // Read before the load, because new clients take the next free codes: the holder is expected
    // at the highest code plus one and the insured right after it.
    const int code = c.scalar(QStringLiteral("SELECT MAX(UGKOD) FROM Ugyfel")).toInt() + 1;
    Recorder r;
    load(QStringLiteral("la77"), r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    // The recorder notes the filter at the moment the insurers are set. It has to, because the
    // load clears the filter again before it returns, as the last check of this test shows.
    QCOMPARE(r.modeFilters, QStringList{QStringLiteral("32")});
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Kobe")});
    // The agent is resolved in two steps: mk1 is partner row 501 in the online database, and 501
    // is the online identifier of agent 11 in Uzkot. With a match found, the picker stays closed.
    QCOMPARE(r.agent.toInt(), 11);
    QCOMPARE(r.pickerShown, 0);
    const QHash<QString, QString> fields{{"Ajánlatszám", "123"},
                                         {"Kötvényszám", "123"},
                                         {"EDCsekk", "11303000123005"},
                                         {"Kezdete", "2026.03.01"},
                                         {"txtLizingFIkezd", "2026.03.01"},
                                         {"ÉvesDíj", "24000"},
                                         {"BefDíj", "4000"},
                                         {"MABISZdij", "0"},
                                         {"Rendszám", ""}};
    // The fallback "(unset)" makes a field that was never filled fail even where the expected
    // value is empty, as for Rendszám.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        QCOMPARE(r.fields.value(it.key(), QStringLiteral("(unset)")), it.value());
    QCOMPARE(r.lists.value(QStringLiteral("cmbNyiltkozat")), 3);
    QCOMPARE(r.lists.value(QStringLiteral("Finansz")), -1);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizMod")), 1);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 2);
    // szerzbizt is "0" in the default offer, so holder and insured are two people and two clients
    // are created.
    QCOMPARE(clientCount(), before + 2);
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), code);
    QCOMPARE(r.parties.value(QStringLiteral("Biztosított")), code + 1);
    // The holder's street is szerzcimutca taken whole; built from its parts it would read "Kárász
    // utca 1.". The offer has no such column for the insured, so that street is joined from name,
    // kind and house number: "Fő", "tér", "2.".
    QCOMPARE(clientStreet(code), QStringLiteral("Kárász u. 1."));
    QCOMPARE(clientStreet(code + 1), QStringLiteral("Fő tér 2."));
    QCOMPARE(r.state.ImportModozatTipus, QString());
}

void TestHomeCasco::homeHolderInsuredAndThirdDatabase() {
    // "le" outside Pelmiro: the third database, streets from their parts; the holder without a
    // street takes the insured's; no insurer number means id 12 gives 12 and 12L
    homeOffer(harmadik(), 12, 50,
              {{QStringLiteral("ajszam"), QVariant()},
               {QStringLiteral("szerzbizt"), QStringLiteral("1")},
               {QStringLiteral("szerzcim"), QString()},
               {QStringLiteral("mker"), QStringLiteral("nincs")}});
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    Recorder r;
    // The agent name "nincs" has no partner row, so the load must fall back on the picker, which
    // answers with agent 13.
    r.pickerChoice = 13;
    load(QStringLiteral("le50"), r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    QCOMPARE(r.pickerShown, 1);
    QCOMPARE(r.agent.toInt(), 13);
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("12"));
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("12L"));
    // szerzbizt "1" makes the holder the insured as well: one client is created and both roles
    // carry its code.
    QCOMPARE(clientCount(), before + 1);
    const qint32 holder = r.parties.value(QStringLiteral("Szerződő"));
    QCOMPARE(r.parties.value(QStringLiteral("Biztosított")), holder);
    QCOMPARE(clientStreet(holder), QStringLiteral("Fő tér 2."));

    // at Pelmiro "le" reads the second database, which holds no such calculation
    munkamenet().CegKulcs = QStringLiteral("pelmiro");
    Recorder p;
    load(QStringLiteral("le50"), p);
    // The whole list can be compared without clearing the prompter first, because the load before
    // this one was checked to have raised no request.
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nincs ilyen tarifálás!")});
}

// Each of the three offers departs from a loadable one in a single column: status for 77, calling
// firm for 78, insurer number for 79. Each refusal can therefore be traced to its cause.
void TestHomeCasco::homeRefusals() {
    homeOffer(masodik(), 40, 77, {{QStringLiteral("statusz"), QStringLiteral("ajánlat")}});
    homeOffer(masodik(), 41, 78, {{QStringLiteral("hivo"), QStringLiteral("Masik")}});
    homeOffer(masodik(), 42, 79, {{QStringLiteral("biztkod"), QStringLiteral("24")}});
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    struct Case {
        const char* number;
        QString message;
        bool handOverAsked = false;  // asked (and answered No) whether to set it handed over
    };
    // An empty message means the load ends silently. "la5" does so although no calculation 5
    // exists, whereas the equally missing 99 is reported.
    const QList<Case> cases{
        {"la5", QString()},
        {"laabc", QString()},
        {"la99", QStringLiteral("Nincs ilyen tarifálás!")},
        {"la78", QStringLiteral("Nem betölthető ajánlat! (hibakód: 113 - nem egyezik az alkuszcég)")},
        {"la79", QStringLiteral("Nem betölthető adatlap! (hibakód: 002)")},
        {"la77", QStringLiteral("Nem lehet betölteni az ajánlatot! (hibakód: 112, státusz: ajánlat)"), true},
    };
    for (const Case& k : cases) {
        prompter.clear();
        // An answer is queued just for the case that asks a question.
        if (k.handOverAsked) prompter.answer(Answer::No);
        Recorder r;
        load(QString::fromLatin1(k.number), r);
        // Only the last text is compared, because "la77" first asks about the hand-over and gives
        // its refusal after the No.
        QCOMPARE(prompter.lastText(), k.message);
        // An empty list shows that the refusal came before an insurer was chosen.
        QVERIFY2(r.insurers.isEmpty(), k.number);
    }
    QCOMPARE(clientCount(), before);
    // No must leave the status as it was. The Yes part below also relies on this, since it needs
    // an offer that is not handed over yet.
    QCOMPARE(masodik().scalar(QStringLiteral("SELECT statusz FROM lakas_forg WHERE ID = 40")).toString(),
             QStringLiteral("ajánlat"));
    // Yes hands the offer over through its own database and loads it
    prompter.clear();
    prompter.answer(Answer::Yes);
    Recorder r;
    load(QStringLiteral("la77"), r);
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("Ez az ajánlat még nincs felküldött állapotban. Átállítsam?")});
    QCOMPARE(masodik().scalar(QStringLiteral("SELECT statusz FROM lakas_forg WHERE ID = 40")).toString(),
             QStringLiteral("átadva"));
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("123"));
}

namespace {

// A casco data sheet of the web portal: GAR, no insurer offer number, plate abc1234, agent mk1.
QVariantMap portalSheet(int id) {
    // Starts from the shared casco offer, whose insurer number "0" leads to GAR. Emptying cajszam
    // forces the policy number to be formed from the plate.
    QVariantMap m = test::cascoAjanlat(id);
    m.insert(QStringLiteral("alkusznev"), QStringLiteral("Kelvo"));
    m.insert(QStringLiteral("cajszam"), QString());
    m.insert(QStringLiteral("link"), QStringLiteral("http://x/1.pdf"));
    m.insert(QStringLiteral("finanszszerzszam"), QStringLiteral("L-7"));
    return m;
}

// The same sheet as the first request does not take it (its broker row names another firm).
QVariantMap secondOnly(const QVariantMap& m) {
    // with() takes its map by value, so the sheet passed in is not changed.
    return with(m, QStringLiteral("hivo"), QStringLiteral("Masik"));
}

// Reduces the recorded calls to their first argument, the request code, in call order. The tests
// compare this list to see which requests a load made.
QStringList actions(const test::ProcedureRecorder& p) {
    QStringList l;
    for (const QVariantList& c : p.calls()) l << c.value(0).toString();
    return l;
}

}  // namespace

// 99999 is the highest number that starts with request 4; cascoRequestChoice shows 100000 going to
// request 3. One call is expected here, because the first request already takes the sheet.
void TestHomeCasco::cascoFirstRequest() {
    // Without a source procedure in the session the load makes no request at all.
    munkamenet().MasodlagosForras = QString::fromLatin1(kWebPortalProcedure);
    test::onlineSor(harmadik(), QStringLiteral("l_forg2"), portalSheet(99999));
    test::ProcedureRecorder calls(QString::fromLatin1(kWebPortalProcedure));
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    Recorder r;
    load(QStringLiteral("cw99999"), r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    QCOMPARE(actions(calls), QStringList{QStringLiteral("4")});
    // The procedure receives the bare number, without the "cw" in front.
    QCOMPARE(calls.lastCall().value(1).toString(), QStringLiteral("99999"));
    QCOMPARE(r.modeFilters, QStringList{QStringLiteral("21")});
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Garancia")});
    // With no insurer number the policy number is the plate in upper case plus C: abc1234 gives
    // ABC1234C. The plate field itself holds just the first six characters, ABC123. The own share
    // of 150000 appears in thousands as 150.
    const QHash<QString, QString> fields{{"Ajánlatszám", ""},
                                         {"Kötvényszám", "ABC1234C"},
                                         {"Rendszám", "ABC123"},
                                         {"Alvázszám", "WVW1"},
                                         {"ÉvesDíj", "120000"},
                                         {"BefDíj", "10000"},
                                         {"ÖnrészFt", "150"},
                                         {"Önrész", "10"},
                                         {"FileName", "http://x/1.pdf"},
                                         {"LízingAz", "L-7"},
                                         {"EDCsekk", "CS-9"},
                                         {"Kezdete", "2026.01.10"}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        QCOMPARE(r.fields.value(it.key(), QStringLiteral("(unset)")), it.value());
    QCOMPARE(r.finansz, QStringLiteral("Első Bank"));
    QCOMPARE(r.agent.toInt(), 11);
    // This share is filled on the path of request 4; cascoSecondRequest checks that the path of
    // request 3 leaves it out.
    QCOMPARE(r.fields.value(QStringLiteral("Jut1")), QStringLiteral("40"));
    QCOMPARE(clientCount(), before + 1);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizMod")), 1);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 3);
}

void TestHomeCasco::cascoSecondRequest() {
    // the first request's broker row names another firm: the second one takes the sheet, whose own
    // broker column names this office in capitals
    munkamenet().MasodlagosForras = QString::fromLatin1(kWebPortalProcedure);
    test::onlineSor(
        harmadik(), QStringLiteral("l_forg2"),
        secondOnly(with(with(with(portalSheet(99999), QStringLiteral("alkusznev"), QStringLiteral("KELVO")),
                             QStringLiteral("statusz"), QStringLiteral("ajánlat")),
                        QStringLiteral("cajszam"), QStringLiteral("quorva7788"))));
    test::ProcedureRecorder calls(QString::fromLatin1(kWebPortalProcedure));
    test::ScriptedPrompter prompter;
    prompter.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
    prompter.answer(Answer::Yes);
    Recorder r;
    load(QStringLiteral("cw99999"), r);
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("Ez az ajánlat még nincs felküldött állapotban. Átállítsam?")});
    // Request 4 does not take the sheet, so 3 fetches it. Its status is still "ajánlat", so after
    // the Yes u3 hands it over, and 3 reads it again with the new status.
    QCOMPARE(actions(calls), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("u3"),
                                          QStringLiteral("3")}));
    QCOMPARE(harmadik().scalar(QStringLiteral("SELECT statusz FROM l_forg2 WHERE ID = 99999")).toString(),
             QStringLiteral("átadva"));
    // The word in front is cut from the offer number and stays in the policy number, as in the
    // home offers.
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("7788"));
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("quorva7788"));
    // The sheet does hold L-7 and a link, yet this path sets both fields to empty. The "(unset)"
    // fallback proves that they were written and not merely skipped.
    QCOMPARE(r.fields.value(QStringLiteral("LízingAz"), QStringLiteral("(unset)")), QString());
    QCOMPARE(r.fields.value(QStringLiteral("FileName"), QStringLiteral("(unset)")), QString());
    QCOMPARE(r.fields.value(QStringLiteral("ÖnrészFt")), QStringLiteral("150"));
    QCOMPARE(r.lists.value(QStringLiteral("Finansz")), -1);
    QVERIFY(!r.fields.contains(QStringLiteral("Jut1")));  // no commission shares from the second request
    QCOMPARE(r.parties.size(), 1);

    // answered No: nothing is handed over, the sheet is asked for again and its status ends the load
    harmadik().execute(QStringLiteral("UPDATE l_forg2 SET statusz = 'ajánlat' WHERE ID = 99999"));
    // Both recorders are emptied so that the lists below describe the second load alone.
    calls.clear();
    prompter.clear();
    prompter.answer(Answer::No);
    Recorder n;
    load(QStringLiteral("cw99999"), n);
    // The missing u3 is the difference from the Yes run: the second 3 finds the status unchanged,
    // and the load ends with code 012.
    QCOMPARE(actions(calls), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("3")}));
    QCOMPARE(prompter.texts(),
             (QStringList{QStringLiteral("Ez az ajánlat még nincs felküldött állapotban. Átállítsam?"),
                          QStringLiteral("Nem lehet betölteni az ajánlatot! (hibakód: 012)")}));
    QCOMPARE(harmadik().scalar(QStringLiteral("SELECT statusz FROM l_forg2 WHERE ID = 99999")).toString(),
             QStringLiteral("ajánlat"));

    // on a Brisel installation the cheque comes from the sheet's other column
    munkamenet().CegKulcs = QStringLiteral("brisel");
    // The sheet's broker has to change along with the installation key, or it would belong to
    // another firm. BRISEL against brisel also shows that case does not matter in this comparison.
    harmadik().execute(QStringLiteral("UPDATE l_forg2 SET alkusznev = 'BRISEL', cluhn = 'LUHN-1'"));
    Recorder b;
    b.existing.enqueue(1);
    load(QStringLiteral("cw99999"), b);
    // The value comes from cluhn; ccsekksorszam still holds CS-9, the cheque number the first test
    // expects.
    QCOMPARE(b.fields.value(QStringLiteral("EDCsekk")), QStringLiteral("LUHN-1"));
}

void TestHomeCasco::cascoRequestChoice() {
    // The number decides the first request: up to 99999 it is 4, from 100000 on it is 3. A text
    // that is no number is treated like a small one.
    QCOMPARE(cascoElsoKeres(QStringLiteral("99999"), munkamenet().CegKulcs), QStringLiteral("4"));
    QCOMPARE(cascoElsoKeres(QStringLiteral("100000"), munkamenet().CegKulcs), QStringLiteral("3"));
    QCOMPARE(cascoElsoKeres(QStringLiteral("abc"), munkamenet().CegKulcs), QStringLiteral("4"));
    munkamenet().CegKulcs = QStringLiteral("PELMIRO");
    // At Pelmiro even a small number such as 5 goes straight to request 3.
    QCOMPARE(cascoElsoKeres(QStringLiteral("5"), munkamenet().CegKulcs), QStringLiteral("3"));
    // no source procedure: nothing is asked
    munkamenet().CegKulcs = QStringLiteral("Kelvo");
    test::ProcedureRecorder calls(QString::fromLatin1(kWebPortalProcedure));
    test::ScriptedPrompter prompter;
    Recorder r;
    load(QStringLiteral("cw5"), r);
    QVERIFY(calls.calls().isEmpty());
    QVERIFY(prompter.requests().isEmpty());
    // a large number makes the second request alone; no sheet: its message only
    munkamenet().MasodlagosForras = QString::fromLatin1(kWebPortalProcedure);
    load(QStringLiteral("cw100000"), r);
    // Request 3 has no further request behind it, so a number without a sheet ends after this one
    // call.
    QCOMPARE(actions(calls), QStringList{QStringLiteral("3")});
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nem létező tarifasorszám!")});
}

void TestHomeCasco::cascoRefusals() {
    munkamenet().MasodlagosForras = QString::fromLatin1(kWebPortalProcedure);
    const QVariantMap sheet = portalSheet(20);
    // Sheet 20 still names this office in hivo, so the first request takes it. Insurer number 24
    // is its one change, and the refusal carries no error code.
    test::onlineSor(harmadik(), QStringLiteral("l_forg2"),
                    with(sheet, QStringLiteral("cbiztkod"), QStringLiteral("24")));
    // Sheet 21 is left to the second request, where insurer number 18 has no insurer behind it:
    // code 002.
    test::onlineSor(harmadik(), QStringLiteral("l_forg2"),
                    secondOnly(with(with(portalSheet(21), QStringLiteral("cbiztkod"), QStringLiteral("18")),
                                    QStringLiteral("alkusznev"), QStringLiteral("KELVO"))));
    // Sheet 22 names another firm both in hivo and in its own alkusznev, so neither request
    // accepts it: code 013.
    test::onlineSor(harmadik(), QStringLiteral("l_forg2"),
                    with(with(with(portalSheet(22), QStringLiteral("alkusznev"), QStringLiteral("Masik")),
                              QStringLiteral("statusz"), QStringLiteral("átadva")),
                         QStringLiteral("hivo"), QStringLiteral("Masik")));
    // Sheet 23 belongs to this office, in lower case. Its status is spelled "Ajánlat" with a
    // capital, and unlike "ajánlat" it brings no hand-over question but code 012 at once.
    test::onlineSor(
        harmadik(), QStringLiteral("l_forg2"),
        secondOnly(with(with(portalSheet(23), QStringLiteral("alkusznev"), QStringLiteral("kelvo")),
                        QStringLiteral("statusz"), QStringLiteral("Ajánlat"))));
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    struct Case {
        const char* number;
        QString message;
    };
    const QList<Case> cases{
        {"cw20", QStringLiteral("Nem betölthető adatlap!")},
        {"cw21", QStringLiteral("Nem betölthető adatlap! (hibakód: 002)")},
        {"cw22",
         QStringLiteral("Nem betölthető ajánlat! (hibakód: 013, az ajánlatot más alkusz készítette)")},
        {"cw23", QStringLiteral("Nem lehet betölteni az ajánlatot! (hibakód: 012)")},
        {"cwabc", QStringLiteral("Nem létező tarifasorszám!")},
    };
    for (const Case& k : cases) {
        prompter.clear();
        Recorder r;
        load(QString::fromLatin1(k.number), r);
        // The whole list is compared, not just the last text as in homeRefusals, so a question
        // asked before the refusal would fail the case.
        QCOMPARE(prompter.texts(), QStringList{k.message});
        QVERIFY2(r.insurers.isEmpty(), k.number);
    }
    // Checked once after the loop: none of the five refused loads may leave a client behind.
    QCOMPARE(clientCount(), before);
}

// Supplies main(). The moc file is included below because the Q_OBJECT class is defined in this
// source file, and it must follow the class definition.
QTEST_MAIN(TestHomeCasco)
#include "tst_homecasco.moc"
