/*
 * Checks the building blocks that service calls share: reading XML replies, building envelopes,
 * decoding base64, naming document files and sending HTTP requests. The reader and file tests work
 * on literals, reply files and a fresh data folder. The sending tests script a local ReplyServer
 * with answers, closed connections or silence, and script the user's replies in ScriptedPrompter.
 * Operation asks whether to try again after a failure, whereas HttpKeresKuld shows one message and
 * returns an empty string. Those two and the readers are judged by their result together with the
 * number and text of the prompts.
 */
#include "common/rules/prompt.h"
#include "common/rules/workstation.h"
#include "db/paths.h"
#include "replyserver.h"
#include "scriptedprompter.h"
#include "services/documentfiles.h"
#include "services/httpclient.h"
#include "services/httpkeres.h"
#include "services/serviceerror.h"
#include "services/soapcall.h"
#include "services/soapenvelope.h"
#include "services/xmlreply.h"
#include "testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelvora;
using namespace kelvora::services;

namespace {
// Parses through the same loader as real replies. A mistake in the literal gives a document
// without children and no error here, so it shows up later as empty values.
QDomDocument doc(const char* xml) {
    return loadReplyDocument(QByteArray(xml));
}

// Creates the folders on the way as well. QVERIFY returns from the function it stands in, so a
// file that can't be opened marks the test as failed but lets the caller go on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
}  // namespace

class TestServiceCore : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test function and each data row, so running numbers start over and no
    // Dokumentumok folder exists until a test makes one.
    void init() {
        test::freshSettings();
        test::freshDataFolder();
    }

    void readersTakeFirstElementOfExactName();
    void readerWithoutDocumentAsksAndGivesEmpty();
    void attributeReader();
    void malformedReplyGivesEmptyDocument();
    void positionsSkipWhitespaceText();
    void soapFaultRecognised();
    void escapingKeepsEnvelopeWellFormed();
    void base64_data();
    void base64();
    void documentPath_data();
    void documentPath();
    void documentPathRunningNumbers();
    void documentPathNeedsStoreFolder();
    void newFileNeverReplacesAnother();

    void httpKeresKuldReturnsAnswerWhateverStatus();
    void httpKeresKuldFailureShowsDescription_data();
    void httpKeresKuldFailureShowsDescription();
    void failedSendingRetriesSameEnvelope();
    void noEndsWithoutFurtherMessage();
    void silentServerEndsInRetryQuestion();
    void secondCallWhileOneRunsIsRefused();
    void certificatesAreVerified();
    void secretsNeverShown();
};

void TestServiceCore::readersTakeFirstElementOfExactName() {
    const QDomDocument d =
        doc("<r><a><Status>bel<b>ső</b></Status></a><Status>külső</Status><status>kisbetűs</status>"
            "<item><Name>egy</Name></item><item><Name>kettő</Name></item></r>");
    test::ScriptedPrompter prompter;
    // The first Status in document order is the nested one, and the text of its child elements is
    // joined in: bel and ső give belső.
    QCOMPARE(XmlElemSzovegOlvas(d, QStringLiteral("Status")), QStringLiteral("belső"));
    QCOMPARE(XmlElemSzovegOlvas(d, QStringLiteral("status")), QStringLiteral("kisbetűs"));
    // Names are case sensitive. A name that isn't found gives an empty string without a question,
    // as the check on the prompter at the end confirms.
    QCOMPARE(XmlElemSzovegOlvas(d, QStringLiteral("STATUS")), QString());
    const QList<QDomElement> items = elementsNamed(d, QStringLiteral("item"));
    QCOMPARE(items.size(), 2);
    // Reading from an element searches below that element, so the second item gives its own Name
    // and not the first one in the document.
    QCOMPARE(XmlElemSzovegOlvas(items[1], QStringLiteral("Name")), QStringLiteral("kettő"));
    QVERIFY(prompter.requests().isEmpty());
}

