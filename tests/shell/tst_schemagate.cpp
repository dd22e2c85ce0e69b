/*
 * Checks the gate a login passes before it may use the database: SemaVerzioKapu reads DBVER and
 * dbver2 from alap and goes on, offers updates or refuses. A DBVER below v2.2.7 leads to the
 * question about the script update, a dbver2 below 215 to the one about the row-based update, and
 * a dbver2 above 215 to a refusal. The decision table covers these cases with counters in place of
 * the two updates, and later tests run the real ones. The scripted prompter must hold its answers
 * before the gate is called; the kit counts how often the program was told to end.
 */
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/coreschema.h"
#include "schemaupdatekit.h"
#include "scriptedprompter.h"
#include "shell/schemagate.h"
#include "testdb.h"

#include <QTest>

namespace tst_schemagate {

using namespace kelvora;

namespace {
// Both updates ask with this same text, so the tests tell them apart by the order of the answers
// and by which update ran.
const QString kKerdes = QStringLiteral("Lehet az adatbázist módosítani?");
// init stores this as the download address, and the refusal below repeats it in full; the two must
// be changed together.
const QString kCim = QStringLiteral("https://letoltes.example/kelvora.exe");
const QString kElutasitas = QStringLiteral(
    "Új verziót kell letölteni!\nA program nem indítható!\n\nAz új verzió a "
    "https://letoltes.example/kelvora.exe "
    "linkről tölthető le.");
}  // namespace

// Each test gets its own kit, prompter and session from init, so the recorded questions and the
// count of program ends start from nothing.
class TestSchemaGate : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        db::registerCoreSchema();
    }
    void init();
    void cleanup();

    void decisionTable_data();
    void decisionTable();
    void scriptUpdateSeesOnlyTheFirstReading();
    void bothUpdatesRunThroughTheWindows();
    void failedScriptUpdateEndsTheProgram();
    void databaseAheadIsNotTouched();

  private:
    db::Connection& fo() { return munkamenet().fo(); }
    // Texts of the yes/no questions so far, in the order asked. A question with a wrong title adds
    // an extra entry, so comparing the list checks the titles as well.
    QStringList questions() const;
    // Texts of the message boxes alone, which lets a test check them apart from the questions.
    QStringList messages() const;

    std::unique_ptr<test::SchemaUpdateKit> kit;
    std::unique_ptr<test::ScriptedPrompter> prompts;
};

// The kit has to watch for the program's end before the gate runs, since a refusal asks for it.
void TestSchemaGate::init() {
    kit = std::make_unique<test::SchemaUpdateKit>();
    kit->watchProgramEnd();
    Workstation::setValue(QStringLiteral("UjVerzioLetoltesiCim"), kCim);
    prompts = std::make_unique<test::ScriptedPrompter>();
    resetMunkamenet();
    // The decision table's cases build alap alone on a database without the schema: dropping the
    // schema's own alap would give every next case a real copy of the whole database.
    const bool alapOnly = qstrcmp(QTest::currentTestFunction(), "decisionTable") == 0;
    // The case is recognised by the test function's name, so renaming decisionTable means changing
    // the comparison above too. The other tests need the full schema, for its alap or its dbupdt.
    munkamenet().FoKapcsolat = test::openFresh(!alapOnly);
}

// The session, with its connection, is given up before the kit that was made ahead of it.
void TestSchemaGate::cleanup() {
    prompts.reset();
    resetMunkamenet();
    kit.reset();
}

QStringList TestSchemaGate::questions() const {
    QStringList out;
    for (const PromptRequest& r : prompts->requests()) {
        if (r.kind != PromptRequest::YesNo) continue;
        out << r.text;
        if (r.title != programTitle()) out << QStringLiteral("(title: %1)").arg(r.title);
    }
    return out;
}

QStringList TestSchemaGate::messages() const {
    QStringList out;
    for (const PromptRequest& r : prompts->requests())
        if (r.kind == PromptRequest::Message) out << r.text;
    return out;
}

