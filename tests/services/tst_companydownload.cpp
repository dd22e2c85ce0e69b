/*
 * Runs the document download, DokumentumokLetoltese, against a local reply server and checks what
 * it tells the user, what it sends, which progress calls it makes and which files it leaves.
 * Before each test function init builds a new session, database and server. A test then queues
 * replies in the order the download will ask for them: the list, then for each item the document
 * and the mark. Afterwards the server gives back the recorded requests, ScriptedPrompter the
 * questions and messages, and RecordingSink the progress calls. The first tests need no download
 * and check how ids, file names and folder paths are derived.
 */
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/coreschema.h"
#include "db/paths.h"
#include "replyserver.h"
#include "scriptedprompter.h"
#include "services/servicesschema.h"
#include "shell/companydownload.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace kelvora;

namespace {
// Holds &, < and > as well as a non-ASCII letter, so its form inside an XML envelope differs from
// the raw form kept in the szotar table.
const QString kPassword = QStringLiteral("Jel&szó<1>");

// Turns each progress call into one text in a single list, so a test compares the whole sequence,
// order included, in one QCOMPARE. An extra, missing or misplaced call fails the test.
class RecordingSink final : public ProgressSink {
  public:
    void showProgress() override { events << QStringLiteral("show"); }
    void hideProgress() override { events << QStringLiteral("hide"); }
    void setProgressRange(int minimum, int maximum) override {
        events << QStringLiteral("range %1-%2").arg(minimum).arg(maximum);
    }
    void setProgressValue(int value) override { events << QStringLiteral("value %1").arg(value); }
    void setHourglass(bool on) override {
        events << (on ? QStringLiteral("hourglass") : QStringLiteral("normal"));
    }
    // Grows for the life of the sink and is not cleared between runs, so each download under test
    // needs its own sink.
    QStringList events;
};

// Takes the id out of a recorded request by matching the exact element text, type attribute
// included. A body without that element gives a null string, so comparing with an expected id also
// proves that the element was sent.
QString fileId(const test::ReplyServer::Request& r) {
    static const QRegularExpression re(QStringLiteral("<File_id xsi:type=\"xsd:string\">([^<]*)</File_id>"));
    const auto m = re.match(QString::fromUtf8(r.body));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Tells a mark request from a list or document request by the operation name in the raw body.
bool isMark(const test::ReplyServer::Request& r) {
    return r.body.contains("setKelvora_Set_Downloaded_File");
}

// A list with a single item. Its Name, egy_5.jpg, carries the number 5 while its Id is 2, so a
// test can tell which of the two ends up in the mark.
QByteArray oneItemList() {
    return "<?xml "
           "version=\"1.0\"?><E><B><R><Status_code>0</Status_code><item><Name>egy_5.jpg</Name><Nev>Egy</Nev>"
           "<Tarifa_id>1</Tarifa_id><Id>2</Id></item></R></B></E>";
}
}  // namespace

// Qt Test runs the private slots in the order of declaration and pairs each test with the slot of
// the same name ending in _data, so a renamed test needs its data slot renamed too.
class TestCompanyDownload : public QObject {
    Q_OBJECT
  private slots:
    // Rows added at this point go into Qt Test's global table, and each test function then runs
    // once for every global row, multiplied by its own data rows.
    void initTestCase_data() { test::addBackendRows(); }
    // Runs once, before the first init opens a database, so the schemas are registered by the time
    // openFresh is called.
    void initTestCase() {
        db::registerCoreSchema();
        services::registerServicesSchema();
    }
    void init();
    // Qt Test calls this after a failed test as well, so neither the server nor the session state
    // reaches the next test.
    void cleanup() {
        server.reset();
        resetMunkamenet();
    }

    void uploadNames_data();
    void uploadNames();
    void fileNames();
    void faxFolders();

    void missingCompanyData_data();
    void missingCompanyData();
    void noList_data();
    void noList();
    void emptyList();
    void faxFolderCannotBeMade_data();
    void faxFolderCannotBeMade();
    void downloadsAndMarks();
    void serviceUserMarksNothing();
    void failedDocumentNotMarked();
    void namesFromReplyStayInside();
    void oneItemProgressRange();
    void secondStartDoesNothing();

