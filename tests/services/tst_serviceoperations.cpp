/*
 * Drives the service functions against a test HTTP server with scripted replies, then checks the
 * requests sent, the values returned, the files written and the questions put to the user. Before
 * each test, init resets the settings and the data folder, starts a new server and points the
 * service addresses at it. A test queues replies on the server and answers on a ScriptedPrompter
 * before it makes the call, because both are used up in order. The number of requests and
 * questions then shows whether a Yes sent the request again or only worked once more on the reply
 * already held. Some helpers that need no server are checked directly.
 */
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/paths.h"
#include "replyserver.h"
#include "scriptedprompter.h"
#include "services/dataservice.h"
#include "services/serviceerror.h"
#include "services/servicesettings.h"
#include "services/shopservice.h"
#include "services/tariffservice.h"
#include "services/xmlreply.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <memory>

using Call = std::function<void()>;
// Lets a std::function be stored in a QVariant, which is how QTest keeps the "call" column of
// envelopes_data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Call)

namespace tst_serviceoperations {

using namespace kelvora;

namespace {
const QString kUser = QStringLiteral("Kelvora Kft.");
// Holds the five characters that XML escapes (&, <, ", ' and >), so an envelope that put the
// password in raw would be malformed and differ from its golden file.
const QString kPassword = QStringLiteral("p&ss<\"w'>");
// The tariff site's address the caller hands in (set for each test to the reply server's).
QString tariffPage;
// The path and query as the server sees them. tariffPage ends in "index.php?", so the part from
// "r=" onwards is added by the called functions, not by the tests.
const QByteArray kTariffTarget =
    "/qv_tarifalo/qv_tarifa_eles/index.php?r=qVTarifa_Doc_Download/doc_download&ws=1";

// A file that can't be opened reads as "<missing>", so a failed comparison shows the difference
// between an absent file and an empty one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// Lists plain files only, sorted by name. Subfolders don't show up, and a folder that doesn't
// exist gives an empty list just as an empty one does.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}
}  // namespace

// QTest runs the private slots as tests, except for init, cleanup and the slots ending in _data. A
// _data slot fills the rows for the test of the same name, which then runs once for each row with
// init before it and cleanup after it.
class TestServiceOperations : public QObject {
    Q_OBJECT
  private slots:
    void init();
    // Runs after a failed test too, so the server and its unused replies don't reach the next
    // test.
    void cleanup() { server.reset(); }

    void envelopes_data();
    void envelopes();

    void chequeData();
    void tariffAddressHandedIn();
    void offerData_data();
    void offerData();
    void statusReport();
    void uploadList();
    void markDownloaded();
    void documentToTargetPath();
    void documentTargetNeverReplaced();
    void documentFailuresWriteNothing_data();
    void documentFailuresWriteNothing();
    void documentFaultThenYesFetchesAgain();
    void documentToStore();
    void documentNameWithoutExtension();

    void dataServiceResult();
    void dataServiceFailures_data();
    void dataServiceFailures();
    void dataServiceFaultRetriesSending();
    void dataServiceCheckAddress();
    void dataServiceParameters();

    void handOverPayload_data();
    void handOverPayload();
    void handOver();
    void handOverWithoutSettings();

    void formsKinds();
    void formsWritesEveryDocument();
    void formsEmptyList();
    void formsIncompleteDocument();

  private:
    // Replaced by init for each test and each data row. That is why the tests can compare
    // requests().size() with absolute numbers.
    std::unique_ptr<test::ReplyServer> server;
};

// Order matters here: the settings are emptied before the values are stored, and the server must
// exist before url() can supply the addresses built from it.
void TestServiceOperations::init() {
    test::freshSettings();
    test::freshDataFolder();
    resetMunkamenet();
    server = std::make_unique<test::ReplyServer>();
    // Keeps the trailing question mark because the called functions append their query straight to
    // this text.
    tariffPage = server->url(QStringLiteral("/qv_tarifalo/qv_tarifa_eles/index.php?"));
    // The limit is in seconds. Tests that wait for a silent server lower it to 0.5, so that they
    // don't wait the full ten.
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("10"));
    Workstation::setValue(services::settingKey::dataServiceAddress,
                          server->url(QStringLiteral("/ws_adat/HelloServer.php")));
    // Becomes the first part of the SOAPAction header, joined to the operation by "#", as in
    // "urn:kelvora:adat#kelvora_adat".
    Workstation::setValue(services::settingKey::dataServiceNamespace, QStringLiteral("urn:kelvora:adat"));
    Workstation::setValue(services::settingKey::dataServiceAccessWord, QStringLiteral("titkos"));
    Workstation::setValue(services::settingKey::shopAddress,
                          server->url(QStringLiteral("/ws_adat/fenroviaweb_kelvora_ws.php")));
    Workstation::setValue(services::settingKey::shopUser, QStringLiteral("shopus1"));
    Workstation::setValue(services::settingKey::shopOfficeCode, QStringLiteral("abc"));
    Workstation::setValue(services::settingKey::shopPassword, QStringLiteral("aB3x"));
    Workstation::setValue(services::settingKey::formsAddress,
                          server->url(QStringLiteral("/backoffice/service.asmx")));
    // Ends in a slash because the operation name follows it directly in the SOAPAction header:
    // ".../backoffice/" and "Nyomtatvanyok" give ".../backoffice/Nyomtatvanyok".
    Workstation::setValue(services::settingKey::formsNamespace,
                          QStringLiteral("http://backoffice.example/backoffice/"));
    Workstation::setValue(services::settingKey::formsCaller, QStringLiteral("brokid"));
    Workstation::setValue(services::settingKey::formsPassword, QStringLiteral("Jelszo7"));
    // Creates the root of the document store and the folder used for explicit target paths. Group
    // folders such as Dokumentumok/0012 are left to the called code, and formsEmptyList relies on
    // their absence here.
    QDir().mkpath(dataPath(QStringLiteral("Dokumentumok")));
    QDir().mkpath(dataPath(QStringLiteral("cel")));
}