void TestServiceCore::readerWithoutDocumentAsksAndGivesEmpty() {
    test::ScriptedPrompter prompter;
    // Yes reads the same null node again and fails again, so a second question follows; No ends it
    // with an empty string. Without a No in the script the reader would keep asking.
    prompter.answer(Answer::Yes);
    prompter.answer(Answer::No);
    QCOMPARE(XmlElemSzovegOlvas(QDomNode(), QStringLiteral("Status")), QString());
    QCOMPARE(prompter.requests().size(), 2);
    QCOMPARE(prompter.requests()[0].kind, PromptRequest::YesNo);
    QVERIFY(prompter.lastText().startsWith(
        QStringLiteral("Hiba történt az adatok letöltése közben.\nA hiba leírása: ")));
    QVERIFY(prompter.lastText().endsWith(QStringLiteral("\n\nMegpróbálja újból a letöltést?")));
}

void TestServiceCore::attributeReader() {
    const QDomDocument d = doc("<r><Mezo Value=\"it's 'a' &amp; b\"/><Mezo Value=\"masodik\"/><Ures/></r>");
    test::ScriptedPrompter prompter;
    // Only the first Mezo is read. The parser resolves &amp;, and the reader replaces each
    // apostrophe with a backtick.
    QCOMPARE(XmlAttributumOlvas(d, QStringLiteral("Mezo"), QStringLiteral("Value")),
             QStringLiteral("it`s `a` & b"));
    // A missing element is an ordinary empty result. An element that lacks the attribute counts as
    // a failure and leads to the retry question.
    QCOMPARE(XmlAttributumOlvas(d, QStringLiteral("Nincs"), QStringLiteral("Value")), QString());
    QVERIFY(prompter.requests().isEmpty());
    // An element without the attribute: asked again on Yes, empty on No.
    prompter.answer(Answer::Yes);
    prompter.answer(Answer::No);
    QCOMPARE(XmlAttributumOlvas(d, QStringLiteral("Ures"), QStringLiteral("Value")), QString());
    QCOMPARE(prompter.requests().size(), 2);
}

void TestServiceCore::malformedReplyGivesEmptyDocument() {
    // The bodies are an unclosed root, an empty reply, HTML with an unclosed br, and an error
    // page.
    for (const QByteArray& body :
         {QByteArray("<a><Status>x</Status>"), QByteArray(), QByteArray("<html><br></html>"),
          test::replyFile(QStringLiteral("error_page.html"))}) {
        const QDomDocument d = loadReplyDocument(body);
        // The document is empty but not null. That difference matters to the readers: a null node
        // makes them ask the user, while an empty document just holds no such element.
        QVERIFY(!d.isNull());
        QCOMPARE(d.childNodes().count(), 0);
        test::ScriptedPrompter prompter;
        QCOMPARE(XmlElemSzovegOlvas(d, QStringLiteral("Status")), QString());
        QVERIFY(prompter.requests().isEmpty());
    }
}

void TestServiceCore::positionsSkipWhitespaceText() {
    const QDomDocument d =
        doc("<?xml version=\"1.0\"?>\n<E>\n  <B>\n    <R>\n      <V>érték</V>\n    </R>\n  </B>\n</E>\n");
    // Child 0 of the document is the XML declaration, so 1 is E; then come B, R, V and the text
    // inside V. The line breaks and indents between the elements don't count as children.
    const auto node = childAtPath(d, {1, 0, 0, 0, 0});
    QVERIFY(node.has_value());
    QCOMPARE(node->nodeValue(), QStringLiteral("érték"));
    // One step further would go below the text node, which has no children, so the result is an
    // empty optional.
    QVERIFY(!childAtPath(d, {1, 0, 0, 0, 0, 0}).has_value());
    QVERIFY(!childAtPath(doc("<E><B/></E>"), {1}).has_value());  // no declaration: no child 1
}

void TestServiceCore::soapFaultRecognised() {
    // The fault text comes back in an optional, so a caller can tell a fault from a normal reply.
    // A reply that isn't SOAP at all is not taken for a fault either.
    const auto fault = soapFault(loadReplyDocument(test::replyFile(QStringLiteral("soap_fault.xml"))));
    QVERIFY(fault.has_value());
    QCOMPARE(*fault, QStringLiteral("Belső hiba a szolgáltatásban"));
    QVERIFY(!soapFault(loadReplyDocument(test::replyFile(QStringLiteral("csekk_ok.xml")))).has_value());
    QVERIFY(!soapFault(loadReplyDocument("<html/>")).has_value());
}