  private:
    void addCompanyRows(bool user, bool password);
    // Follows the FaxMappa value that init sets; a test that changes that setting can't use this
    // path to find its files.
    QString downloads() const { return dataPath(QStringLiteral("Fax/letöltések")); }
    // Set from init until cleanup, and replaced for each test, so requests and queued replies
    // start empty.
    std::unique_ptr<test::ReplyServer> server;
};

// The order matters: the session is reset before its fields are filled, the server must exist
// before its address can be taken, and the company rows need the connection that has just been
// opened. The user anna differs from the service user Rgazda, so marks are sent unless a test
// changes the name.
void TestCompanyDownload::init() {
    test::freshSettings();
    test::freshDataFolder();
    resetMunkamenet();
    munkamenet().FoKapcsolat = test::openFresh();
    server = std::make_unique<test::ReplyServer>();
    munkamenet().TarifaOldalUrl = server->url(QStringLiteral("/qv_tarifalo/qv_tarifa_eles/index.php?"));
    munkamenet().FaxMappa = QStringLiteral("Fax\\");
    munkamenet().FelhasznaloNev = QStringLiteral("anna");
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("10"));
    Workstation::setValue(QStringLiteral("SzervizFelhasznaloNev"), QStringLiteral("Rgazda"));
    addCompanyRows(true, true);
}

// Deletes both rows before inserting, so a test can call it again after init and end up with
// exactly the rows it asks for. With user false and password true, just JELSZO remains.
void TestCompanyDownload::addCompanyRows(bool user, bool password) {
    db::Connection& conn = munkamenet().fo();
    conn.execute(QStringLiteral("DELETE FROM szotar WHERE KOD IN ('BETOLT', 'JELSZO')"));
    if (user)
        conn.execute(QStringLiteral("INSERT INTO szotar (TKOD, KOD, NEV) VALUES ('0', 'BETOLT', ?)"),
                     {QStringLiteral("Kelvora Kft.")});
    if (password)
        conn.execute(QStringLiteral("INSERT INTO szotar (TKOD, KOD, NEV) VALUES ('0', 'JELSZO', ?)"),
                     {kPassword});
}

// The extension starts at the first point, so x.tar.gz gives .tar.gz and not .gz. The id is what
// follows the last underscore of the rest: a_b_77 gives 77, and a name without an underscore is
// taken whole.
void TestCompanyDownload::uploadNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("id");
    QTest::newRow("simple") << "ajanlat_345.pdf"
                            << ".pdf"
                            << "345";
    QTest::newRow("underscores") << "a_b_77.pdf"
                                 << ".pdf"
                                 << "77";
    QTest::newRow("two points") << "x.tar.gz"
                                << ".tar.gz"
                                << "x";
    QTest::newRow("no point") << "scan_12"
                              << ""
                              << "12";
}

void TestCompanyDownload::uploadNames() {
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, id);
    const auto parts = companydownload::splitUploadName(name);
    QCOMPARE(parts.extension, extension);
    QCOMPARE(parts.fileId, id);
}

void TestCompanyDownload::fileNames() {
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 3));
    // The hour has no leading zero while minutes and seconds do: 09:07:03 becomes 90703, which
    // makes 13 digits with the date. In the names, quotes are dropped, * turns into x and M:R:G:
    // becomes MRG.
    QCOMPARE(companydownload::downloadFileName("Kiss \"Béla\"", "ABC-123", "M:R:G:", "Első*Biztosító", when,
                                               ".pdf"),
             QStringLiteral("Kiss Béla_ABC-123_MRG_ElsőxBiztosító_2024030590703.pdf"));
    // Empty parts keep their separators, hence four underscores in front. An hour of two digits
    // gives a stamp of 14 digits.
    QCOMPARE(companydownload::downloadFileName("", "", "", "",
                                               QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)), ".jpg"),
             QStringLiteral("____20241231235958.jpg"));
    // Slashes and backslashes turn into underscores in the extension as well as in the names, so
    // the result is a single file name. The colon in d:e becomes an underscore here, unlike those
    // in M:R:G:.
    QCOMPARE(companydownload::downloadFileName("../../x", "a/b\\c", "d:e", "f", when, ".pdf/../y"),
             QStringLiteral("_.._x_a_b_c_d_e_f_2024030590703.pdf_.._y"));
}

