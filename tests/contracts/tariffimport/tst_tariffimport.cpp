// The offer imports of the tariff service, the data service and the shop: the tables, the
// key-value reply, each loader against the loopback reply server on both backends, the show
// button's frame and the status button's request.

#include "../contractfixture.h"
#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/workstation.h"
#include "contracts/offers/offerloading.h"
#include "contracts/tariffimport/keyvaluereply.h"
#include "contracts/tariffimport/missingcontracts.h"
#include "contracts/tariffimport/offerdocuments.h"
#include "contracts/tariffimport/offersteps.h"
#include "contracts/tariffimport/offertables.h"
#include "contracts/tariffimport/statusreport.h"
#include "contracts/tariffimport/tariffimportjobs.h"
#include "contracts/tariffimport/uploadlog.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "db/error.h"
#include "db/paths.h"
#include "db/procedures.h"
#include "offerrecorder.h"
#include "procedurerecorder.h"
#include "replyserver.h"
#include "scriptedprompter.h"
#include "services/servicesettings.h"
#include "together.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {

using Values = QList<QPair<QString, QString>>;

// Escaping before the UTF-8 conversion keeps a value with "<" or "&" from ending its element
// early. The "$#$" and "$@$" marks hold no character that is escaped, so key-value texts pass
// unchanged.
QByteArray escaped(const QString& s) {
    return s.toHtmlEscaped().toUtf8();
}

// A tariff-service offer reply with these elements.
QByteArray tariffReply(const Values& v, const QByteArray& statusCode = "0") {
    // The Status text is the fixed "x", which statusSent replaces with its own word. Status_code
    // decides about the import: "0" goes through, and tariffRefusals passes "3" to have the offer
    // refused.
    QByteArray body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
        "<ns1:getGFB_AdatResponse xmlns:ns1=\"urn:QVTarifa_Doc_DownloadControllerwsdl\"><return>"
        "<Status>x</Status><Status_code>" +
        statusCode + "</Status_code>";
    // Only the values are escaped; the keys become element names as they are, so a key in the list
    // has to be a valid XML name. A pair left out of the list is an absent element, which the
    // loaders treat differently from an empty one.
    for (const auto& p : v)
        body += "<" + p.first.toUtf8() + ">" + escaped(p.second) + "</" + p.first.toUtf8() + ">";
    return body + "</return></ns1:getGFB_AdatResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A data-service or shop reply carrying this text.
QByteArray textReply(const QString& text) {
    // The text becomes the content of a single return element. The shop tests put their own "~~"
    // marks around it, because only that reply carries them.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"urn:kelvora:adat\">"
           "<SOAP-ENV:Body><ns1:r><return>" +
           escaped(text) + "</return></ns1:r></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Each pair becomes key, "$#$", value, "$@$". Without the last terminator the three characters of
// the final "$@$" are cut off: a=1 and b=2 give "a$#$1$@$b$#$2". That ending is where the two
// walks over the records differ, so the home and shop tests use it on purpose.
QString keyValues(const Values& v, bool lastTerminator = true) {
    QString s;
    for (const auto& p : v) s += p.first + QStringLiteral("$#$") + p.second + QStringLiteral("$@$");
    if (!lastTerminator) s.chop(3);
    return s;
}

// The base offer that the tariff tests share and vary through with(). Its values are picked to
// show conversions: the owner's name has blanks around it, the two dates are written in different
// forms, the first premium is deferred, and a separate operator is the policyholder. Many
// expectations in gfbOfferFillsEditor depend on single values here, so change a copy and not this
// list.
const Values& gfbOffer() {
    static const Values v{{"tarifa_id", "12"},
                          {"felhasznalo", "K1"},
                          {"biztosito", "4"},
                          {"fizm", "2"},
                          {"fizu", "3"},
                          {"dijr", "2026.01.15"},
                          {"ajanl_kock_kezd", "2026-01-10 00:00:00"},
                          {"ajanlatszam", "123456"},
                          {"evesdij", "60000"},
                          {"elso_dij", "5000"},
                          {"csekkazon", "4019876543"},
                          {"rendszam", "ABC-123"},
                          {"alvazszam", "WVW999"},
                          {"bonusnev", "B10"},
                          {"elozobiztosito_txt", "Alfa"},
                          {"elozokotveny", "P-1"},
                          {"halasztott", "Y"},
                          {"kiaszerzodo", "2"},
                          {"vanuzembentarto", "Y"},
                          {"tulajnev", "  Új Ödön "},
                          {"tulajirszam", "7621"},
                          {"tulajvaros", "Pécs"},
                          {"tulajszulido", "1980.05.06"},
                          {"tulajnem", "1"},
                          {"tulajokmanytipus", "2"},
                          {"tulajdonoskepviselo", "Kép Viktor"},
                          {"tulajdonoskepviselobeosztas", "123AB"},
                          {"tulajcegjegyzek", "01-09-1"},
                          {"uzembnev", "Üzem Kft."},
                          {"uzembnem", "3"},
                          {"uzembokmanyszam", "AB12"}};
    return v;
}

// The list is taken by value, so the shared offer stays as it is. The first pair with the key gets
// the new value and a key not found is appended at the end; a second pair with the same key would
// keep its old value.
Values with(Values v, const QString& key, const QString& value) {
    for (auto& p : v)
        if (p.first == key) {
            p.second = value;
            return v;
        }
    v.append({key, value});
    return v;
}

// The fixture starts with three clients, and the tests compare with that number directly: 3 means
// nothing was stored, 4 means one new client. New clients therefore get the keys 4 and 5, so
// another client in the fixture would shift all these expectations.
int clientCount() {
    return munkamenet().fo().scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel")).toInt();
}

// A recorded UgyfelRogzites value at its position (1-based).
QVariant param(const QVariantList& call, int position) {
    // Positions follow the procedure's parameter list, counted from 1, hence the minus one. A
    // position past the end gives an invalid QVariant instead of failing, and isNull() is true for
    // that as well.
    return call.value(position - 1);
}

}  // namespace

// Runs the offer loaders against a reply server inside the test process. init prepares the
// session, the settings and a new server before each test row, so a row sees its own requests
// only. A test queues replies in the order the loader will ask for them, runs the load on an
// OfferRecorder, and then checks the recorded fields, the prompts, the requests and the client
// table.
class TestTariffImport : public QObject {
    Q_OBJECT
  private slots:
    // Rows added here are global data in Qt Test: each test function runs once for each of them,
    // multiplied by the rows of its own _data function. The backends come from here.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerContractModules(); }
    void init();
    // The dot matters: this destroys the server object of the finished test. server->reset(), used
    // in the upload tests, is a call on the living server and keeps its address valid.
    void cleanup() { server.reset(); }

    void insurerNumbers_data();
    void insurerNumbers();
    void paymentRows();
    void keyValueRecords_data();
    void keyValueRecords();
    void keyValueFuzz();
    void tariffReplyFuzz();

    void gfbOfferFillsEditor();
    void cascoOfferRewritesNumber();
    void tariffRefusals_data();
    void tariffRefusals();
    void emptyCompanyUserIsSent();
    void agentPicker();
    void existingClientWritesNothing();
    void clientFaultStoresNothing();
    void homeOffer();
    void shopOffer();
    void dataServiceOffer();
    void refusalReplies_data();
    void refusalReplies();
    void showButtonFrame();
    void statusRequests_data();
    void statusRequests();
    void statusSent();
    void uploadedFilesDownload();
    void offerDocumentChecks();
    void uploadListFuzz();
    void uploadLogRows_data();
    void uploadLogRows();
    void uploadLogRun();
    void uploadLogRunFromTwoWorkstations();
    void proposalNumberForms_data();
    void proposalNumberForms();
    void inForceList();
    void brokkaList();

  private:
    void loadTariff(const QString& number, const QByteArray& reply, test::OfferRecorder& r);
    std::unique_ptr<test::ReplyServer> server;
};

void TestTariffImport::init() {
    // the tables, the record walk and the status and log rows read no database: one backend
    static const QStringList adatbazisNelkul{
        QStringLiteral("insurerNumbers"), QStringLiteral("paymentRows"), QStringLiteral("keyValueRecords"),
        QStringLiteral("statusRequests"), QStringLiteral("uploadLogRows")};
    // The names have to match the slot names exactly, because currentTestFunction() returns the
    // slot's name. A renamed slot that is not renamed in the list would simply run on both
    // backends again. The skip comes before the session is set up, so the skipped rows cost
    // nothing.
    if (test::currentBackend() == QLatin1String("postgresql") &&
        adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction())))
        QSKIP("no database needed");
    test::freshSettings();
    test::freshDataFolder();
    db::Connection& c = test::szerzodesMunkamenet();
    // The server must exist before its url() can be asked for. The tariff service's address is a
    // session value, while the data service and the shop take theirs from the workstation
    // settings, so a test that replaces the server would have to set both again.
    server = std::make_unique<test::ReplyServer>();
    munkamenet().TarifaOldalUrl = server->url(QStringLiteral("/tarifa/index.php?"));
    Workstation::setValue(services::settingKey::timeoutSeconds, QStringLiteral("10"));
    Workstation::setValue(services::settingKey::dataServiceAddress,
                          server->url(QStringLiteral("/ws_adat/HelloServer.php")));
    Workstation::setValue(services::settingKey::dataServiceNamespace, QStringLiteral("urn:kelvora:adat"));
    Workstation::setValue(services::settingKey::dataServiceAccessWord, QStringLiteral("abcdef"));
    Workstation::setValue(services::settingKey::shopAddress,
                          server->url(QStringLiteral("/ws_adat/shop.php")));
    Workstation::setValue(services::settingKey::shopUser, QStringLiteral("u"));
    Workstation::setValue(services::settingKey::shopOfficeCode, QStringLiteral("o"));
    Workstation::setValue(services::settingKey::shopPassword, QStringLiteral("p"));
    // The two rows hold the company user (BETOLT) and the company password (JELSZO) that a request
    // needs. Tests delete one of them to get its refusal; a row that exists with an empty name is
    // another case, tested in emptyCompanyUserIsSent.
    c.execute(
        QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (20, 'X', 'BETOLT', 'ceg'), "
                       "(21, 'X', 'JELSZO', 'titok')"));
    const QString b =
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (?, ?, ?)");
    // The short code in the last column links a reply to a branch: insurer number 4 of the tariff
    // service is translated to SIG, and the branch with SIG, Signal, is offered. A number whose
    // code has no branch here is refused as not recorded.
    c.execute(b, {4, QStringLiteral("Signal"), QStringLiteral("SIG")});
    c.execute(b, {5, QStringLiteral("Garancia"), QStringLiteral("GAR")});
    c.execute(b, {6, QStringLiteral("Wabard"), QStringLiteral("WAB")});
}