void TestServiceCore::escapingKeepsEnvelopeWellFormed() {
    const QString value = QStringLiteral("a&b<c>d\"e'f ő\t");
    // Each special character is escaped exactly once. Had the ampersand been replaced after the
    // others, < would come out as &amp;lt; and not &lt;. The tab and the non-ASCII letter stay as
    // they are.
    QCOMPARE(xmlEscape(value), QStringLiteral("a&amp;b&lt;c&gt;d&quot;e&apos;f ő\t"));
    // The namespace contains an ampersand too, so the parse below fails unless the head escapes
    // its argument as well as the parameter.
    const QString envelope = envelopeHead(QStringLiteral("urn:x&y")) + QStringLiteral("<ns1:m>") +
                             stringParam(QStringLiteral("Company_password"), value) +
                             QStringLiteral("</ns1:m>") + envelopeTail();
    QDomDocument parsed;
    // Without namespace processing, prefixed names such as ns1:m are kept as plain tag names, and
    // the unprefixed parameter is found by its own name.
    QVERIFY(parsed.setContent(envelope.toUtf8(), false));
    QCOMPARE(XmlElemSzovegOlvas(parsed, QStringLiteral("Company_password")), value);
    QVERIFY(!envelope.startsWith(QStringLiteral("<?xml")));
}

void TestServiceCore::base64_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << true << QByteArray();
    QTest::newRow("plain") << QStringLiteral("aGVsbG8gdmlsw6Fn") << true << QByteArray("hello vil\xc3\xa1g");
    // Line ends, spaces and tabs inside the text are skipped, so broken lines give the same bytes
    // as the plain row.
    QTest::newRow("line breaks") << QStringLiteral("aGVs\r\nbG8g\n dmls\tw6Fn\n") << true
                                 << QByteArray("hello vil\xc3\xa1g");
    QTest::newRow("padding") << QStringLiteral("YQ==") << true << QByteArray("a");
    // A character outside the alphabet makes the whole text invalid; it isn't skipped and no
    // partial result is given.
    QTest::newRow("foreign character") << QStringLiteral("aGVs#bG8=") << false << QByteArray();
    QTest::newRow("non-ascii") << QStringLiteral("aGVsőbG8=") << false << QByteArray();
    // Five characters are one full group of four and one left over. A single character carries 6
    // bits, too few for a byte.
    QTest::newRow("single trailing character") << QStringLiteral("aGVsb") << false << QByteArray();
    QTest::newRow("html") << QStringLiteral("<html>") << false << QByteArray();
}

void TestServiceCore::base64() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QByteArray, bytes);
    const auto decoded = Base64Dekodol(text);
    // Must come before the value is read: QCOMPARE leaves the function on a mismatch, so an empty
    // optional is not dereferenced below.
    QCOMPARE(decoded.has_value(), valid);
    if (valid) QCOMPARE(*decoded, bytes);
}

void TestServiceCore::documentPath_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("owner");
    QTest::addColumn<QString>("codeAfter");
    QTest::addColumn<QString>("expected");  // relative to the data folder
    // The name is the code, the owner padded to seven digits and a running number: 2027, 0012345
    // and 01. The folder is the first four digits of the padded owner, 0012.
    QTest::newRow("example") << "027" << 12345 << "2027"
                             << "Dokumentumok/0012/2027001234501";
    QTest::newRow("owner 0") << "007" << 0 << "2007"
                             << "Dokumentumok/0000/2007000000001";
    // An owner of eight digits is not cut. The name becomes one character longer, and the folder
    // is still made from the first four digits, 1234.
    QTest::newRow("eight digits") << "026" << 12345678 << "2026"
                                  << "Dokumentumok/1234/20261234567801";
    // A code of four characters is used unchanged; shorter ones get a 2 in front. So 17 becomes
    // 217 and is not padded to four characters.
    QTest::newRow("four characters") << "3001" << 7 << "3001"
                                     << "Dokumentumok/0000/3001000000701";
    QTest::newRow("two characters") << "17" << 7 << "217"
                                    << "Dokumentumok/0000/217000000701";
}