// The updates are only counted here, not carried out, so levelAfter shows what the gate itself
// does to dbver2: it adds a missing column with 0 and otherwise leaves the value alone. The names
// give DBVER without its dots, then dbver2, then the answers.
void TestSchemaGate::decisionTable_data() {
    QTest::addColumn<QStringList>("fixture");  // statements that build alap
    QTest::addColumn<QString>("answers");      // Y / N, in order
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<bool>("scriptUpdate");
    QTest::addColumn<bool>("rowUpdate");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QString>("message");     // the beginning of the one message box, or none
    QTest::addColumn<QString>("levelAfter");  // dbver2 afterwards: a number, "null", "missing" or "-"

    const QString table = QStringLiteral("CREATE TABLE alap (DBVER VARCHAR(20), dbver2 INTEGER)");
    const QString oneColumn = QStringLiteral("CREATE TABLE alap (DBVER VARCHAR(20))");
    // The arguments go into the statement as SQL, so a text brings its own quotes and NULL is
    // written without any.
    auto row = [&](const QString& dbver, const QString& dbver2) {
        return QStringList{
            table, QStringLiteral("INSERT INTO alap (DBVER, dbver2) VALUES (%1, %2)").arg(dbver, dbver2)};
    };
    // An alap without the dbver2 column, which the gate has to add before it can judge the level.
    auto noLevel = [&](const QString& dbver) {
        return QStringList{oneColumn, QStringLiteral("INSERT INTO alap (DBVER) VALUES (%1)").arg(dbver)};
    };

    QTest::newRow("227, 215: nothing") << row("'v2.2.7'", "215") << "" << 0 << false << false << true << ""
                                       << "215";
    // A DBVER above the program's v2.2.7 is accepted; only dbver2 can make a database too new.
    QTest::newRow("300, 215: nothing") << row("'v3.0.0'", "215") << "" << 0 << false << false << true << ""
                                       << "215";
    QTest::newRow("226, 215, yes") << row("'v2.2.6'", "215") << "Y" << 1 << true << false << true << ""
                                   << "215";
    QTest::newRow("226, 215, no") << row("'v2.2.6'", "215") << "N" << 1 << false << false << true << ""
                                  << "215";
    // The two questions are independent: No to the script update still leads to the second one,
    // and the row-based update runs alone.
    QTest::newRow("226, 214, no, yes") << row("'v2.2.6'", "214") << "NY" << 2 << false << true << true << ""
                                       << "214";
    QTest::newRow("226, 214, yes, no") << row("'v2.2.6'", "214") << "YN" << 2 << true << false << true << ""
                                       << "214";
    // A null level is neither below nor above 215: no row-based update is offered, nothing is
    // refused, and the null is kept.
    QTest::newRow("226, null, yes") << row("'v2.2.6'", "NULL") << "Y" << 1 << true << false << true << ""
                                    << "null";
    QTest::newRow("227, 214, yes") << row("'v2.2.7'", "214") << "Y" << 1 << false << true << true << ""
                                   << "214";
    QTest::newRow("227, 0, no") << row("'v2.2.7'", "0") << "N" << 1 << false << false << true << ""
                                << "0";
    QTest::newRow("227, null: nothing") << row("'v2.2.7'", "NULL") << "" << 0 << false << false << true << ""
                                        << "null";
    QTest::newRow("227, no column, yes") << noLevel("'v2.2.7'") << "Y" << 1 << false << true << true << ""
                                         << "0";
    // The column is added before the question is asked, so it is there with 0 even after No.
    QTest::newRow("227, no column, no") << noLevel("'v2.2.7'") << "N" << 1 << false << false << true << ""
                                        << "0";
    QTest::newRow("226, no column, yes, yes")
        << noLevel("'v2.2.6'") << "YY" << 2 << true << true << true << ""
        << "0";
    QTest::newRow("226, no column, no, no")
        << noLevel("'v2.2.6'") << "NN" << 2 << false << false << true << ""
        << "0";
    QTest::newRow("227, 216: refusal")
        << row("'v2.2.7'", "216") << "" << 0 << false << false << false << kElutasitas << "216";
    // The level is judged first: 226 alone would offer the script update, but 216 refuses before
    // any question.
    QTest::newRow("226, 216: refusal, no update offered")
        << row("'v2.2.6'", "216") << "" << 0 << false << false << false << kElutasitas << "216";

    // What the version row cannot tell: a message, and the login does not go on.
    QTest::newRow("no alap")
        << QStringList() << "" << 0 << false << false << false
        << "Az adatbázis verziója nem olvasható ki az alap táblából. A program nem indítható!\n"
           "A hiba leírása: "
        << "-";
    // An empty alap is told apart from a missing one and has its own message.
    QTest::newRow("no row")
        << QStringList{table} << "" << 0 << false << false << false
        << "Az alap táblában nincs verziósor, az adatbázis verziója ismeretlen.\nA program nem "
           "indítható!"
        << "-";
    // A null DBVER is shown like an empty one, with nothing between the quotation marks.
    QTest::newRow("DBVER null")
        << row("NULL", "215") << "" << 0 << false << false << false
        << "Az adatbázis verziója (DBVER: „”) nem értelmezhető.\nA program nem indítható!"
        << "215";
    QTest::newRow("DBVER not a version")
        << row("'v2.2.x'", "215") << "" << 0 << false << false << false
        << "Az adatbázis verziója (DBVER: „v2.2.x”) nem értelmezhető.\nA program "
           "nem indítható!"
        << "215";
    QTest::newRow("DBVER empty") << row("''", "215") << "" << 0 << false << false << false
                                 << "Az adatbázis verziója (DBVER: „”) nem értelmezhető."
                                 << "215";
    // An unexpected column stops the gate even though both values, v2.2.7 and 215, would pass.
    QTest::newRow("extra column")
        << QStringList{QStringLiteral(
                           "CREATE TABLE alap (DBVER VARCHAR(20), dbver2 INTEGER, megj VARCHAR(10))"),
                       QStringLiteral("INSERT INTO alap (DBVER, dbver2) VALUES ('v2.2.7', 215)")}
        << "" << 0 << false << false << false
        << "Az alap tábla szerkezete ismeretlen (nem várt oszlop: megj).\nA program nem indítható!"
        << "215";
    QTest::newRow("dbver2 not a number")
        << QStringList{QStringLiteral("CREATE TABLE alap (DBVER VARCHAR(20), dbver2 VARCHAR(10))"),
                       QStringLiteral("INSERT INTO alap (DBVER, dbver2) VALUES ('v2.2.7', 'sok')")}
        << "" << 0 << false << false << false
        << "Az adatbázis frissítési szintje (dbver2: „sok”) nem értelmezhető.\nA program nem indítható!"
        << "-";
    // Here alap is a view, so it can be read but a column cannot be added to it. This reaches the
    // error branch on both backends without needing restricted rights.
    QTest::newRow("column cannot be added")
        << QStringList{QStringLiteral("CREATE TABLE alap_t (DBVER VARCHAR(20))"),
                       QStringLiteral("INSERT INTO alap_t (DBVER) VALUES ('v2.2.7')"),
                       QStringLiteral("CREATE VIEW alap AS SELECT DBVER FROM alap_t")}
        << "" << 0 << false << false << false
        << "Az adatbázis frissítési szintje (dbver2) nem vehető fel az alap táblába. A program nem "
           "indítható!\nA hiba "
           "leírása: "
        << "-";
}