// Each row name is also the name of the golden envelope file, so renaming a row means renaming its
// file. QTest runs this slot before init, when the server for the row doesn't exist yet. The calls
// are therefore stored as lambdas that read tariffPage and dataPath only when envelopes runs them.
void TestServiceOperations::envelopes_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("action");  // empty: no SOAPAction header
    const QByteArray data = "/ws_adat/HelloServer.php";
    QTest::newRow("CsekkAdatLeker") << Call([] {
        CsekkAdatLeker(tariffPage, kUser, kPassword, "01", "1234567");
    }) << "csekk_ok.xml" << kTariffTarget
                                    << QByteArray();
    QTest::newRow("TarifaGfbAdatLeker")
        << Call([] { TarifaGfbAdatLeker(tariffPage, kUser, kPassword, "98765"); }) << "gfb_ok.xml"
        << kTariffTarget << QByteArray();
    // Shares the reply of the row above, since this test checks what is sent. The golden file,
    // picked by row name, is what tells the two calls apart.
    QTest::newRow("TarifaCascoAdatLeker")
        << Call([] { TarifaCascoAdatLeker(tariffPage, kUser, kPassword, "98765"); }) << "gfb_ok.xml"
        << kTariffTarget << QByteArray();
    QTest::newRow("TarifaStatuszKuld")
        << Call([] { TarifaStatuszKuld(tariffPage, kUser, kPassword, "98765", "2", "01"); })
        << "status_refused.xml" << kTariffTarget << QByteArray();
    // The path is worked out inside the lambda, so it lies in the data folder that init has made
    // for this row.
    QTest::newRow("TarifaDokumentumLetolt") << Call([] {
        TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 0, "4455", "98765", "ajanlat_1.pdf", "",
                               dataPath(QStringLiteral("cel")) + QStringLiteral("/x.pdf"));
    }) << "tariff_document_ok.xml" << kTariffTarget
                                            << QByteArray();
    QTest::newRow("FeltoltottFajlListaLeker")
        << Call([] { FeltoltottFajlListaLeker(tariffPage, kUser, kPassword); }) << "upload_list_none.xml"
        << kTariffTarget << QByteArray();
    QTest::newRow("LetoltottFajlJelol")
        << Call([] { LetoltottFajlJelol(tariffPage, kUser, kPassword, "345"); }) << "mark_ok.xml"
        << kTariffTarget << QByteArray();
    // From here on no address is passed in: the functions take it from the settings stored by
    // init, and these requests carry a SOAPAction header, unlike the tariff site's.
    QTest::newRow("GfbAdatLetolt") << Call([] { GfbAdatLetolt(kUser, "titkos", "user", "4455", "98765"); })
                                   << "data_ok.xml" << data << QByteArray("urn:kelvora:adat#kelvora_adat");
    QTest::newRow("LakasAdatLetolt") << Call([] {
        LakasAdatLetolt(kUser, "titkos", "user", "4455", "98765");
    }) << "data_ok.xml" << data << QByteArray("urn:kelvora:adat#kelvora_adat_lakas");
    QTest::newRow("FeladasBeallit") << Call([] {
        FeladasBeallit(kUser, "titkos", "user", "4455", "98765", "kgfb");
    }) << "data_ok.xml" << data << QByteArray("urn:kelvora:adat#kelvora_feladas_beallit");
    // Goes to the ordinary data address because init sets no separate check address.
    // dataServiceCheckAddress covers the case where one is set.
    QTest::newRow("FeladasEllenoriz")
        << Call([] { FeladasEllenoriz(kUser, "titkos", "user", "4455", "98765", "kgfb"); }) << "data_ok.xml"
        << data << QByteArray("urn:kelvora:adat#kelvora_feladas_ellenorzes");
    // The address is the shop's, but the SOAPAction is built with the data service's namespace, so
    // changing dataServiceNamespace changes this header too.
    QTest::newRow("DokumentumAtvetelKuld")
        << Call([] { DokumentumAtvetelKuld("a", "b", "c", "12345", "d"); }) << "shop_ok.xml"
        << QByteArray("/ws_adat/fenroviaweb_kelvora_ws.php") << QByteArray("urn:kelvora:adat#kelvoraAtvetel");
    QTest::newRow("NyomtatvanyokLekerdez")
        << Call([] { NyomtatvanyokLekerdez("mas", "mas", "777888", "1", "", 12345); }) << "forms_empty.xml"
        << QByteArray("/backoffice/service.asmx")
        << QByteArray("http://backoffice.example/backoffice/Nyomtatvanyok");
}