void TestServiceCore::documentPath() {
    QFETCH(QString, code);
    QFETCH(int, owner);
    QFETCH(QString, codeAfter);
    QFETCH(QString, expected);
    // The store folder must exist beforehand; the function creates only the numbered folder inside
    // it.
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("Dokumentumok"))));
    const QString path = DokumentumUtvonalKepez(code, owner);
    // The code is passed by reference and comes back changed, so the caller sees 2027 where it
    // passed 027.
    QCOMPARE(code, codeAfter);
    QCOMPARE(path, QDir(dataFolder()).absoluteFilePath(expected));
    QVERIFY(QFileInfo(QFileInfo(path).absolutePath()).isDir());
}

void TestServiceCore::documentPathRunningNumbers() {
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("Dokumentumok/0012"))));
    const QString folder = dataPath(QStringLiteral("Dokumentumok/0012"));
    QString code = QStringLiteral("027");
    // another extension does not take the name; pdf, jpg and tif do
    touch(folder + QStringLiteral("/2027001234501.docx"));
    // The call has also changed code to 2027, which is why it is set back before the next one.
    QCOMPARE(DokumentumUtvonalKepez(code, 12345), folder + QStringLiteral("/2027001234501"));
    // ... unless the caller names that extension
    code = QStringLiteral("027");
    QCOMPARE(DokumentumUtvonalKepez(code, 12345, QStringLiteral("docx")),
             folder + QStringLiteral("/2027001234502"));
    touch(folder + QStringLiteral("/2027001234501.pdf"));
    touch(folder + QStringLiteral("/2027001234502.jpg"));
    touch(folder + QStringLiteral("/2027001234503.tif"));
    // Here code is still 2027 from the previous call. Having four characters it stays as it is, so
    // the prefix is the same. Numbers 01 to 03 are taken by three different extensions, which
    // leaves 04.
    QCOMPARE(DokumentumUtvonalKepez(code, 12345), folder + QStringLiteral("/2027001234504"));
    // Fills 04 to 99, so that with the three files above no number of two digits is free.
    for (int n = 4; n <= 99; ++n)
        touch(folder + QStringLiteral("/20270012345%1.pdf").arg(n, 2, 10, QLatin1Char('0')));
    // After 99 the running number takes three digits and the name grows; it doesn't wrap round to
    // a used number.
    QCOMPARE(DokumentumUtvonalKepez(code, 12345), folder + QStringLiteral("/20270012345100"));
}

void TestServiceCore::documentPathNeedsStoreFolder() {
    QString code = QStringLiteral("027");
    // A missing store folder is an error and isn't made on the way, as the next check shows.
    QVERIFY_THROWS_EXCEPTION(ServiceError, DokumentumUtvonalKepez(code, 12345));
    QVERIFY(!QFileInfo::exists(dataPath(QStringLiteral("Dokumentumok"))));
}