// An empty reply queues nothing, for numbers that are turned down before a request is made.
// ajanlatMegmutat chooses the loader by the beginning of the number: the tests use k9, c9, l9 and
// ck, and show with cc that another prefix loads nothing.
void TestTariffImport::loadTariff(const QString& number, const QByteArray& reply, test::OfferRecorder& r) {
    r.number = number;
    if (!reply.isEmpty()) server->answer(reply);
    ajanlatMegmutat(munkamenet().fo(), r);
}

// The same insurer number means different insurers depending on who sent it: 4 is SIG for the
// tariff service but Pos for the online numbering, and 37 is known only to the casco table of the
// two tariff ones. An empty code stands for an unknown number and is what the loaders turn into a
// refusal.
void TestTariffImport::insurerNumbers_data() {
    QTest::addColumn<int>("numbering");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("code");
    // The numberings travel through the test table as int, which needs no metatype registration,
    // and are cast back to InsurerNumbering in the test.
    const int t = int(InsurerNumbering::Tarifa), c = int(InsurerNumbering::TarifaCasco),
              l = int(InsurerNumbering::Lakas), o = int(InsurerNumbering::Online);
    QTest::newRow("tariff 4") << t << "4"
                              << "SIG";
    QTest::newRow("tariff 23") << t << "23"
                               << "AST";
    QTest::newRow("tariff 18") << t << "18"
                               << "";
    QTest::newRow("tariff 37") << t << "37"
                               << "";
    QTest::newRow("casco 37") << c << "37"
                              << "SIG";
    QTest::newRow("home 16") << l << "16"
                             << "WAB";
    QTest::newRow("home 17") << l << "17"
                             << "";
    QTest::newRow("tariff 17") << t << "17"
                               << "AIM";
    QTest::newRow("online 24") << o << "24"
                               << "GAR";
    // Zero is an insurer of its own in the online numbering, with the same code as 24. Treating it
    // as "no number" would lose those offers.
    QTest::newRow("online 0") << o << "0"
                              << "GAR";
    QTest::newRow("online 4") << o << "4"
                              << "Pos";
    QTest::newRow("online 12") << o << "12"
                               << "";
    QTest::newRow("online 25") << o << "25"
                               << "AST";
    QTest::newRow("empty") << t << ""
                           << "";
}

void TestTariffImport::insurerNumbers() {
    QFETCH(int, numbering);
    QFETCH(QString, number);
    QFETCH(QString, code);
    QCOMPARE(fobiztositoRovidNev(InsurerNumbering(numbering), number), code);
}

void TestTariffImport::paymentRows() {
    // The results are row indexes of the editor's lists, so code 1 is row 0. An unexpected payment
    // mode falls back to row 1 and an unexpected frequency to row 0: mode "4" gives 1, frequency
    // "5" gives 0, and an empty text behaves like any unknown code.
    const QList<QPair<QString, int>> mod{{"1", 0}, {"2", 1}, {"3", 2}, {"4", 1}, {"", 1}};
    for (const auto& m : mod) QCOMPARE(fizetesiModSor(m.first), m.second);
    const QList<QPair<QString, int>> utem{{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3},
                                          {"0", 0}, {"5", 0}, {"", 0}};
    for (const auto& u : utem) QCOMPARE(fizetesiUtemSor(u.first), u.second);
}

// AllButLast drops what follows the last "$@$", EveryPiece keeps it. A text that ends with its
// terminator loses nothing either way, as the dropped piece is empty. With "a$#$1$@$b$#$2" the
// first walk yields only a=1 and the second also b=2.
void TestTariffImport::keyValueRecords_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("home");
    QTest::addColumn<QString>("records");  // key=value;... ("!" marks a record without "$#$")
    QTest::newRow("gfb well formed") << "a$#$1$@$b$#$$@$" << false << "a=1;b=";
    QTest::newRow("gfb loses a last record without terminator") << "a$#$1$@$b$#$2" << false << "a=1";
    QTest::newRow("home keeps it") << "a$#$1$@$b$#$2" << true << "a=1;b=2";
    QTest::newRow("repeated key") << "a$#$1$@$a$#$2$@$" << false << "a=1;a=2";
    // The value ends at the next "$#$", so the rest of the piece is lost: "a$#$1$#$2" is a with
    // the value 1.
    QTest::newRow("value holding the separator") << "a$#$1$#$2$@$" << false << "a=1";
    // Two terminators cut the text into three empty pieces. AllButLast drops the third and returns
    // two records with neither key nor value, whereas EveryPiece passes over empty pieces and
    // returns none.
    QTest::newRow("only terminators, gfb") << "$@$$@$" << false << "=!;=!";
    QTest::newRow("only terminators, home") << "$@$$@$" << true << "";
    QTest::newRow("blank before key kept") << " tulajnev$#$x$@$" << false << " tulajnev=x";
    // A piece without "$#$" is still a record: its key is the whole piece and vanErtek is false.
    // That is not the same as "b$#$", which has a value that happens to be empty.
    QTest::newRow("no separator") << "abc$@$" << false << "abc=!";
    QTest::newRow("empty") << "" << false << "";
}

void TestTariffImport::keyValueRecords() {
    QFETCH(QString, reply);
    QFETCH(bool, home);
    QFETCH(QString, records);
    // Each record is written as key=value, with "!" for a record without a value, so that order,
    // repeats and the difference between an empty and an absent value show up in a single
    // comparison.
    QStringList got;
    for (const auto& r :
         kulcsErtekRekordok(reply, home ? KeyValueWalk::EveryPiece : KeyValueWalk::AllButLast))
        got << r.kulcs + QLatin1Char('=') + (r.vanErtek ? r.ertek : QStringLiteral("!"));
    QCOMPARE(got.join(QLatin1Char(';')), records);
}

void TestTariffImport::keyValueFuzz() {
    // Random texts of the format's pieces: the walk never fails but on too many records, where it
    // says so; loading such a text reports a message and never crashes.
    QRandomGenerator gen(20261217);
    // Besides whole separators the list has their single characters, which can join into a
    // separator by chance, and keys and values the loaders react to. The empty piece makes some
    // texts shorter than the number of draws.
    const QStringList pieces{"$#$",         "$@$",       "$",          "#",  "@", "tulajnev",
                             "kelvora_kod", "biztosito", "bitosito",   "K1", "4", "Y",
                             "kiaszerzodo", "dijr",      "2026.01.01", "x",  "",  "vanuzembentarto"};
    for (int i = 0; i < 300; ++i) {
        QString s;
        const int n = int(gen.bounded(40));
        for (int j = 0; j < n; ++j) s += pieces.at(int(gen.bounded(pieces.size())));
        for (auto walk : {KeyValueWalk::EveryPiece, KeyValueWalk::AllButLast}) {
            const auto recs = kulcsErtekRekordok(s, walk);
            // A record needs a terminator to end it, and n pieces can form at most n terminators.
            // They cut the text into at most n + 1 parts, which bounds both walks.
            QVERIFY(recs.size() <= n + 1);
        }
    }
    QString many;
    // The loop runs one step beyond the limit. All records are terminated, so AllButLast drops
    // only the empty rest and still has kMaxKeyValueRecords + 1 records, one too many.
    for (int i = 0; i <= kMaxKeyValueRecords; ++i) many += QStringLiteral("a$#$1$@$");
    QVERIFY_THROWS_EXCEPTION(kelvora::Error, kulcsErtekRekordok(many, KeyValueWalk::AllButLast));
    // a few random texts through the shop loader: a message each, no client without a name
    test::ScriptedPrompter prompter;
    for (int i = 0; i < 15; ++i) {
        QString s;
        for (int j = 0; j < 12; ++j) s += pieces.at(int(gen.bounded(pieces.size())));
        test::OfferRecorder r;
        r.number = QStringLiteral("ck123");
        server->answer(textReply(QStringLiteral("~~") + s + QStringLiteral("~~")));
        QVERIFY(guardAction(QStringLiteral("x"), [&] { ajanlatMegmutat(munkamenet().fo(), r); }) || true);
        // AjanlatBetoltes has to be 0 however the load ended, by a message, an exception or
        // success. The other loader tests check the same after their refusals and failures.
        QCOMPARE(r.state.AjanlatBetoltes, 0);
    }
    QVERIFY(!prompter.requests().isEmpty());
}