void TestCompanyDownload::faxFolders() {
    // A relative setting is resolved against the data folder, and its closing backslash is
    // dropped. Each .. step becomes an underscore, so the path can't climb out; an absolute path
    // is kept, and an empty setting stays empty.
    QCOMPARE(companydownload::faxFolderPath(QStringLiteral("Fax\\")), dataPath(QStringLiteral("Fax")));
    QCOMPARE(companydownload::faxFolderPath(QStringLiteral("..\\..\\Fax\\")),
             dataPath(QStringLiteral("_/_/Fax")));
    QCOMPARE(companydownload::faxFolderPath(QStringLiteral("/srv/fax\\")), QStringLiteral("/srv/fax"));
    QCOMPARE(companydownload::faxFolderPath(QString()), QString());
}

void TestCompanyDownload::missingCompanyData_data() {
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("no user") << false << true << "A betöltéshez a cég adatait meg kell adni!";
    QTest::newRow("no password") << true << false << "A betöltéshez a cég jelszavát meg kell adni!";
}

void TestCompanyDownload::missingCompanyData() {
    QFETCH(bool, user);
    QFETCH(bool, password);
    QFETCH(QString, message);
    // init has already stored both rows; this call replaces them with the incomplete set of the
    // data row.
    addCompanyRows(user, password);
    test::ScriptedPrompter prompter;
    RecordingSink sink;
    DokumentumokLetoltese(sink, CompanyDownloadContext::munkamenetbol());
    QCOMPARE(prompter.texts(), QStringList{message});
    QCOMPARE(prompter.requests()[0].kind, PromptRequest::Message);
    // The check comes before any network call: the hourglass is set and taken back, but no
    // progress bar is shown.
    QCOMPARE(sink.events, (QStringList{"hourglass", "normal"}));
    QVERIFY(server->requests().isEmpty());
}

void TestCompanyDownload::noList_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    const QString none = QStringLiteral("Nincs letölthető dokumentum.");
    QTest::newRow("refused") << "upload_list_refused.xml" << none;
    QTest::newRow("fault") << "soap_fault.xml" << none;
    QTest::newRow("not xml") << "error_page.html" << none;
    // the user answered No to the retry question: the download was given up, not empty
    QTest::newRow("silent, no retry") << "-" << QStringLiteral("A dokumentumok letöltését megszakította.");
}

void TestCompanyDownload::noList() {
    QFETCH(QString, reply);
    QFETCH(QString, message);
    test::ScriptedPrompter prompter;
    // The silent case needs a short limit, half a second, and an answer for the retry question.
    // The other replies arrive at once and lead to no question.
    if (reply == QLatin1String("-")) {
        Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("0.5"));
        server->silent();
        prompter.answer(Answer::No);
    } else {
        server->answerFile(reply, reply == QLatin1String("upload_list_refused.xml") ? 200 : 500);
    }
    RecordingSink sink;
    DokumentumokLetoltese(sink, CompanyDownloadContext::munkamenetbol());
    QCOMPARE(prompter.lastText(), message);
    // Two prompts in the silent case, the retry question and then the closing message; one in the
    // others.
    QCOMPARE(prompter.requests().size(), reply == QLatin1String("-") ? 2 : 1);
    // the bar shows while the service is waited for, and is gone before the message
    QCOMPARE(sink.events, (QStringList{"hourglass", "range 0-0", "show", "hide", "normal"}));
    QVERIFY(!QFileInfo::exists(dataPath(QStringLiteral("Fax"))));
}

void TestCompanyDownload::emptyList() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("upload_list_none.xml"));
    RecordingSink sink;
    DokumentumokLetoltese(sink, CompanyDownloadContext::munkamenetbol());
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nincs új feltöltött fájl!")});
    QCOMPARE(server->requests().size(), 1);
}