void TestServiceCore::newFileNeverReplacesAnother() {
    const QString folder = dataPath(QStringLiteral("cel"));
    QVERIFY(QDir().mkpath(folder));
    touch(folder + QStringLiteral("/a.pdf"));
    // The existing file keeps its name and content; the new one gets a number before the
    // extension, and the returned path tells the caller which name was used.
    const QString second = writeNewFile(folder, QStringLiteral("a.pdf"), "uj");
    QCOMPARE(second, folder + QStringLiteral("/a (2).pdf"));
    QFile old(folder + QStringLiteral("/a.pdf"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("x"));
    // a name from outside stays inside the folder
    const QString inside = writeNewFile(folder, QStringLiteral("../../kivul.pdf"), "y");
    QCOMPARE(QFileInfo(inside).absolutePath(), folder);
    QVERIFY_THROWS_EXCEPTION(ServiceError,
                             writeNewFile(folder + QStringLiteral("/nincs"), QStringLiteral("b.pdf"), "z"));
    // The three files are a.pdf, a (2).pdf and the one made from ../../kivul.pdf.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
}

void TestServiceCore::httpKeresKuldReturnsAnswerWhateverStatus() {
    test::ReplyServer server;
    test::ScriptedPrompter prompter;
    server.answer("Az Ön címe: 10.1.2.3", 200, "text/plain; charset=utf-8");
    // The arguments x, y and z leave no trace in the request: it is a POST with an empty body and
    // with neither a SOAPAction nor a Content-Type header.
    QCOMPARE(HttpKeresKuld(server.url(QStringLiteral("/index.php")), QStringLiteral("x"), QStringLiteral("y"),
                           QStringLiteral("z"), QString()),
             QStringLiteral("Az Ön címe: 10.1.2.3"));
    const auto request = server.lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/index.php"));
    QVERIFY(request.body.isEmpty());
    QVERIFY(!request.headers.contains("soapaction"));
    QVERIFY(!request.headers.contains("content-type"));

    // A status of 500 is still an answer: the body is returned and nothing is shown. Failures in
    // the sense of the next test are those where no answer arrives.
    server.answer("belső hiba", 500, "text/plain; charset=utf-8");
    QCOMPARE(HttpKeresKuld(server.url(QStringLiteral("/bf_api.php?cmd=b")), {}, {}, {}, {}),
             QStringLiteral("belső hiba"));
    QCOMPARE(server.lastRequest().target, QByteArray("/bf_api.php?cmd=b"));
    QVERIFY(prompter.requests().isEmpty());
}

void TestServiceCore::httpKeresKuldFailureShowsDescription_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("refused") << "refused";
    QTest::newRow("closed") << "closed";
    QTest::newRow("silent") << "silent";
    QTest::newRow("not an address") << "bad";
}

void TestServiceCore::httpKeresKuldFailureShowsDescription() {
    QFETCH(QString, kind);
    // The decimal comma is understood as well as the point. If it weren't, the silent row would
    // wait for the default of 60 seconds and miss the limit of 5 seconds below.
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("0,3"));
    test::ReplyServer server;
    test::ScriptedPrompter prompter;
    QString address = server.url(QStringLiteral("/index.php"));
    if (kind == QLatin1String("refused")) {
        // Listening on port 0 lets the system choose a free port. After the close nothing listens
        // there, so connecting to it is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        address = QStringLiteral("http://127.0.0.1:%1/index.php").arg(probe.serverPort());
        probe.close();
    } else if (kind == QLatin1String("closed")) {
        server.close();
    } else if (kind == QLatin1String("silent")) {
        server.silent();
    } else {
        address = QStringLiteral("ftp://127.0.0.1/x");
    }
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(HttpKeresKuld(address, {}, {}, {}, {}), QString());
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(prompter.requests().size(), 1);
    // A plain message, not a question: this function offers no retry, so no answer is scripted.
    QCOMPARE(prompter.requests()[0].kind, PromptRequest::Message);
    QCOMPARE(prompter.requests()[0].title, programTitle());
    QVERIFY(!prompter.lastText().isEmpty());
    if (kind == QLatin1String("silent"))
        QVERIFY(prompter.lastText().contains(QStringLiteral("nem válaszolt")));
    // the network layer's English texts are not shown
    for (const char* english : {"refused", "closed", "Connection", "Protocol", "unknown"})
        QVERIFY2(!prompter.lastText().contains(QString::fromLatin1(english)),
                 qPrintable(prompter.lastText()));
    if (kind == QLatin1String("refused"))
        QVERIFY(prompter.lastText().contains(QStringLiteral("visszautasította")));
}