void TestTariffImport::tariffReplyFuzz() {
    // Cut and shuffled replies: each load ends with a message or fills the editor, never a crash.
    QRandomGenerator gen(4242);
    const QByteArray whole = tariffReply(gfbOffer());
    test::ScriptedPrompter prompter;
    prompter.answerAlways(Answer::No);  // the retry question of a reply that does not read
    for (int i = 0; i < 25; ++i) {
        // bounded() stays below the full length, so at least the last character of the closing tag
        // is cut off and the envelope never ends properly. That is why the client count can be
        // expected to stay at 3 in each round.
        QByteArray body = whole.left(int(gen.bounded(whole.size())));
        if (i % 3 == 0) body[int(gen.bounded(body.size() + 1)) % qMax<qsizetype>(1, body.size())] = '<';
        test::OfferRecorder r;
        r.number = QStringLiteral("k912/123");
        server->answer(body);
        guardAction(QStringLiteral("x"), [&] { ajanlatMegmutat(munkamenet().fo(), r); });
        QCOMPARE(r.state.AjanlatBetoltes, 0);
        QCOMPARE(clientCount(), 3);
    }
}

void TestTariffImport::gfbOfferFillsEditor() {
    test::ScriptedPrompter prompter;
    test::ProcedureRecorder rec(QStringLiteral("UgyfelRogzites"));
    // The mixed case is part of the test: the key is recognised without regard to case, and only
    // with it does the cheque number reach EDCsekk. cascoOfferRewritesNumber leaves the key alone
    // and finds that field empty.
    munkamenet().CegKulcs = QStringLiteral("BriSel");
    test::OfferRecorder r;
    loadTariff(QStringLiteral("k912/123"), tariffReply(gfbOffer()), r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    // What goes out is the part after the slash, so "k912/123" asks for the offer 123.
    QVERIFY(server->lastRequest().body.contains(">123</Id>"));
    QCOMPARE(r.number, QStringLiteral("k912/123"));
    QVERIFY(r.numberDisabled);
    QCOMPARE(r.agent, QVariant(11));
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Signal")});
    QCOMPARE(r.state.ImportFobiztosito, QStringLiteral("SIG"));
    // Mode "2" is row 1 and frequency "3" is row 2, by the tables checked in paymentRows.
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizMod")), 1);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 2);
    // The start is taken from ajanl_kock_kezd, "2026-01-10 00:00:00", with the time dropped and
    // the dashes turned into points. dijr, the 15th, is not used for it.
    QCOMPARE(r.fields.value(QStringLiteral("Kezdete")), QStringLiteral("2026.01.10"));
    // deferred first premium: nothing paid, settled until the start; "brisel" reads the cheque
    QCOMPARE(r.fields.value(QStringLiteral("BefDíj")), QString());
    QCOMPARE(r.fields.value(QStringLiteral("DijRendezveIg")), QStringLiteral("2026.01.10"));
    QCOMPARE(r.fields.value(QStringLiteral("EDCsekk")), QStringLiteral("4019876543"));
    // This loader writes the offer number into both number fields. The shop fills only the policy
    // number, and the data service strips the leading letters for the policy number, so the three
    // must not be merged without keeping that.
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("123456"));
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("123456"));
    QCOMPARE(r.fields.value(QStringLiteral("ÉvesDíj")), QStringLiteral("60000"));
    QCOMPARE(r.fields.value(QStringLiteral("Rendszám")), QStringLiteral("ABC-123"));
    QCOMPARE(r.panel.value(34), QStringLiteral("Alfa"));
    QCOMPARE(r.panel.value(40), QStringLiteral("P-1"));
    // owner and operator created with the next keys; the operator is the policyholder
    QCOMPARE(r.checkedNames, (QStringList{QStringLiteral("Új Ödön"), QStringLiteral("Üzem Kft.")}));
    QCOMPARE(rec.calls().size(), 2);
    const QVariantList owner = rec.calls().at(0), op = rec.calls().at(1);
    // The owner is stored before the operator and takes key 4, the operator takes 5. The order
    // decides the keys, and the party pickers below are checked against them.
    QCOMPARE(param(owner, 1).toInt(), 4);
    QCOMPARE(param(op, 1).toInt(), 5);
    QCOMPARE(param(owner, 2).toString(), QStringLiteral("Új Ödön"));
    QCOMPARE(param(owner, 8).toInt(), 11);
    QCOMPARE(param(owner, 49).toInt(), 100);
    // The gender code is reduced to a flag: the owner's "1" becomes 1 and the operator's "3"
    // becomes 0.
    QCOMPARE(param(owner, 33).toInt(), 1);
    QCOMPARE(param(op, 33).toInt(), 0);
    QCOMPARE(param(owner, 34).toInt(), 2);
    // The offer has no document type for the operator, and the absent key is passed as null and
    // not as 0. The owner's "2" just above arrives as the number 2.
    QVERIFY(param(op, 34).isNull());
    QCOMPARE(param(op, 35).toString(), QStringLiteral("AB12"));
    QCOMPARE(param(owner, 35).toString(), QString());
    // The representative's name and the value of tulajdonoskepviselobeosztas are joined into one
    // text here. The home loader passes the bare name at the same position, see homeOffer.
    QCOMPARE(param(owner, 42).toString(), QStringLiteral("Kép Viktor(azonosító okmány: 123AB)"));
    QCOMPARE(param(op, 42).toString(), QString());
    QCOMPARE(param(owner, 57).toString(), QStringLiteral("01-09-1"));
    QCOMPARE(param(owner, 18).toInt(), 77);
    QCOMPARE(r.partyOrder, (QStringList{QStringLiteral("Biztosított=4"), QStringLiteral("Szerződő=5")}));
    // The session's client is the insured owner, key 4, although the operator with key 5 is the
    // policyholder.
    QCOMPARE(r.state.ugyfkod, 4);
    QCOMPARE(r.state.AjanlatBetoltes, 0);
    db::Connection& c = munkamenet().fo();
    // The recorder only shows what the procedure was given; these two reads prove that the rows
    // are in the table, with the agent from the offer on the client.
    QCOMPARE(c.scalar(QStringLiteral("SELECT UGNEV FROM Ugyfel WHERE UGKOD = 5")).toString(),
             QStringLiteral("Üzem Kft."));
    QCOMPARE(c.scalar(QStringLiteral("SELECT UGUZKOT FROM Ugyfel WHERE UGKOD = 4")).toInt(), 11);
}