// Compares one request per row with its golden envelope, byte for byte after UTF-8 decoding, then
// checks the method, target and headers. The row's reply has to be one the function accepts
// without a question, because the last check allows none and no answer is scripted.
void TestServiceOperations::envelopes() {
    QFETCH(Call, call);
    QFETCH(QString, reply);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, action);
    // Has to exist before the call: it isn't handed over, yet it records the questions the called
    // code puts to the user.
    test::ScriptedPrompter prompter;
    server->answerFile(reply);
    call();
    QCOMPARE(server->requests().size(), 1);
    const auto request = server->lastRequest();
    // Compared as text rather than bytes, so that a mismatch is printed in readable form.
    QCOMPARE(QString::fromUtf8(request.body),
             test::goldenEnvelope(QString::fromLatin1(QTest::currentDataTag()) + ".xml"));
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, target);
    QCOMPARE(request.headers.value("content-type"), QByteArray("text/xml"));
    // Checks the header's presence in both directions: a row with an empty action fails if the
    // header is sent at all, even with an empty value.
    QCOMPARE(request.headers.contains("soapaction"), !action.isEmpty());
    if (!action.isEmpty()) QCOMPARE(request.headers.value("soapaction"), action);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
}

// The tariff site's address is the one the caller hands in, not the session's: an empty one sends
// nothing and the retry question says why.
void TestServiceOperations::tariffAddressHandedIn() {
    test::ScriptedPrompter prompter;
    prompter.answer(Answer::No);
    // The session gets a working address and the server a good reply. If the function fell back on
    // the session, a request would arrive and the check for an empty request list would fail.
    munkamenet().TarifaOldalUrl = tariffPage;
    server->answerFile(QStringLiteral("csekk_ok.xml"));
    QVERIFY(!CsekkAdatLeker(QString(), kUser, kPassword, "01", "1234567").has_value());
    QVERIFY(server->requests().isEmpty());
    QCOMPARE(prompter.requests().size(), 1);
    QVERIFY2(prompter.texts().join(' ').contains(QStringLiteral("A tarifáló oldal címe nincs beállítva.")),
             qPrintable(prompter.texts().join(" | ")));
}

// Here failures are shown as messages, not retry questions: no answer is scripted for any of them.
// A refusal shows the service's own text, and a reply without a status shows a fixed one.
void TestServiceOperations::chequeData() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("csekk_ok.xml"));
    const auto doc = CsekkAdatLeker(tariffPage, kUser, kPassword, "01", "1234567");
    QVERIFY(doc.has_value());
    QCOMPARE(XmlElemSzovegOlvas(*doc, QStringLiteral("Nev")), QStringLiteral("Kovács Anna"));
    QCOMPARE(XmlElemSzovegOlvas(*doc, QStringLiteral("Csoportnev")), QStringLiteral("Kelet"));
    QVERIFY(prompter.requests().isEmpty());

    server->answerFile(QStringLiteral("csekk_refused.xml"));
    QVERIFY(!CsekkAdatLeker(tariffPage, kUser, kPassword, "01", "1234567").has_value());
    // The list holds just this one text because the successful call before it showed nothing.
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nem található csekk!")});

    // No status at all (a fault, an error page, an empty reply): a clear message, no document.
    prompter.clear();
    // Three replies are queued at once and the loop below takes one per call. Each call adds the
    // same message, hence the list of three equal texts.
    server->answerFile(QStringLiteral("soap_fault.xml"), 500);
    server->answerFile(QStringLiteral("error_page.html"), 502);
    server->answer(QByteArray());
    for (int i = 0; i < 3; ++i)
        QVERIFY(!CsekkAdatLeker(tariffPage, kUser, kPassword, "01", "1234567").has_value());
    QCOMPARE(prompter.texts(), QStringList(3, QStringLiteral("A csekk adatainak lekérése nem sikerült.")));
}

void TestServiceOperations::offerData_data() {
    QTest::addColumn<bool>("casco");
    QTest::newRow("gfb") << false;
    QTest::newRow("casco") << true;
}

