/*
 * Runs the tariff document download, TarifaDokumentumListaLeker, against a local reply server, a
 * fresh database and a fresh data folder, with the user's answers to prompts scripted. A test
 * queues the server's replies in the order the call will ask for them, the list first and then the
 * documents, and queues the prompter's answers before the call. It then checks the returned text,
 * the prompts, the requests sent, the rows of D_DokumentumTipusok and the names of the stored
 * files. The page address, the server and the session are shared between the helpers and tests, so
 * init builds them anew and cleanup drops them.
 */
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/coreschema.h"
#include "db/paths.h"
#include "replyserver.h"
#include "scriptedprompter.h"
#include "services/servicesschema.h"
#include "services/tariffservice.h"
#include "testdb.h"

#include <QDir>
#include <QTest>
#include <memory>

namespace tst_tariffdocuments {

using namespace kelvora;

namespace {
const QString kUser = QStringLiteral("Kelvora Kft.");
// Holds the characters that XML must escape, so the comparison with the golden envelope also
// covers the escaping of values.
const QString kPassword = QStringLiteral("p&ss<\"w'>");
// The tariff site's address the caller hands in (set for each test to the reply server's).
QString tariffPage;

// The folder belongs to the number 12345 that the tests pass: padded to 0012345, its first four
// digits are 0012. A folder that doesn't exist gives an empty list, which is what a test without
// stored documents expects.
QStringList storedFiles() {
    return QDir(dataPath(QStringLiteral("Dokumentumok/0012"))).entryList(QDir::Files, QDir::Name);
}

// Gives a row as Tipus/TipusKod/Leiras, such as "2/1/Ajánlat". The ORDER BY makes the list
// comparable as a whole, whatever order the rows were inserted in.
QStringList kinds() {
    const db::ResultSet rs = munkamenet().fo().query(
        QStringLiteral("SELECT Tipus, TipusKod, Leiras FROM D_DokumentumTipusok ORDER BY Tipus, TipusKod"));
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out << QStringLiteral("%1/%2/%3")
                   .arg(rs.at(i, 0).toInt())
                   .arg(rs.at(i, 1).toInt())
                   .arg(rs.at(i, 2).toString());
    return out;
}

// Cuts the requested name out of the raw SOAP body, without XML parsing, so entities would stay
// escaped. A request without the element, such as one with another xsi:type, gives an empty name.
QString docName(const test::ReplyServer::Request& r) {
    const QByteArray b = r.body;
    const int start = b.indexOf("<Doc_Name xsi:type=\"xsd:string\">");
    if (start < 0) return {};
    const int from = start + int(qstrlen("<Doc_Name xsi:type=\"xsd:string\">"));
    return QString::fromUtf8(b.mid(from, b.indexOf("</Doc_Name>") - from));
}
}  // namespace

class TestTariffDocuments : public QObject {
    Q_OBJECT
  private slots:
    // Rows added here are global data: QTest repeats the test functions for each of them, and
    // unsuccessfulStatusShown for each pair with its own rows.
    void initTestCase_data() { test::addBackendRows(); }
    // Runs once before the first init, so the tables are registered by the time a database is
    // opened.
    void initTestCase() {
        db::registerCoreSchema();
        services::registerServicesSchema();
    }
    void init();
    void cleanup() {
        server.reset();
        resetMunkamenet();
    }

    void typeCodeText();
    void listStoresEveryDocument();
    void knownKindsReused();
    void unsuccessfulStatusShown_data();
    void unsuccessfulStatusShown();
    void emptyListSilent();
    void failedDocumentSkipped();
    void catalogueFailureEndsList();

  private:
    std::unique_ptr<test::ReplyServer> server;
};

void TestTariffDocuments::init() {
    // The settings are renewed first, because the time limit written further down has to land in
    // the new ones. Likewise the server must exist before its address can be taken.
    test::freshSettings();
    test::freshDataFolder();
    resetMunkamenet();
    munkamenet().FoKapcsolat = test::openFresh();
    server = std::make_unique<test::ReplyServer>();
    tariffPage = server->url(QStringLiteral("/qv_tarifalo/qv_tarifa_eles/index.php?"));
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("10"));
    // Makes just the parent folder; the numbered subfolder is left to the download. A failure here
    // makes QTest skip the test function.
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("Dokumentumok"))));
}

void TestTariffDocuments::typeCodeText() {
    QCOMPARE(services::typeCodeText(1), QStringLiteral("001"));
    QCOMPARE(services::typeCodeText(42), QStringLiteral("042"));
    QCOMPARE(services::typeCodeText(999), QStringLiteral("999"));
    // Three digits are kept even beyond 999: 1000 loses its leading digit, so the file names keep
    // their fixed width.
    QCOMPARE(services::typeCodeText(1000), QStringLiteral("000"));
}

void TestTariffDocuments::listStoresEveryDocument() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("tariff_list_ok.xml"));
    for (int i = 0; i < 3; ++i) server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    QCOMPARE(
        TarifaDokumentumListaLeker(munkamenet().fo(), tariffPage, kUser, kPassword, 12345, "4455", "98765"),
        QStringLiteral("sikeres letöltés"));
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    // Must stand before the indexed checks: a failed QCOMPARE returns from the test, so
    // requests()[3] is never read from a shorter list.
    QCOMPARE(server->requests().size(), 4);
    QCOMPARE(QString::fromUtf8(server->requests()[0].body),
             test::goldenEnvelope("TarifaDokumentumListaLeker.xml"));
    QCOMPARE(docName(server->requests()[1]), QStringLiteral("ajanlat_1.pdf"));
    QCOMPARE(docName(server->requests()[3]), QStringLiteral("masolat.ajanlat.pdf"));
    // "Ajánlat" is new (1), "Kötvény" new (2), "ajánlat" is the first one again
    QCOMPARE(kinds(), (QStringList{"2/1/Ajánlat", "2/2/Kötvény"}));
    // A name is 2, the type code in three digits, the number in seven and a two-digit counter
    // within the type: 2 001 0012345 02 is the second "Ajánlat". The extension starts at the first
    // dot, so masolat.ajanlat.pdf keeps ".ajanlat.pdf".
    QCOMPARE(storedFiles(),
             (QStringList{"2001001234501.pdf", "2001001234502.ajanlat.pdf", "2002001234501.pdf"}));
}