void TestSchemaGate::decisionTable() {
    QFETCH(QStringList, fixture);
    QFETCH(QString, answers);
    QFETCH(int, questionCount);
    QFETCH(bool, scriptUpdate);
    QFETCH(bool, rowUpdate);
    QFETCH(bool, goesOn);
    QFETCH(QString, message);
    QFETCH(QString, levelAfter);

    for (const QString& sql : fixture) fo().execute(sql);
    // The gate asks while it runs, so all answers are queued before the call.
    for (QChar a : answers) prompts->answer(a == QLatin1Char('Y') ? Answer::Yes : Answer::No);

    int scriptRuns = 0, rowRuns = 0;
    SemaKapuAblakok ablakok;
    // true reports the script update as successful; otherwise the gate would stop before the
    // second question.
    ablakok.szkriptFrissites = [&] {
        ++scriptRuns;
        return true;
    };
    ablakok.sorFrissites = [&] { ++rowRuns; };

    QCOMPARE(SemaVerzioKapu(ablakok), goesOn);
    // Exactly questionCount copies of the one question, so a missing, additional or differently
    // worded one fails.
    QCOMPARE(questions(), QStringList(questionCount, kKerdes));
    // an answer No keeps the login from completing the schema
    QCOMPARE(SemaModositasElutasitva(), answers.left(questionCount).contains(QLatin1Char('N')));
    QCOMPARE(scriptRuns, scriptUpdate ? 1 : 0);
    QCOMPARE(rowRuns, rowUpdate ? 1 : 0);
    // Not going on and ending the program belong together: each refusal ends it once.
    QCOMPARE(kit->ended, goesOn ? 0 : 1);
    const QStringList shown = messages();
    if (message.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('|'))));
    } else {
        QCOMPARE(shown.size(), 1);
        // Some messages end with the database's own error text, so only the beginning is compared;
        // the refusal has no such part and is compared in full below.
        QVERIFY2(shown.first().startsWith(message), qPrintable(shown.first()));
        QCOMPARE(prompts->requests().last().title, programTitle());
        if (message == kElutasitas) QCOMPARE(shown.first(), kElutasitas);
    }
    // "-" marks the cases with no level to compare, such as a missing or empty alap.
    if (levelAfter != QLatin1String("-")) {
        const db::ResultSet alap = fo().query(QStringLiteral("SELECT * FROM alap"));
        if (levelAfter == QLatin1String("missing")) {
            QVERIFY(!alap.hasField(QStringLiteral("dbver2")));
        } else {
            QVERIFY(alap.hasField(QStringLiteral("dbver2")));
            // A null would turn into an empty string, so it is checked separately from the
            // numbers.
            const QVariant v = alap.at(0, QStringLiteral("dbver2"));
            if (levelAfter == QLatin1String("null"))
                QVERIFY(v.isNull());
            else
                QCOMPARE(v.toString(), levelAfter);
        }
    }
}