void TestCompanyDownload::faxFolderCannotBeMade_data() {
    QTest::addColumn<QString>("fax");
    QTest::newRow("empty setting") << "";
    QTest::newRow("under a file") << "blocker/Fax\\";
}

void TestCompanyDownload::faxFolderCannotBeMade() {
    QFETCH(QString, fax);
    {
        // A plain file with the name of a needed folder makes it impossible to create blocker/Fax.
        // The inner block closes the file before the download starts.
        QFile blocker(dataPath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    munkamenet().FaxMappa = fax;
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("upload_list_ok.xml"));
    RecordingSink sink;
    DokumentumokLetoltese(sink, CompanyDownloadContext::munkamenetbol());
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("A letöltés nem futtatható, mert nem létezik a faxok mappája.")});
    // The folder is looked at after the list has arrived, so one request has gone out, but no
    // document is asked for.
    QCOMPARE(server->requests().size(), 1);
    QCOMPARE(sink.events, (QStringList{"hourglass", "range 0-0", "show", "hide", "normal"}));
}

void TestCompanyDownload::downloadsAndMarks() {
    test::ScriptedPrompter prompter;
    // One list and two pairs of document and mark. The queue must match the order of the calls,
    // since a reply goes to whichever request comes next.
    server->answerFile(QStringLiteral("upload_list_ok.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("mark_ok.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("mark_ok.xml"));
    RecordingSink sink;
    DokumentumokLetoltese(sink, CompanyDownloadContext::munkamenetbol());
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("A letöltés befejeződött")});
    // The range 0-0 stands while the list is awaited; once two items are known it becomes 0-2 and
    // the bar is shown again.
    QCOMPARE(sink.events, (QStringList{"hourglass", "range 0-0", "show", "range 0-2", "show", "value 0",
                                       "value 1", "value 2", "hide", "normal"}));
    const auto& requests = server->requests();
    QCOMPARE(requests.size(), 5);
    QVERIFY(requests[1].body.contains("<Tarifa_id xsi:type=\"xsd:string\">1001</Tarifa_id>"));
    QVERIFY(requests[1].body.contains("<Doc_Name xsi:type=\"xsd:string\">ajanlat_345.pdf</Doc_Name>"));
    QVERIFY(isMark(requests[2]));
    QCOMPARE(fileId(requests[2]), QStringLiteral("345"));
    QVERIFY(requests[3].body.contains("<Id xsi:type=\"xsd:string\">57</Id>"));
    QCOMPARE(fileId(requests[4]), QStringLiteral("77"));

    // Sorting by name puts Kiss before Nagy, which the fixed indexes below depend on.
    const QStringList files = QDir(downloads()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    QVERIFY2(QRegularExpression(QStringLiteral("^Kiss Béla_ABC-123_KGFB_ElsőxBiztosító_\\d{13,14}\\.pdf$"))
                 .match(files[0])
                 .hasMatch(),
             qPrintable(files[0]));
    // The second item has an empty second part, which leaves two underscores in a row. The stamp
    // may have 13 or 14 digits, depending on the hour at which the test runs.
    QVERIFY2(QRegularExpression(QStringLiteral("^Nagy Éva__MRG_Második_\\d{13,14}\\.pdf$"))
                 .match(files[1])
                 .hasMatch(),
             qPrintable(files[1]));
    QFile stored(QDir(downloads()).absoluteFilePath(files[0]));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), QByteArray("%PDF-1.4 Kelvora test document\n"));
}

void TestCompanyDownload::serviceUserMarksNothing() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("upload_list_ok.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    RecordingSink sink;
    // init stores Rgazda as SzervizFelhasznaloNev, and the name in the context must equal it for
    // the marks to be left out. Both documents are still saved, so there are three requests: the
    // list and two documents.
    CompanyDownloadContext ctx = CompanyDownloadContext::munkamenetbol();
    ctx.felhasznaloNev = QStringLiteral("Rgazda");  // the user the menu handed in; the session holds "anna"
    DokumentumokLetoltese(sink, ctx);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("A letöltés befejeződött")});
    QCOMPARE(server->requests().size(), 3);
    for (const auto& r : server->requests()) QVERIFY(!isMark(r));
    QCOMPARE(QDir(downloads()).entryList(QDir::Files).size(), 2);
}