void TestTariffDocuments::knownKindsReused() {
    db::Connection& conn = munkamenet().fo();
    conn.execute(QStringLiteral("INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras) VALUES (2, 5, ?)"),
                 {QStringLiteral("KÖTVÉNY")});
    conn.execute(QStringLiteral("INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras) VALUES (1, 9, ?)"),
                 {QStringLiteral("Ajánlat")});
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("tariff_list_ok.xml"));
    for (int i = 0; i < 3; ++i) server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    QCOMPARE(
        TarifaDokumentumListaLeker(munkamenet().fo(), tariffPage, kUser, kPassword, 12345, "4455", "98765"),
        QStringLiteral("sikeres letöltés"));
    // Matching ignores case, accented letters included, but stays within Tipus 2: "Kötvény" finds
    // code 5, while the "Ajánlat" of Tipus 1 isn't used. The new code is 6, one above the highest
    // of Tipus 2, not 10.
    QCOMPARE(kinds(), (QStringList{"1/9/Ajánlat", "2/5/KÖTVÉNY", "2/6/Ajánlat"}));
    QCOMPARE(storedFiles(),
             (QStringList{"2005001234501.pdf", "2006001234501.pdf", "2006001234502.ajanlat.pdf"}));
    // new rows take the catalogue's default and are offered as active
    QCOMPARE(conn.scalar(QStringLiteral("SELECT Aktiv FROM D_DokumentumTipusok WHERE TipusKod = 6")).toInt(),
             1);
}

void TestTariffDocuments::unsuccessfulStatusShown_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("status");
    QTest::newRow("refused") << "tariff_list_refused.xml"
                             << "Hibás cégadatok!";
    // This and the next two replies carry no status to show, so the message ends after its colon.
    QTest::newRow("fault") << "soap_fault.xml"
                           << "";
    QTest::newRow("error page") << "error_page.html"
                                << "";
    QTest::newRow("empty reply") << ""
                                 << "";
}

void TestTariffDocuments::unsuccessfulStatusShown() {
    QFETCH(QString, reply);
    QFETCH(QString, status);
    test::ScriptedPrompter prompter;
    if (reply.isEmpty())
        server->answer(QByteArray());
    else
        server->answerFile(reply, reply.endsWith(QLatin1String(".html")) ? 502 : 200);
    QCOMPARE(
        TarifaDokumentumListaLeker(munkamenet().fo(), tariffPage, kUser, kPassword, 12345, "4455", "98765"),
        QString());
    QCOMPARE(
        prompter.texts(),
        QStringList{QStringLiteral("A dokumentumok lekérése nem sikerült.\nA visszakapott státuszkód: ") +
                    status});
    QCOMPARE(server->requests().size(), 1);
    QVERIFY(kinds().isEmpty());
}

void TestTariffDocuments::emptyListSilent() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("tariff_list_empty.xml"));
    QCOMPARE(
        TarifaDokumentumListaLeker(munkamenet().fo(), tariffPage, kUser, kPassword, 12345, "4455", "98765"),
        QString());
    // An empty list returns the same empty text as a refused one; the missing prompt is what tells
    // them apart.
    QVERIFY(prompter.requests().isEmpty());
    QCOMPARE(server->requests().size(), 1);
}

void TestTariffDocuments::failedDocumentSkipped() {
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("tariff_list_ok.xml"));
    server->answerFile(QStringLiteral("tariff_document_bad.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    server->answerFile(QStringLiteral("tariff_document_ok.xml"));
    // No gives up the first document alone; the call goes on and still returns its success text.
    prompter.answer(Answer::No);
    QCOMPARE(
        TarifaDokumentumListaLeker(munkamenet().fo(), tariffPage, kUser, kPassword, 12345, "4455", "98765"),
        QStringLiteral("sikeres letöltés"));
    QCOMPARE(prompter.requests().size(), 1);
    // The failed document's kind had already taken code 001, so "Kötvény" is still 002. Its
    // counter wasn't used up, so the third document gets 01 instead of 02.
    QCOMPARE(storedFiles(), (QStringList{"2001001234501.ajanlat.pdf", "2002001234501.pdf"}));
}

void TestTariffDocuments::catalogueFailureEndsList() {
    munkamenet().fo().execute(QStringLiteral("DROP TABLE D_DokumentumTipusok"));
    test::ScriptedPrompter prompter;
    server->answerFile(QStringLiteral("tariff_list_ok.xml"));
    prompter.answer(Answer::Yes);
    prompter.answer(Answer::No);
    QCOMPARE(
        TarifaDokumentumListaLeker(munkamenet().fo(), tariffPage, kUser, kPassword, 12345, "4455", "98765"),
        QString());
    QCOMPARE(prompter.requests().size(), 2);  // Yes runs the statement again, without a new request
    // The kind is looked up before its document is requested, so the list is all the server was
    // asked for.
    QCOMPARE(server->requests().size(), 1);
    QVERIFY(storedFiles().isEmpty());
    QVERIFY(!prompter.lastText().contains(kPassword));
}

}  // namespace tst_tariffdocuments

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_tariffdocuments::TestTariffDocuments)
#include "tst_tariffdocuments.moc"