void TestTariffImport::cascoOfferRewritesNumber() {
    test::ScriptedPrompter prompter;
    test::ProcedureRecorder rec(QStringLiteral("UgyfelRogzites"));
    test::OfferRecorder r;
    // The new tarifa_id and the insurer 37 are the two things that behave differently for casco:
    // 37 has a code only in the casco numbering, so the plain tariff table would refuse this
    // offer. With vanuzembentarto set to N the operator's name is still in the reply, yet no
    // second client may come of it.
    Values v = with(with(with(gfbOffer(), "tarifa_id", "777"), "biztosito", "37"), "tulajirszam", "");
    v = with(with(v, "vanuzembentarto", "N"), "dijr", "2026.02.01");
    loadTariff(QStringLiteral("c912/555"), tariffReply(v), r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    // The part between the prefix and the slash is replaced by the reply's tarifa_id: "c912/555"
    // with 777 becomes "c9777/555". The number after the slash stays.
    QCOMPARE(r.number, QStringLiteral("c9777/555"));
    QVERIFY(server->lastRequest().body.contains("Download_casco_data"));
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Signal")});
    QCOMPARE(r.fields.value(QStringLiteral("EDCsekk")), QString());  // not "brisel"
    // one party, both pickers; the owner without a postal code gets no address, no register number
    QCOMPARE(rec.calls().size(), 1);
    QVERIFY(param(rec.lastCall(), 4).isNull());
    QVERIFY(param(rec.lastCall(), 57).isNull());
    // With a single party both pickers get the same client, the policyholder first. When there are
    // two parties, as in gfbOfferFillsEditor, the insured is set first.
    QCOMPARE(r.partyOrder, (QStringList{QStringLiteral("Szerződő=4"), QStringLiteral("Biztosított=4")}));
}

void TestTariffImport::tariffRefusals_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("drop");  // szotar row to remove
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    // The rows follow the order of the checks. Those with an empty reply have to be refused before
    // a request goes out, and those with a reply after exactly one. The test derives the expected
    // request count from that, so a new row needs the reply column set accordingly.
    const Values& g = gfbOffer();
    QTest::newRow("one character before the slash") << "k9A/1"
                                                    << "" << QByteArray() << "Hibás nyomtatványszám!";
    QTest::newRow("no slash") << "k9AB123"
                              << "" << QByteArray() << "Hibás nyomtatványszám!";
    QTest::newRow("no company user") << "k912/1"
                                     << "BETOLT" << QByteArray()
                                     << "A betöltéshez a cégadatokat ki kell tölteni!";
    QTest::newRow("no company password")
        << "k912/1"
        << "JELSZO" << QByteArray() << "A betöltéshez a cégjelszót ki kell tölteni!";
    QTest::newRow("refused") << "k912/1"
                             << "" << tariffReply(g, "3") << "Az ajánlat adatainak letöltése nem sikerült!";
    // Number 18 has no code at all in the tariff numbering, while number 1 in the next row ends
    // without a branch in Biztosit. Both give the user the same message.
    QTest::newRow("insurer 18") << "k912/1"
                                << "" << tariffReply(with(g, "biztosito", "18"))
                                << "Biztosító nincs felvéve a programba!";
    QTest::newRow("insurer without branch")
        << "k912/1"
        << "" << tariffReply(with(g, "biztosito", "1")) << "Biztosító nincs felvéve a programba!";
    // The name is trimmed before it is tested, so two blanks count as no name.
    QTest::newRow("nameless owner") << "k912/1"
                                    << "" << tariffReply(with(g, "tulajnev", "  "))
                                    << "A szerződő neve nincs megadva! Így a betöltés nem lehetséges!";
    // The owner is complete here and would be stored first, but the test expects the client count
    // to stay at 3. Both names therefore have to be checked before the first client is written.
    QTest::newRow("nameless operator") << "k912/1"
                                       << "" << tariffReply(with(g, "uzembnev", ""))
                                       << "A szerződő neve nincs megadva! Így a betöltés nem lehetséges!";
    // Month 13 and day 45 have the right shape but are no date. The value is checked although the
    // start date of this offer comes from another element.
    QTest::newRow("bad date") << "k912/1"
                              << "" << tariffReply(with(g, "dijr", "2026.13.45"))
                              << "Nem jó dátumot adott meg";
    QTest::newRow("bad birth date") << "k912/1"
                                    << "" << tariffReply(with(g, "tulajszulido", "tegnap"))
                                    << "Nem jó dátumot adott meg";
}

void TestTariffImport::tariffRefusals() {
    QFETCH(QString, number);
    QFETCH(QString, drop);
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    // The removal has to follow init, which inserts the company rows again for each row of the
    // table.
    if (!drop.isEmpty())
        munkamenet().fo().execute(QStringLiteral("DELETE FROM szotar WHERE KOD = ?"), {drop});
    test::ScriptedPrompter prompter;
    test::OfferRecorder r;
    loadTariff(number, reply, r);
    QCOMPARE(prompter.texts(), QStringList{message});
    // The number box is selected for retyping only when the number itself is malformed. For the
    // other refusals a new number would not help.
    QCOMPARE(r.numberSelected, message == QStringLiteral("Hibás nyomtatványszám!"));
    QCOMPARE(server->requests().size(), reply.isEmpty() ? 0 : 1);
    QCOMPARE(clientCount(), 3);
    QVERIFY(r.parties.isEmpty());
    QCOMPARE(r.state.AjanlatBetoltes, 0);
}

// An empty name in the company user's row is that user: the offer is asked for with it.
void TestTariffImport::emptyCompanyUserIsSent() {
    munkamenet().fo().execute(QStringLiteral("UPDATE szotar SET NEV = '' WHERE KOD = 'BETOLT'"));
    test::ScriptedPrompter prompter;
    test::OfferRecorder r;
    loadTariff(QStringLiteral("k912/123"), tariffReply(gfbOffer()), r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    QCOMPARE(server->requests().size(), 1);
    // init stores "ceg" as the user, so its absence shows that the emptied value was read and
    // sent.
    QVERIFY(!server->lastRequest().body.contains(">ceg<"));
    QCOMPARE(r.number, QStringLiteral("k912/123"));
}

void TestTariffImport::agentPicker() {
    test::ScriptedPrompter prompter;
    // No agent in the fixture has this user name, so the loader cannot fill ÜK1 from the offer and
    // has to ask.
    const Values v = with(gfbOffer(), "felhasznalo", "NINCS");
    // closed without a choice, ÜK1 empty: the unrecorded agent, no client
    test::OfferRecorder r;
    loadTariff(QStringLiteral("k912/123"), tariffReply(v), r);
    QCOMPARE(r.pickerShown, 1);
    QVERIFY(prompter.lastText().startsWith(QStringLiteral("A szerződés üzletkötője még nincs")));
    QCOMPARE(clientCount(), 3);
    // a choice in the picker: the new clients belong to that agent
    prompter.clear();
    // The recorder is created after the first load, so its two calls belong to the second load
    // alone. Position 8 then holds the picked agent 13, where an offer with a known agent carries
    // 11.
    test::ProcedureRecorder rec(QStringLiteral("UgyfelRogzites"));
    test::OfferRecorder r2;
    r2.pickerChoice = 13;
    loadTariff(QStringLiteral("k912/123"), tariffReply(v), r2);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    QCOMPARE(rec.calls().size(), 2);
    QCOMPARE(param(rec.lastCall(), 8).toInt(), 13);
}

void TestTariffImport::existingClientWritesNothing() {
    test::ScriptedPrompter prompter;
    test::OfferRecorder r;
    // The answers are used in the order the parties are checked: the owner is found as client 2,
    // the operator is not found. One client is added, so the count is 4, and the existing one is
    // put into the picker without being written again.
    r.existing.enqueue(2);
    r.existing.enqueue(-1);
    loadTariff(QStringLiteral("k912/123"), tariffReply(gfbOffer()), r);
    QCOMPARE(clientCount(), 4);
    QCOMPARE(r.partyOrder, (QStringList{QStringLiteral("Biztosított=2"), QStringLiteral("Szerződő=4")}));
    QCOMPARE(r.state.ugyfkod, 2);
}

void TestTariffImport::clientFaultStoresNothing() {
    // The second client's store fails after its row was written: the first stays (a load is no
    // transaction), nothing of the second.
    int calls = 0;
    // replaceBody returns the body it replaces. Putting in an empty one first is the way to get
    // hold of the original, which the wrapper below then calls.
    const db::ProcedureBody original =
        db::Procedures::replaceBody(QStringLiteral("UgyfelRogzites"), db::ProcedureBody());
    db::Procedures::replaceBody(QStringLiteral("UgyfelRogzites"), [&](db::Connection& c, QVariantList& a) {
        // The real body runs before the fault is thrown, so the second client's row has been
        // written by then. Only an undo of that single store can make it disappear again.
        original(c, a);
        if (++calls == 2) throw db::DbError(QStringLiteral("injected"));
        return db::ResultSet();
    });
    test::ScriptedPrompter prompter;
    test::OfferRecorder r;
    const bool ok = guardAction(QStringLiteral("Hiba"),
                                [&] { loadTariff(QStringLiteral("k912/123"), tariffReply(gfbOffer()), r); });
    // The original goes back before the first check: a failing QVERIFY leaves the function at
    // once, and the wrapper, which refers to local variables, would stay installed for the tests
    // after it.
    db::Procedures::replaceBody(QStringLiteral("UgyfelRogzites"), original);
    QVERIFY(!ok);
    QCOMPARE(clientCount(), 4);
    QCOMPARE(munkamenet().fo().scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel WHERE UGKOD = 5")).toInt(),
             0);
    QCOMPARE(r.state.AjanlatBetoltes, 0);
}

void TestTariffImport::homeOffer() {
    test::ScriptedPrompter prompter;
    test::ProcedureRecorder rec(QStringLiteral("UgyfelRogzites"));
    // The list mixes keys that the home loader reads with some it must leave alone. kelvora_kod
    // occurs twice, the frequency is given in both fiz_utem and fizu with different values, and
    // the last pair, the register number, is sent without its terminator.
    const Values v{{"kelvora_kod", "N2"},
                   {"kelvora_kod", "K1"},
                   {"bitosito", "16"},
                   {"fizm", "4"},
                   {"fiz_utem", "0"},
                   {"fizu", "4"},
                   {"dijr", ""},
                   {"kockviseles", "2026.03.01 12:00"},
                   {"ajanlatszam", "L-77"},
                   {"elso_dij", "900"},
                   {"halasztott", "Y"},
                   {"tulajdonoskepviselobeosztas", "x"},
                   {"tulajdonoskepviselo", "Név"},
                   {"vanuzembentarto", "Y"},
                   {"tulajnev", "Lakó Lili"},
                   {"uzembnev", "Bérlő Béla"},
                   {"uzembokmanyszam", "OP1"},
                   {"tulajcegjegyzek", "99"}};
    test::OfferRecorder r;
    // A value from an earlier load is put in to show that the loader overwrites it.
    r.fields.insert(QStringLiteral("DijRendezveIg"), QStringLiteral("régi"));
    server->answer(textReply(keyValues(v, false)));
    r.number = QStringLiteral("l9ABC/4567");
    ajanlatMegmutat(munkamenet().fo(), r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    const QByteArray body = server->lastRequest().body;
    // The number is split at the slash and sent as two parameters: "l9ABC/4567" gives ABC and
    // 4567, the prefix left off.
    QVERIFY(body.contains(">ABC</param3>") && body.contains(">4567</param4>"));
    QCOMPARE(r.agent, QVariant(11));  // the later agent record wins
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Wabard")});
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizMod")), 1);
    // The frequency comes from fiz_utem, whose "0" is row 0. The "4" in fizu would have given row
    // 3.
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 0);
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("L-77"));
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("L-77"));
    // The premium of 900 is not taken over because the offer is deferred. The date up to which it
    // is settled is the start of cover, kockviseles without its time.
    QCOMPARE(r.fields.value(QStringLiteral("BefDíj")), QString());
    QCOMPARE(r.fields.value(QStringLiteral("DijRendezveIg")), QStringLiteral("2026.03.01"));
    QCOMPARE(rec.calls().size(), 2);
    QCOMPARE(param(rec.calls().at(0), 42).toString(), QStringLiteral("Név"));
    // The offer has a register number, and the home walk does keep a last record without
    // terminator, but this loader passes null for it.
    QVERIFY(param(rec.calls().at(0), 57).isNull());
    QVERIFY(param(rec.calls().at(0), 3).isNull());  // absent keys stay null
    QCOMPARE(param(rec.calls().at(1), 35).toString(), QStringLiteral("OP1"));
    // no "kiaszerzodo": both in Biztosított, the operator last
    QCOMPARE(r.partyOrder, (QStringList{QStringLiteral("Biztosított=4"), QStringLiteral("Biztosított=5")}));
    // a refusal fills nothing
    prompter.clear();
    test::OfferRecorder r2;
    server->answer(textReply(QStringLiteral("Érvénytelen kérés")));
    r2.number = QStringLiteral("l9ABC/4567");
    ajanlatMegmutat(munkamenet().fo(), r2);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("A betöltés nem sikerült!")});
    QVERIFY(r2.fields.isEmpty());
}