// Runs the same checks on both offer calls, which differ only in the function chosen by the row.
void TestServiceOperations::offerData() {
    QFETCH(bool, casco);
    auto fetch = [casco] {
        return casco ? TarifaCascoAdatLeker(tariffPage, kUser, kPassword, "98765")
                     : TarifaGfbAdatLeker(tariffPage, kUser, kPassword, "98765");
    };
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("gfb_ok.xml"));
    const auto doc = fetch();
    QVERIFY(doc.has_value());
    QCOMPARE(XmlElemSzovegOlvas(*doc, QStringLiteral("tarifa_id")), QStringLiteral("4455"));
    QCOMPARE(XmlElemSzovegOlvas(*doc, QStringLiteral("tulajnev")), QStringLiteral("Szabó Péter"));
    // Element names are matched by letter case: "tulajnev" gives the owner's name, while
    // "Tulajnev" finds nothing and reads as empty text.
    QCOMPARE(XmlElemSzovegOlvas(*doc, QStringLiteral("Tulajnev")), QString());
    QCOMPARE(XmlElemSzovegOlvas(*doc, QStringLiteral("uzembnev")), QString());
    for (const QString& reply :
         {QStringLiteral("gfb_refused.xml"), QStringLiteral("soap_fault.xml"),
          QStringLiteral("error_page.html"), QStringLiteral("tariff_list_empty.xml")}) {
        // Only the refusal comes with status 200; the others arrive as HTTP 500, even the
        // well-formed empty list.
        server->answerFile(reply, reply == QLatin1String("gfb_refused.xml") ? 200 : 500);
        QVERIFY2(!fetch().has_value(), qPrintable(reply));
    }
    // A reply that can't be used gives no document and stays silent, so the caller has to handle
    // an empty result itself. Only a call that gets no reply, as below, leads to a question.
    QVERIFY(prompter.requests().isEmpty());
    // The user gives up after a service that never answers.
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("0.5"));
    server->silent();
    prompter.answer(Answer::No);
    QVERIFY(!fetch().has_value());
    QCOMPARE(prompter.requests().size(), 1);
}

// The returned text is what the service says about the report. If the reply carries no such text,
// as with an error page, the result is empty and the user isn't asked.
void TestServiceOperations::statusReport() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("status_refused.xml"));
    QCOMPARE(TarifaStatuszKuld(tariffPage, kUser, kPassword, "98765", "3", "02"),
             QStringLiteral("Az ajánlat már le van zárva"));
    server->answerFile(QStringLiteral("error_page.html"), 500);
    QCOMPARE(TarifaStatuszKuld(tariffPage, kUser, kPassword, "98765", "3", "02"), QString());
    QVERIFY(prompter.requests().isEmpty());
}

void TestServiceOperations::uploadList() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("upload_list_ok.xml"));
    const auto doc = FeltoltottFajlListaLeker(tariffPage, kUser, kPassword);
    QVERIFY(doc.has_value());
    // Counts the "item" elements in the returned document, so the function hands over the whole
    // list and leaves its reading to the caller.
    QCOMPARE(services::elementsNamed(*doc, QStringLiteral("item")).size(), 3);
    server->answerFile(QStringLiteral("upload_list_refused.xml"));
    QVERIFY(!FeltoltottFajlListaLeker(tariffPage, kUser, kPassword).has_value());
    // Cut-off XML counts as having no list: there is no document and no question, the same outcome
    // as a refusal.
    server->answer("<nem xml");
    QVERIFY(!FeltoltottFajlListaLeker(tariffPage, kUser, kPassword).has_value());
    QVERIFY(prompter.requests().isEmpty());
}

// A refusal and a fault both return "Nem sikerült", so the result doesn't tell them apart. Only a
// service that can't be reached gives empty text, and that after a question.
void TestServiceOperations::markDownloaded() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("mark_ok.xml"));
    QCOMPARE(LetoltottFajlJelol(tariffPage, kUser, kPassword, "345"),
             QStringLiteral("Fájl letöltöttnek jelölve"));
    server->answerFile(QStringLiteral("mark_refused.xml"));
    QCOMPARE(LetoltottFajlJelol(tariffPage, kUser, kPassword, "345"), QStringLiteral("Nem sikerült"));
    server->answerFile(QStringLiteral("soap_fault.xml"), 500);
    QCOMPARE(LetoltottFajlJelol(tariffPage, kUser, kPassword, "345"), QStringLiteral("Nem sikerült"));
    QVERIFY(prompter.requests().isEmpty());
    // From here on connections fail instead of getting a bad reply. This case comes last because
    // the closed server can't answer further calls.
    server->close();
    prompter.answer(Answer::No);
    QCOMPARE(LetoltottFajlJelol(tariffPage, kUser, kPassword, "345"), QString());
    QCOMPARE(prompter.requests().size(), 1);
}