void TestServiceCore::failedSendingRetriesSameEnvelope() {
    test::ReplyServer server;
    test::ScriptedPrompter prompter;
    prompter.answer(Answer::Yes);  // the retry question after the closed connection: send again
    // Queues a behaviour and doesn't stop the server: the first request is recorded and its
    // connection closed, the second gets the answer queued next.
    server.close();
    server.answer("<r><Status>kész</Status></r>");
    Operation op;
    // send takes a function that builds the request, so address, envelope and action are supplied
    // from outside while the retry question stays inside.
    const auto reply = op.send([&] {
        SoapRequest r;
        r.address = server.url(QStringLiteral("/svc?x=1"));
        r.envelope = QStringLiteral("<e>ő</e>");
        r.soapAction = QStringLiteral("urn:a#b");
        return r;
    });
    QVERIFY(reply.has_value());
    QCOMPARE(XmlElemSzovegOlvas(loadReplyDocument(reply->body), QStringLiteral("Status")),
             QStringLiteral("kész"));
    QCOMPARE(prompter.requests().size(), 1);
    QCOMPARE(server.requests().size(), 2);
    // The retry must repeat the request unchanged, in both body and target.
    QCOMPARE(server.requests()[0].body, server.requests()[1].body);
    QCOMPARE(server.requests()[0].target, server.requests()[1].target);
    QCOMPARE(server.requests()[1].body, QString("<e>ő</e>").toUtf8());
    // Both headers are compared as a whole: the type is text/xml without a charset, and the action
    // goes out without added quotes.
    QCOMPARE(server.requests()[1].headers.value("content-type"), QByteArray("text/xml"));
    QCOMPARE(server.requests()[1].headers.value("soapaction"), QByteArray("urn:a#b"));
}

void TestServiceCore::noEndsWithoutFurtherMessage() {
    test::ReplyServer server;
    test::ScriptedPrompter prompter;
    server.close();
    prompter.answer(Answer::No);
    Operation op;
    const auto reply = op.send([&] {
        SoapRequest r;
        r.address = server.url(QStringLiteral("/svc"));
        r.envelope = QStringLiteral("<e/>");
        return r;
    });
    // An empty optional tells the caller that the user gave up. No further message follows, since
    // the question has already described the failure.
    QVERIFY(!reply.has_value());
    QCOMPARE(prompter.requests().size(), 1);
    QCOMPARE(server.requests().size(), 1);
}

void TestServiceCore::silentServerEndsInRetryQuestion() {
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("0.3"));
    // The setting is in seconds and may be a fraction: 0.3 gives 300 ms.
    QCOMPARE(serviceTimeoutMs(), 300);
    test::ReplyServer server;
    test::ScriptedPrompter prompter;
    server.silent();
    prompter.answer(Answer::No);
    QElapsedTimer clock;
    clock.start();
    Operation op;
    QVERIFY(!op.send([&] {
                   SoapRequest r;
                   r.address = server.url(QStringLiteral("/svc"));
                   r.envelope = QStringLiteral("<e/>");
                   return r;
               }).has_value());
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(prompter.requests().size(), 1);
    QVERIFY(prompter.lastText().contains(QStringLiteral("nem válaszolt")));
    QVERIFY(prompter.lastText().endsWith(QStringLiteral("Megpróbálja újból a letöltést?")));

    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("semmi"));
    // Text that isn't a number falls back to 60 seconds.
    QCOMPARE(serviceTimeoutMs(), 60000);
}

void TestServiceCore::secondCallWhileOneRunsIsRefused() {
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("0.5"));
    test::ReplyServer server;
    server.silent();
    HttpReply nested;
    bool nestedRan = false;
    // 50 ms is well inside the limit of 500 ms, so the timer fires while the outer call still
    // waits in its event loop.
    QTimer::singleShot(50, [&] {
        // A failure here leaves just the lambda; nestedRan then stays false and the check after
        // the outer call fails too.
        QVERIFY(httpCallRunning());
        HttpRequest r;
        r.address = server.url(QStringLiteral("/second"));
        nested = httpPost(r);
        nestedRan = true;
    });
    HttpRequest first;
    first.address = server.url(QStringLiteral("/first"));
    const HttpReply outer = httpPost(first);
    QVERIFY(nestedRan);
    // The second call returns at once with an error and sends nothing, so the server sees the
    // first request alone.
    QVERIFY(!nested.transferred);
    QCOMPARE(nested.error, QStringLiteral("Egy másik szolgáltatáshívás még folyamatban van."));
    QVERIFY(!outer.transferred);
    // The running state is cleared even though the outer call failed by timeout; otherwise each
    // later call would be refused.
    QVERIFY(!httpCallRunning());
    QCOMPARE(server.requests().size(), 1);
}