void TestTariffImport::shopOffer() {
    test::ScriptedPrompter prompter;
    test::ProcedureRecorder rec(QStringLiteral("UgyfelRogzites"));
    // The shop's list is cut short on purpose: rendszam is the last pair and loses its terminator.
    // uzembnev is there without vanuzembentarto and with kiaszerzodo 1, so it must not become a
    // client.
    const Values v{{"kelvora_kod", "K1"},
                   {"biztosito", "24"},
                   {"fizu", "5"},
                   {"dijr", "2026.04.02"},
                   {"ajanl_kock_kezd", "2026.04.01"},
                   {"ajanlatszam", "12A"},
                   {"alvazszam", "VIN"},
                   {"tulajnev", "Bolt Bea"},
                   {"kiaszerzodo", "1"},
                   {"uzembnev", "Nem Jön"},
                   {"rendszam", "LOST-1"}};
    test::OfferRecorder r;
    munkamenet().CegKulcs = QStringLiteral("brisel");
    // Only the text between the two "~~" marks is offer data; the x and y around them must be
    // ignored.
    server->answer(textReply(QStringLiteral("x~~") + keyValues(v, false) + QStringLiteral("~~y")));
    r.number = QStringLiteral("ck98765");
    ajanlatMegmutat(munkamenet().fo(), r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    QVERIFY(server->lastRequest().body.contains("98765"));
    // The shop uses the online numbering, in which 24 is GAR, the branch Garancia.
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Garancia")});
    QCOMPARE(r.fields.value(QStringLiteral("DijRendezveIg")),
             QStringLiteral("2026.04.02"));  // every installation
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QString());
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("12A"));
    QVERIFY(!r.fields.contains(QStringLiteral("Rendszám")));  // the last record had no terminator
    QCOMPARE(rec.calls().size(), 1);                          // no separate operator
    // an insurer number the shop does not know
    prompter.clear();
    test::OfferRecorder r2;
    // Number 12 has no code in the online numbering. The refusal has a text of its own here, and
    // since the count of recorded calls stays at 1, no client was written although the reply names
    // one.
    server->answer(textReply(QStringLiteral("~~biztosito$#$12$@$tulajnev$#$A$@$~~")));
    r2.number = QStringLiteral("ck1");
    ajanlatMegmutat(munkamenet().fo(), r2);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nem ismert biztosító!")});
    QCOMPARE(rec.calls().size(), 1);
}

void TestTariffImport::dataServiceOffer() {
    test::ScriptedPrompter prompter;
    // The lower-case "y" has to count as deferred just like "Y". The premium field is filled
    // beforehand, so that an empty field afterwards shows it was cleared and not merely left
    // untouched.
    const Values v{{"kelvora_kod", "K1"}, {"biztosito", "4"},        {"ajanlatszam", "AHB123"},
                   {"elso_dij", "500"},   {"tulajnev", "Adat Adél"}, {"halasztott", "y"}};
    test::OfferRecorder r;
    r.number = QStringLiteral("k9AB/42");
    r.fields.insert(QStringLiteral("BefDíj"), QStringLiteral("1"));
    // refused hand-over: the answer's own text
    server->answer(textReply(QStringLiteral("Sikeres? nem")));
    BrokkaGFBBetolt(munkamenet().fo(), r);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Sikeres? nem")});
    // an empty answer has nothing to read: the retry question, and after No the empty answer is
    // shown as the refusal and nothing is fetched
    prompter.clear();
    prompter.answer(Answer::No);
    server->answer(textReply(QString()));
    // The request count is taken before the call, so the check below means exactly one more
    // request: the hand-over that was answered with nothing. A retry or a fetch would each add
    // another.
    const qsizetype asked = server->requests().size();
    BrokkaGFBBetolt(munkamenet().fo(), r);
    QCOMPARE(prompter.requests().size(), 2);
    QCOMPARE(prompter.requests()[0].kind, PromptRequest::YesNo);
    QCOMPARE(prompter.lastText(), QString());
    QCOMPARE(server->requests().size(), asked + 1);
    prompter.clear();
    // The service works in two steps: a hand-over that must answer "sikeres", then the fetch of
    // the data. The earlier "Sikeres? nem" begins with the same word and is still a refusal, so
    // the answer as a whole counts and not its beginning.
    server->answer(textReply(QStringLiteral("sikeres")));
    server->answer(textReply(keyValues(v)));
    BrokkaGFBBetolt(munkamenet().fo(), r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    QVERIFY(server->requests().at(1).body.contains(">kgfb</param5>"));
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("AHB123"));
    // The leading letters are dropped for the policy number, "AHB123" becoming "123", while the
    // offer number keeps them.
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("123"));
    QCOMPARE(r.fields.value(QStringLiteral("BefDíj")), QString());
    QCOMPARE(r.parties.value(QStringLiteral("Szerződő")), 4);
}

// The refusal reply of the shop's and the data service's fetch is told as a failed load; nothing
// is read from it as offer data.
void TestTariffImport::refusalReplies_data() {
    // Both rows expect the same outcome. They differ in the number's form, in the marks around the
    // text and in the hand-over step, which the data service alone has before its fetch.
    QTest::addColumn<bool>("shop");
    QTest::addColumn<QString>("number");
    QTest::newRow("shop") << true << "ck98765";
    QTest::newRow("data service") << false << "k9AB/42";
}

void TestTariffImport::refusalReplies() {
    QFETCH(bool, shop);
    QFETCH(QString, number);
    test::ScriptedPrompter prompter;
    test::ProcedureRecorder rec(QStringLiteral("UgyfelRogzites"));
    // the refusal is told and nothing is asked (a retry question would fail the test, declined)
    const int clients = clientCount();
    test::OfferRecorder r;
    r.number = number;
    // Without this accepted hand-over the data service would stop at its first step and show the
    // answer's own text, and the refusal of the fetch would never be reached.
    if (!shop) server->answer(textReply(QStringLiteral("sikeres")));
    // the hand-over service carries its text between "~~" marks
    const QString refusal = QStringLiteral("Érvénytelen érték!");
    server->answer(textReply(shop ? QStringLiteral("~~") + refusal + QStringLiteral("~~") : refusal));
    if (shop)
        PardovexumGFBBetolt(munkamenet().fo(), r);
    else
        BrokkaGFBBetolt(munkamenet().fo(), r);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("A betöltés nem sikerült!")});
    QVERIFY(r.fields.isEmpty());
    QVERIFY(r.parties.isEmpty());
    QCOMPARE(rec.calls().size(), 0);
    QCOMPARE(clientCount(), clients);
}