// With a target path the document goes to exactly that place, apart from changes to the name. The
// three calls try a name with forbidden characters, a relative path with a backslash and a path
// that leaves the data folder.
void TestServiceOperations::documentToTargetPath() {
    test::ScriptedPrompter prompter;
    const QString folder = dataPath(QStringLiteral("cel"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    const QString written =
        TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 0, "4455", "98765", "ajanlat_1.pdf", "",
                               folder + QStringLiteral("/Kiss \"Béla\"_ABC.pdf"));
    // The double quotes drop out of the name and the accents stay: Kiss "Béla"_ABC.pdf becomes
    // Kiss Béla_ABC.pdf. Callers must therefore use the returned path, not the one they passed in.
    QCOMPARE(written, folder + QStringLiteral("/Kiss Béla_ABC.pdf"));
    QCOMPARE(fileBytes(written), QByteArray("%PDF-1.4 Kelvora test document\n"));
    QVERIFY(prompter.requests().isEmpty());

    // A Windows-style relative target lies under the data folder.
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    QCOMPARE(TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 0, "1", "2", "a.pdf", "",
                                    QStringLiteral("cel\\b.pdf")),
             folder + QStringLiteral("/b.pdf"));

    // A target that climbs out of its folder is refused and writes nothing.
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    prompter.answer(Answer::No);
    QCOMPARE(TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 0, "1", "2", "a.pdf", "",
                                    folder + QStringLiteral("/../../kivul.pdf")),
             QString());
    QCOMPARE(prompter.requests().size(), 1);
    // Traces the climb: from "cel" the first ".." leads to the data folder and the second to its
    // parent, which is where kivul.pdf would have landed.
    QVERIFY(!QFileInfo::exists(dataPath(QString()) + QStringLiteral("/../kivul.pdf")));
    // The two files are those of the first two calls, so the refused third one left nothing in the
    // folder either.
    QCOMPARE(filesIn(folder).size(), 2);
}

// An existing file keeps its content and the new document gets a number before its extension: with
// a.pdf taken, the result is "a (2).pdf".
void TestServiceOperations::documentTargetNeverReplaced() {
    test::ScriptedPrompter prompter;
    const QString folder = dataPath(QStringLiteral("cel"));
    {
        // The inner block closes the file before the download starts. Without it the bytes could
        // still sit in the buffer when the file is read back.
        QFile existing(folder + QStringLiteral("/a.pdf"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("régi");
    }
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    const QString written = TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 0, "1", "2", "a.pdf", "",
                                                   folder + QStringLiteral("/a.pdf"));
    QCOMPARE(written, folder + QStringLiteral("/a (2).pdf"));
    QCOMPARE(fileBytes(folder + QStringLiteral("/a.pdf")), QString("régi").toUtf8());
}

// Each description is a part of the question's text. The status appears in that text only if it
// isn't 200: the "no data" text ends in a full stop right after "dokumentumot", while the error
// page has "(HTTP 502)" there.
void TestServiceOperations::documentFailuresWriteNothing_data() {
    QTest::addColumn<QString>("reply");  // a reply file, an inline body, "-" for silence
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("description");
    QTest::newRow("fault")
        << "soap_fault.xml" << 500
        << "A hiba leírása: A szolgáltatás hibát jelzett: Belső hiba a szolgáltatásban (HTTP 500)\n";
    QTest::newRow("no data") << "tariff_document_missing.xml" << 200
                             << "A szolgáltatás válasza nem tartalmaz dokumentumot.";
    QTest::newRow("bad data") << "tariff_document_bad.xml" << 200 << "A letöltött dokumentum adatai hibásak.";
    QTest::newRow("empty data") << "<r><Document_data></Document_data></r>" << 200
                                << "A letöltött dokumentum üres.";
    QTest::newRow("error page") << "error_page.html" << 502
                                << "A szolgáltatás válasza nem tartalmaz dokumentumot (HTTP 502).";
    QTest::newRow("empty reply") << "" << 200 << "A szolgáltatás válasza nem tartalmaz dokumentumot.";
    // The setting is written "0.5" with a point, but the question shows "0,5" with a decimal
    // comma. The status column isn't used for this row.
    QTest::newRow("silent") << "-" << 0 << "A szolgáltatás 0,5 másodpercen belül nem válaszolt.";
}

// Makes each failure happen twice, once for a download to a target path and once for a download to
// the document store, and checks that neither leaves anything on disk.
void TestServiceOperations::documentFailuresWriteNothing() {
    QFETCH(QString, reply);
    QFETCH(int, status);
    QFETCH(QString, description);
    test::ScriptedPrompter prompter;
    // Two rounds, because each of the two calls below uses up one reply and one No.
    for (int i = 0; i < 2; ++i) {
        // Tells the three kinds of reply apart by their text. Inline bodies, meaning an empty text
        // or one starting with "<", are sent without the row's status, so those rows need to state
        // 200.
        if (reply == QLatin1String("-")) {
            Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("0.5"));
            server->silent();
        } else if (reply.isEmpty() || reply.startsWith(QLatin1Char('<'))) {
            server->answer(reply.toUtf8());
        } else {
            server->answerFile(reply, status);
        }
        prompter.answer(Answer::No);
    }
    const QString folder = dataPath(QStringLiteral("cel"));
    QCOMPARE(TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 0, "1", "2", "a.pdf", "",
                                    folder + QStringLiteral("/a.pdf")),
             QString());
    // An empty target path with a non-zero number selects the document store, where the file name
    // is built from that number and the kind "027".
    QCOMPARE(TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 12345, "1", "2", "a.pdf", "027", QString()),
             QString());
    QCOMPARE(prompter.requests().size(), 2);
    for (const auto& r : prompter.requests()) {
        QVERIFY2(r.text.contains(description), qPrintable(r.text));
        // The request carries the password, so this makes sure that the error text shown to the
        // user doesn't repeat it.
        QVERIFY(!r.text.contains(kPassword));
    }
    QVERIFY(filesIn(folder).isEmpty());
    // Folders are listed as well, because a failed download must not leave an empty group folder
    // such as 0012 behind.
    QVERIFY(QDir(dataPath(QStringLiteral("Dokumentumok")))
                .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                .isEmpty());
}