// The gate reads 226 and 100 and asks twice, although the first update has already set 215. The
// second update is started all the same; in the real one a level of 215 simply finds no row to
// run.
void TestSchemaGate::scriptUpdateSeesOnlyTheFirstReading() {
    // The script update brings the level to 215 itself; the gate still goes by what it read first.
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 100);
    SemaKapuAblakok ablakok;
    int rowRuns = 0;
    ablakok.szkriptFrissites = [this] {
        fo().execute(QStringLiteral("UPDATE alap SET DBVER = 'v2.2.7', dbver2 = 215"));
        return true;
    };
    ablakok.sorFrissites = [&] { ++rowRuns; };
    prompts->answer(Answer::Yes);  // the script update
    prompts->answer(Answer::Yes);  // the row-based update
    QVERIFY(SemaVerzioKapu(ablakok));
    QCOMPARE(questions().size(), 2);
    QCOMPARE(rowRuns, 1);
}

void TestSchemaGate::bothUpdatesRunThroughTheWindows() {
    fo().execute(QStringLiteral("DROP TABLE alap"));
    fo().execute(QStringLiteral("CREATE TABLE alap (DBVER VARCHAR(20))"));
    fo().execute(QStringLiteral("INSERT INTO alap (DBVER) VALUES ('v2.2.6')"));
    // The statements for one version stand between &227 and &&227; running them brings DBVER to
    // v2.2.7.
    kit->writeScript({QStringLiteral("&227"), QStringLiteral("[Kapu]"),
                      QStringLiteral("CREATE TABLE t_kapu (a INTEGER)"), QStringLiteral("&&227")});
    // the rows of the row-based update come from the main database's own dbupdt here
    munkamenet().MasodlagosKapcsolatiSzoveg = test::lastConnectionText();
    // Row 1 creates the table that row 215 fills, so the 215 read back at the end shows that both
    // ran, in that order.
    fo().execute(QStringLiteral("INSERT INTO dbupdt (ID, sql) VALUES (1, 'CREATE TABLE t_sor (a INTEGER)')"));
    fo().execute(
        QStringLiteral("INSERT INTO dbupdt (ID, sql) VALUES (215, 'INSERT INTO t_sor (a) VALUES (215)')"));

    prompts->answer(Answer::Yes);  // the script update
    prompts->answer(Answer::Yes);  // the row-based update
    QVERIFY(SemaVerzioKapu());
    QCOMPARE(questions(), QStringList(2, kKerdes));
    QVERIFY2(messages().isEmpty(), qPrintable(messages().join(QLatin1Char('|'))));
    QCOMPARE(kit->ended, 0);
    QCOMPARE(test::storedDbver(fo()), QStringLiteral("v2.2.7"));
    QCOMPARE(fo().scalar(QStringLiteral("SELECT dbver2 FROM alap")).toInt(), 215);
    QVERIFY(test::tableExists(fo(), QStringLiteral("t_kapu")));
    QCOMPARE(fo().scalar(QStringLiteral("SELECT a FROM t_sor")).toInt(), 215);
}