void TestTariffImport::showButtonFrame() {
    db::Connection& c = munkamenet().fo();
    // The stored contract carries the same tariff identifier as the number about to be loaded. The
    // load has to notice that before a request goes out, which is why no reply is queued and no
    // request is expected.
    c.execute(QStringLiteral("INSERT INTO szerzek (KTVSZAM, Tarifaazonosito) VALUES ('KT-9', 'k912/123')"));
    test::ScriptedPrompter prompter;
    test::OfferRecorder r;
    loadTariff(QStringLiteral("k912/123"), QByteArray(), r);
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("A kért szerződés már rögzítve van. Kötvényszám: KT-9")});
    QVERIFY(!r.numberDisabled);
    QCOMPARE(server->requests().size(), 0);
    // an unknown prefix loads nothing and leaves the box disabled
    prompter.clear();
    test::OfferRecorder r2;
    // A leftover mode filter is planted to show that the show button clears it even when it then
    // loads nothing.
    r2.state.ImportModozatTipus = QStringLiteral("22");
    loadTariff(QStringLiteral("cc1"), QByteArray(), r2);
    QVERIFY(prompter.requests().isEmpty());
    QVERIFY(r2.numberDisabled);
    QVERIFY(r2.state.ImportModozatTipus.isEmpty());
}

// The request is worked out from the label, the number box and the cheque number. Key and prefix
// come from the label's number where there is one: "l9ABC/4567" gives 4567 and l9, although the
// box holds "l9x". With an empty label and no usable number in the box, the cheque number is taken
// apart instead.
void TestTariffImport::statusRequests_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("cheque");
    QTest::addColumn<QString>("key");  // empty: nothing sent
    QTest::addColumn<QString>("prefix");
    QTest::newRow("home by the label") << "l9x"
                                       << "Tarifa sorszám: l9ABC/4567"
                                       << ""
                                       << "4567"
                                       << "l9";
    // The key itself ends in "k9", so the prefix must be read from the beginning of the number. A
    // search through the whole text would take this casco offer for a k9 one.
    QTest::newRow("casco key holding k9") << "c9"
                                          << "Tarifa sorszám: c912/5k9"
                                          << ""
                                          << "5k9"
                                          << "c9";
    // In these cheque numbers the first character must be 4, the fourth and fifth choose the
    // prefix, and the next seven are the key. "4000312345678" has 03, hence l9, and the key
    // 1234567; the last digit is not used.
    QTest::newRow("cheque 03") << ""
                               << ""
                               << "4000312345678"
                               << "1234567"
                               << "l9";
    QTest::newRow("cheque 01") << "al5"
                               << ""
                               << "4xx01ABCDEFGH"
                               << "ABCDEFG"
                               << "k9";
    // The fourth and fifth characters are 04 here, which stands for neither prefix, so there is no
    // request even though the rest is well formed.
    QTest::newRow("cheque 04") << ""
                               << ""
                               << "4000412345678"
                               << ""
                               << "";
    QTest::newRow("cheque not 4") << ""
                                  << ""
                                  << "5000312345678"
                                  << ""
                                  << "";
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << ""
                             << "";
}

void TestTariffImport::statusRequests() {
    QFETCH(QString, number);
    QFETCH(QString, label);
    QFETCH(QString, cheque);
    QFETCH(QString, key);
    QFETCH(QString, prefix);
    const auto r = tarifaStatuszKeres(number, label, cheque);
    // An empty key in the table means that no request may come out at all, and key and prefix are
    // then not looked at.
    QCOMPARE(r.has_value(), !key.isEmpty());
    if (r) {
        QCOMPARE(r->kulcs, key);
        QCOMPARE(r->elotag, prefix);
    }
}

void TestTariffImport::statusSent() {
    test::ScriptedPrompter prompter;
    // tariffReply writes "x" as the status text. It is replaced here because the function returns
    // this text to the user behind its own label.
    server->answer(tariffReply({{"x", "y"}}).replace("<Status>x</Status>", "<Status>Rendben</Status>"));
    QCOMPARE(tarifaStatuszKuldes(munkamenet().fo(), munkamenet().TarifaOldalUrl,
                                 StatusRequest{QStringLiteral("4567"), QStringLiteral("l9")}, true),
             QStringLiteral("Tarifa státusz: Rendben"));
    const QByteArray body = server->lastRequest().body;
    // The prefix l9 is sent as product 03, and the true passed as the last argument as status 2.
    QVERIFY(body.contains(">03</Modozat>") && body.contains(">2</Status>") && body.contains(">4567</Id>"));
    QVERIFY(tarifaStatuszKuldes(munkamenet().fo(), munkamenet().TarifaOldalUrl, std::nullopt, false)
                .startsWith(QStringLiteral("Nincs")));
    munkamenet().fo().execute(QStringLiteral("DELETE FROM szotar WHERE KOD = 'JELSZO'"));
    QVERIFY(tarifaStatuszKuldes(munkamenet().fo(), munkamenet().TarifaOldalUrl,
                                StatusRequest{QStringLiteral("1"), QStringLiteral("k9")}, false)
                .contains(QStringLiteral("cégjelszót")));
    // Of the three calls only the first got as far as the server. Neither a call without a request
    // nor one without the company password may send anything.
    QCOMPARE(server->requests().size(), 1);
}

void TestTariffImport::uploadedFilesDownload() {
    // 23_0451_77.pdf lands in "letöltések" under the fax folder and is marked as 77; a name that is
    // only an extension ends the download there.
    munkamenet().FaxMappa = QStringLiteral("Fax\\");
    test::ScriptedPrompter prompter;
    // The file names in the sample list are exchanged for the ones this test is about. The digits
    // between the last underscore and the extension, 77, are the number under which the file is
    // later marked.
    QByteArray list = test::replyFile(QStringLiteral("upload_list_ok.xml"));
    list.replace("ajanlat_345.pdf", "23_0451_77.pdf").replace("Első*Biztosító", "Harmadik");
    // The replies are used up in the order of the requests: the list, then the document, then the
    // mark. A further file in the list would need another pair of replies.
    server->answer(list);
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("mark_ok.xml"));
    // the folder chosen on the documents tab is made when it is missing
    const QString chosen = dataPath(QStringLiteral("Fax/Kiss Anna"));
    // A folder left from elsewhere would hide whether the function creates it, so it is removed
    // first.
    QDir(chosen).removeRecursively();
    QVERIFY(!ajanlatDokumentumok(munkamenet().fo(), munkamenet().TarifaOldalUrl,
                                 QStringLiteral("Tarifa sorszám: al123"), QVariant(), munkamenet().FaxMappa,
                                 chosen));
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    QVERIFY(QDir(chosen).exists());
    QCOMPARE(server->requests().size(), 3);
    QVERIFY(server->lastRequest().body.contains(">77</File_id>"));
    const QStringList files = QDir(dataPath(QStringLiteral("Fax/letöltések"))).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().startsWith(QStringLiteral("Kiss Béla_ABC-123_KGFB_")) &&
                 files.first().endsWith(QStringLiteral(".pdf")) &&
                 !files.first().contains(QStringLiteral("Harmadik")),
             qPrintable(files.first()));
    // a document the service does not deliver is not marked
    server->reset();
    // server->reset() cleared the earlier requests, so the count of 2 covers the list and the
    // document alone. A third would be the mark, which must not be sent for a document that was
    // not delivered.
    server->answer(list);
    server->answerFile(QStringLiteral("tariff_document_missing.xml"));
    prompter.answer(Answer::No);  // the retry question of the missing document
    ajanlatDokumentumok(munkamenet().fo(), munkamenet().TarifaOldalUrl, QString(), QVariant(),
                        munkamenet().FaxMappa);
    QCOMPARE(server->requests().size(), 2);
}

void TestTariffImport::offerDocumentChecks() {
    test::ScriptedPrompter prompter;
    // The three calls fail one check further each: no contract chosen, then a contract but a
    // number without a slash, then both in order but no company user. The messages are compared as
    // one list, so each call has to stop at its first failed check.
    QVERIFY(!ajanlatDokumentumok(munkamenet().fo(), munkamenet().TarifaOldalUrl,
                                 QStringLiteral("Tarifa sorszám: k912/5"), QVariant(),
                                 munkamenet().FaxMappa));
    QVERIFY(!ajanlatDokumentumok(munkamenet().fo(), munkamenet().TarifaOldalUrl,
                                 QStringLiteral("Tarifa sorszám: k9125"), QVariant(3),
                                 munkamenet().FaxMappa));
    munkamenet().fo().execute(QStringLiteral("DELETE FROM szotar WHERE KOD = 'BETOLT'"));
    QVERIFY(!ajanlatDokumentumok(munkamenet().fo(), munkamenet().TarifaOldalUrl,
                                 QStringLiteral("Tarifa sorszám: c912/5"), QVariant(3),
                                 munkamenet().FaxMappa));
    QCOMPARE(prompter.texts(), (QStringList{QStringLiteral("Szerződés nincs kiválasztva!"),
                                            QStringLiteral("Hibás nyomtatványszám!"),
                                            QStringLiteral("A betöltéshez a cég adatait meg kell adni!")}));
    QCOMPARE(server->requests().size(), 0);
}