// A fault means there is no document to work on, so Yes sends the request again. Both bodies must
// be equal: the retry repeats the first request unchanged.
void TestServiceOperations::documentFaultThenYesFetchesAgain() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("soap_fault.xml"), 500);
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    prompter.answer(Answer::Yes);
    const QString written =
        TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 0, "1", "2", "a.pdf", "",
                               dataPath(QStringLiteral("cel")) + QStringLiteral("/a.pdf"));
    QVERIFY(!written.isEmpty());
    QCOMPARE(server->requests().size(), 2);
    QCOMPARE(server->requests()[0].body, server->requests()[1].body);
    QCOMPARE(prompter.requests().size(), 1);
}

void TestServiceOperations::documentToStore() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    // Number 12345 is widened to seven digits, 0012345, and the first four of them name the group
    // folder. The file name joins "2", the kind "027", those seven digits and a two-digit counter:
    // 2 027 0012345 01. The kind "2027" leads to the same start, as the third call shows.
    const QString group = dataPath(QStringLiteral("Dokumentumok/0012"));
    QCOMPARE(TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 12345, "1", "2", "ajanlat_1.pdf", "027",
                                    QString()),
             group + QStringLiteral("/2027001234501.pdf"));
    // The same arguments as before: the first file stays and the counter moves from 01 to 02.
    QCOMPARE(TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 12345, "1", "2", "ajanlat_1.pdf", "027",
                                    QString()),
             group + QStringLiteral("/2027001234502.pdf"));
    // Everything after the first point is the extension; the free-name search looks at it too.
    QCOMPARE(
        TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 12345, "1", "2", "x.tar.gz", "2027", QString()),
        group + QStringLiteral("/2027001234503.tar.gz"));
    QVERIFY(prompter.requests().isEmpty());
}

// The download itself succeeds, and the failure comes afterwards, when the store name needs an
// extension that "pontnelkul" doesn't have. The same name fails again after Yes, so two answers
// are needed and No ends the loop with an empty path.
void TestServiceOperations::documentNameWithoutExtension() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    prompter.answer(Answer::Yes);
    prompter.answer(Answer::No);
    QCOMPARE(
        TarifaDokumentumLetolt(tariffPage, kUser, kPassword, 12345, "1", "2", "pontnelkul", "027", QString()),
        QString());
    QCOMPARE(prompter.requests().size(), 2);
    QVERIFY(prompter.lastText().contains(QStringLiteral("kiterjesztés")));
    QCOMPARE(server->requests().size(), 1);  // Yes builds the name again, it does not fetch again
}

// The payload comes back as one text with its "|" separators left in place; splitting it is up to
// the caller. The accented name also shows that the characters survive decoding.
void TestServiceOperations::dataServiceResult() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("data_ok.xml"));
    QCOMPARE(GfbAdatLetolt(kUser, "titkos", "user", "4455", "98765"),
             QStringLiteral("sikeres|nev=Tóth Ödön|rendszam=QWE-321"));
    QVERIFY(prompter.requests().isEmpty());
}

void TestServiceOperations::dataServiceFailures_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("description");
    QTest::newRow("no declaration") << "data_no_declaration.xml" << 200 << "nem a várt szerkezetű";
    QTest::newRow("empty return") << "data_empty_return.xml" << 200 << "nem a várt szerkezetű";
    QTest::newRow("error page") << "error_page.html" << 502 << "nem a várt szerkezetű (HTTP 502).";
    QTest::newRow("empty reply") << "" << 200 << "nem a várt szerkezetű";
}

// The reply arrives but hasn't the expected structure. Only one reply is queued and two questions
// are expected, so Yes must work from the reply already received. The text checked is that of the
// second question.
void TestServiceOperations::dataServiceFailures() {
    QFETCH(QString, reply);
    QFETCH(int, status);
    QFETCH(QString, description);
    test::ScriptedPrompter prompter;
    if (reply.isEmpty())
        server->answer(QByteArray());
    else
        server->answerFile(reply, status);
    prompter.answer(Answer::Yes);
    prompter.answer(Answer::No);
    QCOMPARE(LakasAdatLetolt(kUser, "titkos", "user", "4455", "98765"), QString());
    QCOMPARE(prompter.requests().size(), 2);
    QVERIFY2(prompter.lastText().contains(description), qPrintable(prompter.lastText()));
    QCOMPARE(server->requests().size(), 1);  // Yes reads the same reply again
}