void TestCompanyDownload::failedDocumentNotMarked() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("upload_list_ok.xml"));
    server->answerFile(QStringLiteral("tariff_document_bad.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("mark_ok.xml"));
    // Answers the retry question for the first document. No gives up that document alone; the loop
    // goes on to the second, which is saved and marked as 77.
    prompter.answer(Answer::No);
    RecordingSink sink;
    DokumentumokLetoltese(sink, CompanyDownloadContext::munkamenetbol());
    QCOMPARE(prompter.requests().size(), 2);
    QCOMPARE(prompter.lastText(), QStringLiteral("A letöltés befejeződött"));
    const auto& requests = server->requests();
    QCOMPARE(requests.size(), 4);
    QVERIFY(!isMark(requests[1]) && !isMark(requests[2]));
    QCOMPARE(fileId(requests[3]), QStringLiteral("77"));
    const QStringList files = QDir(downloads()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].startsWith(QStringLiteral("Nagy Éva")));
    QVERIFY(!prompter.requests()[0].text.contains(kPassword));
}

void TestCompanyDownload::namesFromReplyStayInside() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("upload_list_paths.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("mark_ok.xml"));
    RecordingSink sink;
    DokumentumokLetoltese(sink, CompanyDownloadContext::munkamenetbol());
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("A letöltés befejeződött")});
    // Request 0 is the list, 1 the document and 2 the mark, so the id is still cut correctly from
    // a name that contains path parts.
    QCOMPARE(fileId(server->requests()[2]), QStringLiteral("9"));
    const QStringList files = QDir(downloads()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(!files[0].contains(QLatin1Char('/')));
    // nothing beside the download folder and the database files
    QCOMPARE(QDir(dataPath(QStringLiteral("Fax"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("letöltések")});
    QVERIFY(!QFileInfo::exists(dataFolder() + QStringLiteral("/../etc")));
}

void TestCompanyDownload::oneItemProgressRange() {
    test::ScriptedPrompter prompter;
    server->answer(oneItemList());
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("mark_ok.xml"));
    RecordingSink sink;
    DokumentumokLetoltese(sink, CompanyDownloadContext::munkamenetbol());
    // With one item the last value is 0, whereas the run with two items goes on to value 2.
    QCOMPARE(sink.events, (QStringList{"hourglass", "range 0-0", "show", "range 0-1", "show", "value 0",
                                       "hide", "normal"}));
    // The id comes from the upload name, egy_5.jpg, and not from the item's Id of 2.
    QCOMPARE(fileId(server->requests()[2]), QStringLiteral("5"));
    QVERIFY(QDir(downloads()).entryList(QDir::Files)[0].endsWith(QStringLiteral(".jpg")));
}

void TestCompanyDownload::secondStartDoesNothing() {
    test::ScriptedPrompter prompter;
    server->answer(oneItemList());
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("mark_ok.xml"));
    RecordingSink first;
    RecordingSink second;
    bool tried = false;
    // The zero timer fires once the first download waits in an event loop for its reply, so the
    // second start happens in the middle of the first.
    QTimer::singleShot(0, [&] {
        DokumentumokLetoltese(second, CompanyDownloadContext::munkamenetbol());
        tried = true;
    });
    DokumentumokLetoltese(first, CompanyDownloadContext::munkamenetbol());
    QVERIFY(tried);
    // The refused start doesn't even set the hourglass, so it can't disturb the cursor or the bar
    // of the running download.
    QVERIFY(second.events.isEmpty());
    QCOMPARE(server->requests().size(), 3);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("A letöltés befejeződött")});
}

// Supplies main and runs the slots. The class with Q_OBJECT is declared in a source file, so the
// generated moc file has to be included after it.
QTEST_MAIN(TestCompanyDownload)
#include "tst_companydownload.moc"