void TestServiceCore::certificatesAreVerified() {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) QSKIP("openssl is needed to make the test certificate");
    QTemporaryDir dir;
    QProcess make;
    make.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                         QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                         QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                         QStringLiteral("-keyout"), dir.filePath(QStringLiteral("k.pem")),
                         QStringLiteral("-out"), dir.filePath(QStringLiteral("c.pem"))});
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    QFile certFile(dir.filePath(QStringLiteral("c.pem")));
    QFile keyFile(dir.filePath(QStringLiteral("k.pem")));
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate cert(&certFile, QSsl::Pem);
    const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
    QVERIFY(!cert.isNull() && !key.isNull());

    auto* tls = new QSslServer;
    QSslConfiguration serverConfig = QSslConfiguration::defaultConfiguration();
    serverConfig.setLocalCertificate(cert);
    serverConfig.setPrivateKey(key);
    // Concerns the server's side only: it asks for no client certificate. The client's check of
    // the server is not affected.
    serverConfig.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls->setSslConfiguration(serverConfig);
    test::ReplyServer server(tls);
    test::ScriptedPrompter prompter;
    const QString address = server.url(QStringLiteral("/svc"), QStringLiteral("https"));
    // Each call uses a new Operation, so the failed first attempt leaves nothing behind for the
    // second.
    auto call = [&] {
        Operation op;
        return op.send([&] {
            SoapRequest r;
            r.address = address;
            r.envelope = QStringLiteral("<e/>");
            return r;
        });
    };

    // An untrusted certificate: a failure, nothing reaches the service.
    prompter.answer(Answer::No);
    QVERIFY(!call().has_value());
    QCOMPARE(prompter.requests().size(), 1);
    QVERIFY2(prompter.lastText().contains(QStringLiteral("SSL"), Qt::CaseInsensitive),
             qPrintable(prompter.lastText()));
    // The handshake fails before any HTTP data is sent, so the envelope doesn't leave the client.
    QVERIFY(server.requests().isEmpty());

    // Trusted, the same call goes through.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    // Trust is added by changing the default configuration of the process, which the client has to
    // pick up at the time of the call.
    trusting.addCaCertificate(cert);
    QSslConfiguration::setDefaultConfiguration(trusting);
    server.answer("<r>ok</r>");
    const auto reply = call();
    // Restored before the checks, because a failing QVERIFY returns at once and would leave the
    // certificate trusted for the tests that follow.
    QSslConfiguration::setDefaultConfiguration(saved);
    QVERIFY(reply.has_value());
    QCOMPARE(reply->body, QByteArray("<r>ok</r>"));
    // One request in all: the untrusted attempt didn't add one.
    QCOMPARE(server.requests().size(), 1);
}

void TestServiceCore::secretsNeverShown() {
    test::ReplyServer server;
    test::ScriptedPrompter prompter;
    // The fault text holds the password in escaped form, Titok&amp;123, while Operation is given
    // the raw form. Masking therefore has to work on the parsed text, where both read Titok&123.
    server.answer(
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
        "<SOAP-ENV:Fault><faultcode>Client</faultcode><faultstring>Hibás jelszó: Titok&amp;123</faultstring>"
        "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>",
        500);
    prompter.answer(Answer::No);
    Operation op({QStringLiteral("Titok&123")});
    // The second argument checks a reply that has arrived. rejectSoapFault turns the fault into a
    // failure, so the retry question appears although the transfer itself succeeded.
    QVERIFY(!op.send(
                   [&] {
                       SoapRequest r;
                       r.address = server.url(QStringLiteral("/svc"));
                       r.envelope = QStringLiteral("<e/>");
                       return r;
                   },
                   rejectSoapFault)
                 .has_value());
    QCOMPARE(prompter.requests().size(), 1);
    QVERIFY(!prompter.lastText().contains(QStringLiteral("Titok")));
    // Just the password is replaced with ***; the rest of the fault text and the HTTP status stay
    // readable for the user.
    QVERIFY(prompter.lastText().contains(QStringLiteral("Hibás jelszó: ***")));
    QVERIFY(prompter.lastText().contains(QStringLiteral("HTTP 500")));
}

// The moc file is included last because it needs the full declaration of the class above.
QTEST_MAIN(TestServiceCore)
#include "tst_servicecore.moc"