// Unlike a reply with the wrong structure, a fault is answered by sending again: Yes leads to a
// second, identical request and its result is returned. The second half shows that No gives empty
// text.
void TestServiceOperations::dataServiceFaultRetriesSending() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("soap_fault.xml"), 500);
    server->answerFile(QStringLiteral("data_ok.xml"));
    prompter.answer(Answer::Yes);
    QCOMPARE(FeladasBeallit(kUser, "titkos", "user", "4455", "98765", "kgfb"),
             QStringLiteral("sikeres|nev=Tóth Ödön|rendszam=QWE-321"));
    QCOMPARE(prompter.requests().size(), 1);
    QVERIFY(prompter.lastText().contains(QStringLiteral("Belső hiba a szolgáltatásban")));
    QCOMPARE(server->requests().size(), 2);
    QCOMPARE(server->requests()[0].body, server->requests()[1].body);

    server->answerFile(QStringLiteral("soap_fault.xml"), 500);
    prompter.answer(Answer::No);
    QCOMPARE(FeladasBeallit(kUser, "titkos", "user", "4455", "98765", "kgfb"), QString());
}

void TestServiceOperations::dataServiceCheckAddress() {
    test::ScriptedPrompter prompter;
    // Overrides the address for the check only. FeladasEllenoriz goes there, while FeladasBeallit
    // still uses dataServiceAddress.
    Workstation::setValue(services::settingKey::dataServiceCheckAddress,
                          server->url(QStringLiteral("/ellenorzo/ws_adat/HelloServer.php")));
    server->answerFile(QStringLiteral("data_ok.xml"));
    server->answerFile(QStringLiteral("data_ok.xml"));
    FeladasEllenoriz(kUser, "titkos", "user", "4455", "98765", "kgfb");
    // Has to be read between the two calls, because lastRequest moves on with the next one.
    QCOMPARE(server->lastRequest().target, QByteArray("/ellenorzo/ws_adat/HelloServer.php"));
    FeladasBeallit(kUser, "titkos", "user", "4455", "98765", "kgfb");
    QCOMPARE(server->lastRequest().target, QByteArray("/ws_adat/HelloServer.php"));
}

// Shows how a combined identifier turns into an argument list: "k94455/98765" loses its leading
// "k9" and is split at the slash into 4455 and 98765. The order is that of the data calls: the six
// values of the first case fit FeladasBeallit, the five of the second fit LakasAdatLetolt. The
// access word isn't passed in; it is the value init stored.
void TestServiceOperations::dataServiceParameters() {
    QCOMPARE(AdatSzolgaltatasParameterek(kUser, QStringLiteral("k94455/98765"), true),
             (QStringList{kUser, "titkos", "user", "4455", "98765", "kgfb"}));
    QCOMPARE(AdatSzolgaltatasParameterek(kUser, QStringLiteral("l9123/4"), false),
             (QStringList{kUser, "titkos", "user", "123", "4"}));
}

// The payload stands between the first two "~~" markers. Four tildes in a row count as two markers
// around an empty payload, which is valid, whereas a single marker is an error.
void TestServiceOperations::handOverPayload_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("payload");
    QTest::newRow("between") << "x~~abc~~y" << true << "abc";
    QTest::newRow("side by side") << "x~~~~y" << true << "";
    QTest::newRow("first two") << "~~a~~b~~" << true << "a";
    QTest::newRow("one marker") << "x~~abc" << false << "";
    QTest::newRow("none") << "abc" << false << "";
}

// Where no payload is found, the function throws instead of returning empty text, since empty text
// is a valid payload. The payload column has no meaning in those rows.
void TestServiceOperations::handOverPayload() {
    QFETCH(QString, reply);
    QFETCH(bool, found);
    QFETCH(QString, payload);
    if (found)
        QCOMPARE(services::handOverPayload(reply), payload);
    else
        QVERIFY_THROWS_EXCEPTION(services::ServiceError, services::handOverPayload(reply));
}

// Only the fourth argument is filled in, and the call still succeeds. The three cases show three
// outcomes: the text between the markers, a silent empty text for a fault, and a question when the
// markers aren't there.
void TestServiceOperations::handOver() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("shop_ok.xml"));
    QCOMPARE(DokumentumAtvetelKuld({}, {}, {}, "12345", {}), QStringLiteral("rendszam=RTZ-555|dij=45000"));
    // a fault, whatever the letter case of "faultstring", gives an empty text without a question
    server->answerFile(QStringLiteral("shop_fault.xml"), 500);
    QCOMPARE(DokumentumAtvetelKuld({}, {}, {}, "12345", {}), QString());
    QVERIFY(prompter.requests().isEmpty());
    // without two markers: the question returns on Yes, No gives an empty text, nothing is fetched again
    server->answerFile(QStringLiteral("shop_nomarkers.xml"));
    prompter.answer(Answer::Yes);
    prompter.answer(Answer::No);
    QCOMPARE(DokumentumAtvetelKuld({}, {}, {}, "12345", {}), QString());
    QCOMPARE(prompter.requests().size(), 2);
    // One request for each of the three calls. Had the Yes in the last one fetched again, there
    // would be four.
    QCOMPARE(server->requests().size(), 3);
}