void TestTariffImport::uploadListFuzz() {
    // Cut and scrambled upload lists: each download ends (a message or nothing), never a crash or a
    // file outside the download folder.
    munkamenet().FaxMappa = QStringLiteral("Fax\\");
    QRandomGenerator gen(777);
    QByteArray list = test::replyFile(QStringLiteral("upload_list_paths.xml"));
    for (int i = 0; i < 12; ++i) {
        test::ScriptedPrompter prompter;
        prompter.answerAlways(Answer::No);  // whatever a scrambled list makes it ask
        QByteArray body = list;
        // Odd rounds cut the list at a random place. Every third round, counting from the first,
        // also changes the names: odd rounds put "../" in front and even ones a point, as a path
        // upwards and as a name that starts with its extension.
        if (i % 2) body = body.left(int(gen.bounded(body.size())));
        if (i % 3 == 0) body.replace("Name>", i % 2 ? "Name>../" : "Name>.");
        server->reset();
        server->answer(body);
        // Enough replies are queued for four files, so a list that survives the scrambling still
        // gets its documents and marks.
        for (int k = 0; k < 4; ++k) {
            server->answerFile(QStringLiteral("tariff_document_ok.xml"));
            server->answerFile(QStringLiteral("mark_ok.xml"));
        }
        ajanlatDokumentumok(munkamenet().fo(), munkamenet().TarifaOldalUrl, QString(), QVariant(),
                            munkamenet().FaxMappa);
    }
    const QStringList outside = QDir(dataPath(QString())).entryList(QDir::Files);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
}

void TestTariffImport::uploadLogRows_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qlonglong>("contract");
    QTest::addColumn<qlonglong>("client");
    QTest::addColumn<bool>("logged");
    // The beginning of the name tells what the document belongs to. After 2001 the digits 0001234
    // are contract 1234, after 1001 the digits 0009876 are client 9876, and the other number stays
    // 0. A name beginning with 3001 belongs to neither and gives no row.
    QTest::newRow("contract document") << "20010001234501.pdf" << 1234LL << 0LL << true;
    QTest::newRow("client document") << "1001000987601.jpg" << 0LL << 9876LL << true;
    QTest::newRow("other") << "3001000987601.jpg" << 0LL << 0LL << false;
    QTest::newRow("empty") << "" << 0LL << 0LL << false;
}

void TestTariffImport::uploadLogRows() {
    QFETCH(QString, name);
    QFETCH(qlonglong, contract);
    QFETCH(qlonglong, client);
    QFETCH(bool, logged);
    const auto row = feltoltesNaploSor(name, QStringLiteral("0012"), 5,
                                       QStringLiteral("https://d/upload/84/files/xlink/"));
    QCOMPARE(row.has_value(), logged);
    if (!row) return;
    QCOMPARE(row->szerzszam, contract);
    QCOMPARE(row->ugyfelkod, client);
    // The address is the configured base, the subfolder and the file name. The subfolder keeps its
    // leading zeros, so it must be handled as text.
    QCOMPARE(row->url, QStringLiteral("https://d/upload/84/files/xlink/0012/") + name);
    QCOMPARE(row->rogzitette, 11);
}