// Level 214 would lead to the second question as well, so a single question shows that the failed
// script update stopped the gate. Yes is the only answer queued.
void TestSchemaGate::failedScriptUpdateEndsTheProgram() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 214);
    kit->removeScript();
    prompts->answer(Answer::Yes);  // the script update, whose file is missing
    QVERIFY(!SemaVerzioKapu());
    QCOMPARE(questions(), QStringList{kKerdes});  // the row-based update is not offered any more
    QCOMPARE(messages(), QStringList{QStringLiteral("Adatbázis upgrade fájl nem található!")});
    // The failure is told in one message and ends the program once, not again when the gate
    // returns false.
    QCOMPARE(kit->ended, 1);
}

// The script and the dbupdt row are both ready to run, so the missing tables at the end prove that
// the gate refused, and not that there was nothing to do.
void TestSchemaGate::databaseAheadIsNotTouched() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 216);
    kit->writeScript(
        {QStringLiteral("&227"), QStringLiteral("CREATE TABLE t_kapu (a INTEGER)"), QStringLiteral("&&227")});
    munkamenet().MasodlagosKapcsolatiSzoveg = test::lastConnectionText();
    fo().execute(QStringLiteral("INSERT INTO dbupdt (ID, sql) VALUES (1, 'CREATE TABLE t_sor (a INTEGER)')"));

    QVERIFY(!SemaVerzioKapu());
    QVERIFY(questions().isEmpty());
    QCOMPARE(messages(), QStringList{kElutasitas});
    QCOMPARE(kit->ended, 1);
    // DBVER stays at v2.2.6 and the level at 216: a refusal writes nothing to alap.
    QCOMPARE(test::storedDbver(fo()), QStringLiteral("v2.2.6"));
    QCOMPARE(fo().scalar(QStringLiteral("SELECT dbver2 FROM alap")).toInt(), 216);
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_kapu")));
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_sor")));
}

}  // namespace tst_schemagate

QTEST_MAIN(tst_schemagate::TestSchemaGate)
#include "tst_schemagate.moc"