void TestServiceOperations::handOverWithoutSettings() {
    // Drops the addresses that init has just stored while the server goes on running, so a request
    // sent by mistake would still be counted.
    test::freshSettings();
    test::ScriptedPrompter prompter;
    prompter.answer(Answer::No);
    QCOMPARE(DokumentumAtvetelKuld({}, {}, {}, "12345", {}), QString());
    QCOMPARE(prompter.requests().size(), 1);
    // The question names the setting's key, which tells the user what has to be filled in.
    QVERIFY(prompter.lastText().contains(services::settingKey::shopAddress));
    QVERIFY(server->requests().isEmpty());
}

// Kind names must match exactly, including case and accents; anything else falls back to "007". So
// "ajánlat" gives 026, but "Ajánlat" and "ajanlat" both give 007. The code then becomes part of
// the stored file name.
void TestServiceOperations::formsKinds() {
    QCOMPARE(services::formsKindCode(QStringLiteral("megbízási szerződés")), QStringLiteral("027"));
    QCOMPARE(services::formsKindCode(QStringLiteral("ajánlat")), QStringLiteral("026"));
    QCOMPARE(services::formsKindCode(QStringLiteral("nyilatkozatok")), QStringLiteral("017"));
    QCOMPARE(services::formsKindCode(QStringLiteral("Ajánlat")), QStringLiteral("007"));
    QCOMPARE(services::formsKindCode(QStringLiteral("ajanlat")), QStringLiteral("007"));
}

// A single reply carries several documents, and the returned paths follow the order in which they
// were written.
void TestServiceOperations::formsWritesEveryDocument() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("forms_ok.xml"));
    const QStringList written = NyomtatvanyokLekerdez({}, {}, "777888", "1", {}, 12345);
    const QString group = dataPath(QStringLiteral("Dokumentumok/0012"));
    // The counter runs separately for each kind: the two 027 documents get 01 and 02, while 007
    // and 017 each start again at 01.
    QCOMPARE(written, (QStringList{group + "/2027001234501.pdf", group + "/2027001234502.pdf",
                                   group + "/2007001234501.jpg", group + "/2017001234501._docx"}));
    QCOMPARE(fileBytes(written[0]), QByteArray("PDF one"));
    QCOMPARE(fileBytes(written[1]), QByteArray("PDF two"));
    QCOMPARE(fileBytes(written[2]), QByteArray("JPEG three"));
    QCOMPARE(filesIn(group).size(), 4);
    QVERIFY(prompter.requests().isEmpty());
}

// No forms is a normal result, not an error: there is no question, and the group folder isn't
// created in advance.
void TestServiceOperations::formsEmptyList() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("forms_empty.xml"));
    QVERIFY(NyomtatvanyokLekerdez({}, {}, "777888", "0", {}, 12345).isEmpty());
    QVERIFY(prompter.requests().isEmpty());
    QVERIFY(!QFileInfo::exists(dataPath(QStringLiteral("Dokumentumok/0012"))));
}

// Answering No for an incomplete document doesn't undo the complete one: its file stays on disk
// and its path is still returned.
void TestServiceOperations::formsIncompleteDocument() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("forms_short.xml"));
    prompter.answer(Answer::No);
    const QStringList written = NyomtatvanyokLekerdez({}, {}, "777888", "1", {}, 12345);
    QCOMPARE(written.size(), 1);
    QCOMPARE(prompter.requests().size(), 1);
    QVERIFY(prompter.lastText().contains(QStringLiteral("hiányos")));
    // The name starts with 2026, so the document that was kept is of kind 026.
    QCOMPARE(filesIn(dataPath(QStringLiteral("Dokumentumok/0012"))), QStringList{"2026001234501.pdf"});

    // a fault asks the question with its text; No writes nothing
    prompter.clear();
    server->answerFile(QStringLiteral("soap_fault.xml"), 500);
    prompter.answer(Answer::No);
    QVERIFY(NyomtatvanyokLekerdez({}, {}, "777888", "1", {}, 4).isEmpty());
    QVERIFY(prompter.lastText().contains(QStringLiteral("Belső hiba a szolgáltatásban")));
}

}  // namespace tst_serviceoperations

// Supplies main with an application object and runs the test class. The moc file has to be
// included here because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_serviceoperations::TestServiceOperations)
#include "tst_serviceoperations.moc"