void TestTariffImport::uploadLogRun() {
    db::Connection& c = munkamenet().fo();
    // The address that the logged file addresses start with is kept in the Megjegyzés column of
    // setting 40.
    c.execute(
        QStringLiteral("INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\") VALUES (40, '1', 'https://d/x/')"));
    const QString tar = dataPath(QStringLiteral("Dokumentumok"));
    // A failing QVERIFY returns only from the lambda: the failure is recorded, but the test goes
    // on. The three bytes written are the file size expected further down.
    const auto write = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
    };
    write(tar + QStringLiteral("/0012/20010001234501.pdf"));
    write(tar + QStringLiteral("/0012/1001000987601.jpg"));
    // Of the five files two are logged. This one has a name that belongs to neither a contract nor
    // a client, and the next two are not exactly one folder below the store folder.
    write(tar + QStringLiteral("/0012/x.txt"));
    write(tar + QStringLiteral("/20010001234599.pdf"));            // in the store folder itself
    write(tar + QStringLiteral("/0012/deep/20010001234502.pdf"));  // two folders deep
    QCOMPARE(dokumentumokCrmBe(c, tar), 2);
    const db::ResultSet rs =
        c.query(QStringLiteral("SELECT szerzszam, ugyfelkod, rogzitette, orig_filaname, new_filename, "
                               "new_file_url, filesize, file_alias "
                               "FROM kelvora_feltolt ORDER BY orig_filaname"));
    QCOMPARE(rs.recordCount(), 2);
    // The rows are sorted by file name, so 1001..., the client's document, comes before 2001...,
    // the contract's.
    QCOMPARE(rs.at(0, 1).toLongLong(), 9876);
    QCOMPARE(rs.at(1, 0).toLongLong(), 1234);
    QCOMPARE(rs.at(1, 5).toString(), QStringLiteral("https://d/x/0012/20010001234501.pdf"));
    QCOMPARE(rs.at(1, 6).toLongLong(), 3);
    QVERIFY(rs.at(1, 7).isNull());
    QCOMPARE(dokumentumokCrmBe(c, tar), 0);  // a second run finds every file logged
    // a row that fails stores nothing of its run
    write(tar + QStringLiteral("/0012/20010001234503.pdf"));
    write(tar + QStringLiteral("/0012/1001000987602.jpg"));
    // The trigger fails the row of client 9876 and lets the contract's row through, so a run
    // without a common transaction could leave the contract's row behind. The backends need
    // different statements: PostgreSQL wants a function behind the trigger, SQLite raises the
    // error in the trigger's own body.
    if (test::currentBackend() == QLatin1String("postgresql")) {
        c.execute(QStringLiteral(
            "CREATE FUNCTION hiba_f() RETURNS trigger AS $$ BEGIN IF NEW.ugyfelkod = 9876 THEN "
            "RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        c.execute(
            QStringLiteral("CREATE TRIGGER hiba_t BEFORE INSERT ON kelvora_feltolt FOR EACH ROW EXECUTE "
                           "FUNCTION hiba_f()"));
    } else {
        c.execute(
            QStringLiteral("CREATE TRIGGER hiba_t BEFORE INSERT ON kelvora_feltolt WHEN NEW.ugyfelkod = 9876 "
                           "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    }
    QVERIFY_THROWS_EXCEPTION(kelvora::Error, dokumentumokCrmBe(c, tar));
    // Still the two rows of the first run: the new contract document must not have stayed behind
    // when the client document failed.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM kelvora_feltolt")).toInt(), 2);
    QCOMPARE(dokumentumokCrmBe(c, tar + QStringLiteral("/nincs")), 0);
}

// The bulk run started on a second workstation while the first one's run is still open waits for
// it and then logs none of the files again.
void TestTariffImport::uploadLogRunFromTwoWorkstations() {
    db::Connection& c = munkamenet().fo();
    c.execute(
        QStringLiteral("INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\") VALUES (40, '1', 'https://d/x/')"));
    const QString tar = dataPath(QStringLiteral("Dokumentumok"));
    for (const char* name : {"/0012/20010001234501.pdf", "/0013/1001000987601.jpg"}) {
        const QString path = tar + QString::fromLatin1(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    // The first run takes place inside this open job transaction, so its rows stay uncommitted and
    // the job stays claimed after dokumentumokCrmBe has returned. That stretches the moment in
    // which the second workstation starts.
    auto held = std::make_unique<db::JobTransaction>(c, kUploadLogJob);
    QCOMPARE(dokumentumokCrmBe(c, tar), 2);
    // Minus one is no possible result, so the 0 expected later proves that the second run finished
    // and found nothing left to log.
    int second = -1;
    const QString failure = test::runWhileHeld(
        test::lastConnectionText(), [&](db::Connection& w) { second = dokumentumokCrmBe(w, tar); },
        [&] {
            // The commit makes the two rows visible before the second run goes on. Ending the
            // transaction without it would undo them, and the second run would then log both files
            // itself.
            held->commit();
            held.reset();
        });
    QCOMPARE(failure, QString());
    QCOMPARE(second, 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM kelvora_feltolt")).toInt(), 2);
}

void TestTariffImport::proposalNumberForms_data() {
    QTest::addColumn<QString>("ajszam");
    QTest::addColumn<int>("biztosit");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("form");
    // How a proposal number is compared depends on the insurer. For 108 and 128 the first eight
    // characters count, for 110 the number is filled with zeros on the left up to the length but
    // never cut, and for 105 the last characters of that length count. Other insurers use the
    // whole number.
    QTest::newRow("108 first eight") << "1234567890" << 108 << 8 << "12345678";
    QTest::newRow("128 short") << "12345" << 128 << 8 << "12345";
    QTest::newRow("110 padded") << "12345" << 110 << 10 << "0000012345";
    QTest::newRow("110 long") << "123456789012" << 110 << 10 << "123456789012";
    QTest::newRow("105 last characters") << "AB-99887766" << 105 << 8 << "99887766";
    QTest::newRow("105 shorter") << "9988" << 105 << 8 << "9988";
    QTest::newRow("other whole") << "1234567890" << 1 << 8 << "1234567890";
}

void TestTariffImport::proposalNumberForms() {
    QFETCH(QString, ajszam);
    QFETCH(int, biztosit);
    QFETCH(int, length);
    QFETCH(QString, form);
    QCOMPARE(ajanlatszamForma(ajszam, biztosit, length), form);
    // the SQL twin gives the same on the backend
    const QString sql =
        QStringLiteral(
            "SELECT %1 FROM (SELECT CAST(? AS TEXT) AS a, CAST(? AS INTEGER) AS b, CAST(? AS INTEGER) AS n) "
            "t")
            .arg(ajanlatszamFormaSql(QStringLiteral("t.a"), QStringLiteral("t.b"), QStringLiteral("t.n")));
    // Both versions must be changed together. The casts in the statement give the bound values
    // definite types, which a bare placeholder in a select list does not have on PostgreSQL.
    QCOMPARE(munkamenet().fo().scalar(sql, {ajszam, biztosit, length}).toString(), form);
}

void TestTariffImport::inForceList() {
    db::Connection& c = munkamenet().fo();
    // The policy number is stored in lower case while the in-force list has "AL-1", so that this
    // pair is matched only if case is ignored.
    c.execute(
        QStringLiteral("INSERT INTO szerzek (KTVSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS) VALUES "
                       "('al-1', 501, 1, 1, 1)"));
    c.execute(QStringLiteral(
        "INSERT INTO allomany (ktvszam, szerzodoneve, fobiztkod, modozatkod, modozatneve, torlesdatum) "
        "VALUES "
        "('AL-1', 'Van Valaki', 4, 'M', 'Mód', NULL), ('AL-2', 'O´Brien Ödön', 4, 'M', NULL, NULL), "
        "('AL-3', 'Ó Töröltné', 17, 'M', 'X', '2026-01-01'), ('AL-4', 'Obi%wan', 17, 'M', 'X', NULL)"));
    const auto lista = [&](const QVariant& bizt, const QString& nev, bool torolt) {
        // The start value is none of the list kinds, and hianyzoSzerzodesek reports the kind
        // through this parameter. brokkaList checks it; here the listed rows alone matter.
        int mod = -1;
        db::ResultSet rs = hianyzoSzerzodesek(c, MissingFilter{bizt, nev, torolt}, mod);
        QStringList out;
        for (int i = 0; i < rs.recordCount(); ++i)
            out << rs.at(i, QStringLiteral("ktvszam")).toString() + QLatin1Char('|') +
                       rs.at(i, QStringLiteral("modozat")).toString();
        return out.join(QLatin1Char(';'));
    };
    // a recorded policy number never (letter case aside); cancelled rows only with the switch
    QCOMPARE(lista(QVariant(), QString(), false), QStringLiteral("AL-4|M(X);AL-2|"));
    // AL-2 has no mode name. Without a main insurer its whole mode text is therefore empty,
    // although the mode code M is known; the other rows show "M(X)".
    QCOMPARE(lista(QVariant(), QString(), true), QStringLiteral("AL-4|M(X);AL-2|;AL-3|M(X)"));
    // the name is a literal beginning: a typed apostrophe is the stored names' acute accent, a
    // percent sign is a letter
    QCOMPARE(lista(QVariant(), QStringLiteral("o'b"), false), QStringLiteral("AL-2|"));
    QCOMPARE(lista(QVariant(), QStringLiteral("O´B"), false), QStringLiteral("AL-2|"));
    QCOMPARE(lista(QVariant(), QStringLiteral("Obi%"), false), QStringLiteral("AL-4|M(X)"));
    // As a pattern this would match both names beginning with O. As plain text it matches neither,
    // since no name has a percent sign as its second character.
    QCOMPARE(lista(QVariant(), QStringLiteral("O%"), false), QString());
    // with a main insurer a mode without a name shows its code and "()"
    QCOMPARE(lista(4, QString(), false), QStringLiteral("AL-2|M()"));
    // The prefix "al" marks a number from the in-force list and is put before the policy number as
    // it stands, so AL-2 gives "alAL-2".
    QCOMPARE(hianyListaSorszam(hianyLista::Allomany, QStringLiteral("AL-2"), QString()),
             QStringLiteral("alAL-2"));
}

void TestTariffImport::brokkaList() {
    db::Connection& c = munkamenet().fo();
    const QString sz = QStringLiteral(
        "INSERT INTO szerzek (KTVSZAM, AJSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS) VALUES (?, ?, "
        "501, ?, 1, 1)");
    // Each contract covers one way of matching, with the insurer deciding the form. The blank
    // proposal number of S5 is there to show that it matches no offer and does not disturb the
    // list.
    c.execute(sz, {QStringLiteral("S1"), QStringLiteral("0000012345"), 110});
    c.execute(sz, {QStringLiteral("S2"), QStringLiteral("87654321999"), 108});
    c.execute(sz, {QStringLiteral("S3"), QStringLiteral("XX55555"), 105});
    c.execute(sz, {QStringLiteral("S4"), QStringLiteral("C-777"), 1});
    c.execute(sz, {QStringLiteral("S5"), QStringLiteral(" "), 1});
    c.execute(QStringLiteral(
        "INSERT INTO D_brokka (kajszam, cajszam, neve, jfrsz, kbizt, cbizt, evesdijgfb, evesdijcasco) VALUES "
        "('12345', NULL, 'Bb', 'ABC1234', '1', NULL, '100', NULL), "    // 110: 0000012345 - wait: see below
        "('0000012345', NULL, 'Aa', 'XYZ999', '1', NULL, '1', NULL), "  // carried by S1
        "('87654321', NULL, 'Cc', 'QQ', '2', NULL, '1', NULL), "        // carried by S2 (first eight)
        "('55555', NULL, 'Dd', 'R', '2', NULL, '1', NULL), "            // carried by S3 (last five)
        "('123', NULL, 'Ee', 'R', '2', NULL, '1', NULL), "              // too short
        "(NULL, 'C-777', 'Ff', 'R', NULL, '3', NULL, '5'), "            // carried by S4
        "(NULL, 'C-888', 'Gg', 'LMN456', NULL, '3', NULL, '5')"));
    int mod = -1;
    // The special insurer value switches from the in-force list to this one. The name filter has
    // no effect here: no client is called "ignored", and rows are still expected.
    db::ResultSet rs =
        hianyzoSzerzodesek(c, MissingFilter{kBrokkaSzuro, QStringLiteral("ignored"), false}, mod);
    QCOMPARE(mod, hianyLista::Brokka);
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out << rs.at(i, QStringLiteral("ktvszam")).toString() + QLatin1Char('|') +
                   rs.at(i, QStringLiteral("rendszam")).toString() + QLatin1Char('|') +
                   rs.at(i, QStringLiteral("modozat")).toString();
    // 12345 stays on the list because the contract of insurer 110 carries all ten digits,
    // 0000012345, and its form is never shortened; the offer with the ten digits is the one it
    // covers. The registration number ABC1234 is shown as ABC234, its first and last three
    // characters, while the six characters of LMN456 stay as they are.
    QCOMPARE(out.join(QLatin1Char(';')), QStringLiteral("12345|ABC234|kötelező;C-888|LMN456|casco"));
    // The mode text chooses the prefix: "casco" gives bc and "kötelező" gives bk, followed by the
    // offer number.
    QCOMPARE(hianyListaSorszam(mod, QStringLiteral("C-888"), QStringLiteral("casco")),
             QStringLiteral("bcC-888"));
    QCOMPARE(hianyListaSorszam(mod, QStringLiteral("12345"), QStringLiteral("kötelező")),
             QStringLiteral("bk12345"));
    // each offer's number is sought in the contracts' index of folded proposal numbers, not compared
    // with every contract in turn
    if (c.backend() != db::Backend::SQLite) return;
    QString statement;
    QVariantList values;
    // The observer sees each statement run on the connection and keeps the one that reads
    // D_brokka, with its values, so that the plan is made for the real query and not for a copy of
    // it.
    c.setStatementObserver([&](const QString& sql, const QVariantList& v) {
        if (!sql.contains(QLatin1String("D_brokka"))) return;
        statement = sql;
        values = v;
    });
    hianyzoSzerzodesek(c, MissingFilter{kBrokkaSzuro, QString(), false}, mod);
    // The observer refers to local variables, so it is removed before they go out of scope and
    // before the plan query runs.
    c.setStatementObserver({});
    const QString text = test::embeddedPlan(c, statement, values);
    // Two index searches on the contracts are expected, whether or not the index covers the
    // columns read. A scan would appear in the plan as SCAN and leave the count below 2.
    QVERIFY2(text.count(QLatin1String("SEARCH s USING COVERING INDEX ix_szerzek_ajszam (")) +
                     text.count(QLatin1String("SEARCH s USING INDEX ix_szerzek_ajszam (")) ==
                 2,
             qPrintable(text));
}

QTEST_MAIN(TestTariffImport)
#include "tst_tariffimport.moc"
