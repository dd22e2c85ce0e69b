/*
 * Drives the script-based database update from end to end: a test sets the stored version, writes
 * or removes the script file, starts the update and then looks at what it left behind. The stored
 * version decides which numbered blocks run, and a finished block moves that version on. Results
 * are read from four places: the returned Eredmeny, the database itself, the prompts caught by the
 * scripted prompter and the kit's count of requested program ends. The update and the checks share
 * the main connection of the session, which is replaced around every test, so no test sees the
 * tables or the version of another.
 */
#include "common/rules/session.h"
#include "db/coreschema.h"
#include "db/dberror.h"
#include "schemaupdatekit.h"
#include "scriptedprompter.h"
#include "shell/frmdbupd.h"
#include "shell/scriptupdate.h"
#include "testdb.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kelvora;
using FrissitoEredmeny = SzkriptFrissito::Eredmeny;

// In the scripts used here &N opens the block of version N and &&N closes it. A version text such
// as v2.2.6 corresponds to block 226, and 227 is the last block the program wants, so a test picks
// how many blocks run by the version it stores: v2.2.5 gives two, v2.2.6 one, v2.2.7 none.
class TestScriptUpdate : public QObject {
    Q_OBJECT
  private slots:
    // Rows added in initTestCase_data are global data in Qt Test: each test function runs once for
    // every row, with init() and cleanup() around each of those runs.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        // The declarations have to be registered before the first init(), because openFresh()
        // makes the new database from them.
        db::registerCoreSchema();
    }
    void init();
    void cleanup();

    void blocksRunInOrderUpToLastVersion();
    void databaseAtLastVersionNeedsNothing();
    void missingScriptEndsProgram();
    void unreadableVersionRunsNothing();
    void failingBlockLeavesNothingOfItself();
    void malformedScripts_data();
    void malformedScripts();
    void lineLanguage();
    void existMatchesExactName();
    void multiLineStatements();
    void dropAllIndexes();
    void windowRunsWhenShownAndCloses();

  private:
    // Looked up through the session on each call, not kept in a member, so it follows the
    // connection that init() puts in place. The window test depends on the same session, since
    // FrmDBUpd is given no connection.
    db::Connection& fo() { return munkamenet().fo(); }
    FrissitoEredmeny run(QStringList* captions = nullptr);
    QStringList indexesOf(const QString& table);

    // Holds the script file and counts the program ends asked for. A new kit for each test lets
    // the tests compare ended with plain 0 or 1.
    std::unique_ptr<test::SchemaUpdateKit> kit;
    // Records the message boxes, so a test can check their text, title and icon.
    std::unique_ptr<test::ScriptedPrompter> prompts;
};

// The program end is watched before anything can ask for it, since several tests provoke one. The
// session is reset before it gets the new connection, so nothing of the previous test's session
// stays behind.
void TestScriptUpdate::init() {
    kit = std::make_unique<test::SchemaUpdateKit>();
    kit->watchProgramEnd();
    prompts = std::make_unique<test::ScriptedPrompter>();
    resetMunkamenet();
    munkamenet().FoKapcsolat = test::openFresh();
}

// The session, and with it this test's hold on the connection, is given up while the kit still
// exists.
void TestScriptUpdate::cleanup() {
    prompts.reset();
    resetMunkamenet();
    kit.reset();
}

// Runs the update without the window. Captions arrive through the callback in the order they are
// shown; with a null pointer they are dropped, for tests that check only the outcome.
FrissitoEredmeny TestScriptUpdate::run(QStringList* captions) {
    SzkriptFrissito f(fo());
    f.feliratKiir = [captions](const QString& t) {
        if (captions) *captions << t;
    };
    return f.SzkriptFrissitesFuttat();
}

// Reads the index names from the catalogue of the backend in use, sorted by name. The table name
// is compared exactly, upper and lower case included, so it must be given as the catalogue holds
// it. Indexes that the database made itself for a primary key or unique constraint are in the list
// too.
QStringList TestScriptUpdate::indexesOf(const QString& table) {
    const db::ResultSet rs =
        fo().backend() == db::Backend::SQLite
            ? fo().query(
                  QStringLiteral(
                      "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY name"),
                  {table})
            : fo().query(
                  QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
                                 "AND tablename = ? ORDER BY indexname"),
                  {table});
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0).toString();
    return out;
}

void TestScriptUpdate::blocksRunInOrderUpToLastVersion() {
    // Stored version 225 means that block 225 must be passed over, 226 and 227 must run, and 228
    // must stay untouched although the file holds it.
    test::setVersionRow(fo(), QStringLiteral("v2.2.5"), 215);
    // The line *t_rend* sets the name that "[]" stands for. Block 227 has no such line of its own,
    // so its INSERT and UPDATE work only if the name is kept from block 226. A line starting with
    // an apostrophe is a remark, a line in square brackets is a caption, and text outside the
    // blocks is ignored.
    kit->writeScript({QStringLiteral("Régi blokkok és szöveg a blokkok előtt"),
                      QStringLiteral("&225"),
                      QStringLiteral("CREATE TABLE t_regi (a INTEGER)"),
                      QStringLiteral("&&225"),
                      QStringLiteral("&226"),
                      QStringLiteral("' a rendelések táblája"),
                      QStringLiteral("[Táblák létrehozása]"),
                      QStringLiteral("*t_rend*"),
                      QStringLiteral("CREATE TABLE [] (n INTEGER, megj VARCHAR(20))"),
                      QString(),
                      QStringLiteral("INSERT[] (n) VALUES (226)"),
                      QStringLiteral("&&226"),
                      QStringLiteral("szöveg két blokk között"),
                      QStringLiteral("&227"),
                      QStringLiteral("INSERT[] (n) VALUES (227)"),
                      QStringLiteral("UPDATE [] megj = 'kész' WHERE n = 227"),
                      QStringLiteral("&&227"),
                      QStringLiteral("&228"),
                      QStringLiteral("CREATE TABLE t_jovo (a INTEGER)"),
                      QStringLiteral("&&228")});
    QStringList captions;
    QCOMPARE(run(&captions), FrissitoEredmeny::Sikeres);
    QCOMPARE(test::storedDbver(fo()), QStringLiteral("v2.2.7"));
    const db::ResultSet rows = fo().query(QStringLiteral("SELECT n, megj FROM t_rend ORDER BY n"));
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(rows.at(0, 0).toInt(), 226);
    // The UPDATE of block 227 is limited to n = 227, so the row written by block 226 keeps its
    // null megj.
    QVERIFY(rows.at(0, 1).isNull());
    QCOMPARE(rows.at(1, 1).toString(), QStringLiteral("kész"));
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_regi")));  // at or below the stored version
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_jovo")));  // above the last script version
    // One caption comes from the script and one from the end of the run; captions of skipped
    // blocks would show up here as extra entries.
    QCOMPARE(captions, QStringList({QStringLiteral("Táblák létrehozása"),
                                    QStringLiteral("Adatbázis frissítése sikeresen befejeződött.")}));
    QVERIFY(prompts->requests().isEmpty());
    QCOMPARE(kit->ended, 0);
    // The connection is used by the program after the update, so no transaction may stay open on
    // it and the command timeout must be 0 at the end.
    QVERIFY(!fo().inTransaction());
    QCOMPARE(fo().commandTimeout(), 0);
}

void TestScriptUpdate::databaseAtLastVersionNeedsNothing() {
    // Without a script file, any attempt to open it would end in the missing file message. The
    // NemKellett result thus shows that the version is compared first and that an up-to-date
    // database does not need the file.
    kit->removeScript();
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), 215);
    QStringList captions;
    QCOMPARE(run(&captions), FrissitoEredmeny::NemKellett);
    QVERIFY(captions.isEmpty());
    QVERIFY(prompts->requests().isEmpty());
    QCOMPARE(kit->ended, 0);
}

void TestScriptUpdate::missingScriptEndsProgram() {
    kit->removeScript();
    // One version behind is enough to make the file necessary.
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 215);
    QCOMPARE(run(), FrissitoEredmeny::ProgramVege);
    QCOMPARE(prompts->requests().size(), 1);
    const PromptRequest& box = prompts->requests().first();
    QCOMPARE(box.text, QStringLiteral("Adatbázis upgrade fájl nem található!"));
    QCOMPARE(box.title, QStringLiteral("DB Update"));
    QCOMPARE(box.icon, Icon::Critical);
    QCOMPARE(kit->ended, 1);
    // The version must not move when nothing ran, otherwise the next start would take block 227 as
    // done.
    QCOMPARE(test::storedDbver(fo()), QStringLiteral("v2.2.6"));
}

void TestScriptUpdate::unreadableVersionRunsNothing() {
    // The middle part is not a number, so no block number can be worked out. The script is valid
    // and would create t_x, which makes its absence proof that the update stopped before the first
    // block.
    test::setVersionRow(fo(), QStringLiteral("v2.x.6"), 215);
    kit->writeScript(
        {QStringLiteral("&227"), QStringLiteral("CREATE TABLE t_x (a INTEGER)"), QStringLiteral("&&227")});
    QCOMPARE(run(), FrissitoEredmeny::ProgramVege);
    QCOMPARE(prompts->requests().size(), 1);
    QCOMPARE(prompts->requests().first().title, QStringLiteral("DB Update"));
    // The message has to quote the stored text as it is, so that the user can tell which value is
    // wrong.
    QVERIFY(prompts->lastText().contains(QStringLiteral("v2.x.6")));
    QCOMPARE(kit->ended, 1);
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_x")));
}

// Each block is a transaction of its own, together with its version step. Block 226 is committed
// with v2.2.6 before block 227 starts, so the failure in 227 takes back only what 227 did.
void TestScriptUpdate::failingBlockLeavesNothingOfItself() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.5"), 215);
    kit->writeScript({QStringLiteral("&226"), QStringLiteral("CREATE TABLE t_a (a INTEGER)"),
                      QStringLiteral("INSERT INTO t_a (a) VALUES (1)"), QStringLiteral("&&226"),
                      QStringLiteral("&227"), QStringLiteral("INSERT INTO t_a (a) VALUES (2)"),
                      QStringLiteral("CREATE TABLE t_b (b INTEGER)"),
                      QStringLiteral("INSERT INTO t_nincs (a) VALUES (3)"),
                      QStringLiteral("CREATE TABLE t_c (c INTEGER)"), QStringLiteral("&&227")});
    QCOMPARE(run(), FrissitoEredmeny::ProgramVege);
    QCOMPARE(kit->ended, 1);
    QCOMPARE(prompts->requests().size(), 1);
    const PromptRequest& box = prompts->requests().first();
    QCOMPARE(box.title, QStringLiteral("SQL UPDATE"));
    QCOMPARE(box.icon, Icon::Critical);
    QVERIFY(box.text.contains(QStringLiteral("t_nincs")));
    QVERIFY(!fo().inTransaction());
    QCOMPARE(test::storedDbver(fo()), QStringLiteral("v2.2.6"));
    // Block 226 inserted one row and block 227 a second one before it failed; a count of 1 shows
    // the second was rolled back. Likewise t_b was created and undone, while t_c comes after the
    // failing line and was never reached.
    QCOMPARE(fo().scalar(QStringLiteral("SELECT COUNT(*) FROM t_a")).toInt(), 1);
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_b")));
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_c")));
}

// Each row gives the starting version, the script, the version expected afterwards, the tables
// that must and must not exist, and the exact message. The expected version is that of the last
// block completed before the fault.
void TestScriptUpdate::malformedScripts_data() {
    QTest::addColumn<QString>("dbver");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("dbverAfter");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("message");

    // Blocks are searched forward only. Looking for 226 passes over the block of 227; after 226
    // has run, the rest of the file holds no &227, so the run stops at v2.2.6.
    QTest::newRow("226 after 227") << QStringLiteral("v2.2.5")
                                   << QStringList{QStringLiteral("&227"),
                                                  QStringLiteral("CREATE TABLE t_227 (a INTEGER)"),
                                                  QStringLiteral("&&227"),
                                                  QStringLiteral("&226"),
                                                  QStringLiteral("CREATE TABLE t_226 (a INTEGER)"),
                                                  QStringLiteral("&&226")}
                                   << QStringLiteral("v2.2.6") << QStringList{QStringLiteral("t_226")}
                                   << QStringList{QStringLiteral("t_227")}
                                   << QStringLiteral(
                                          "Hibás frissítő szkript: a(z) 227. verzió blokkja („&227”) nem "
                                          "található a fájl hátralévő részében.");
    // A new start marker before &&226 means the end of block 226 is unknown. The block counts as
    // failed, so t_226 is absent too, although its CREATE stands before the fault.
    QTest::newRow("start marker inside a block")
        << QStringLiteral("v2.2.5")
        << QStringList{QStringLiteral("&226"), QStringLiteral("CREATE TABLE t_226 (a INTEGER)"),
                       QStringLiteral("&227"), QStringLiteral("CREATE TABLE t_227 (a INTEGER)"),
                       QStringLiteral("&&227")}
        << QStringLiteral("v2.2.5") << QStringList()
        << QStringList{QStringLiteral("t_226"), QStringLiteral("t_227")}
        << QStringLiteral(
               "Hibás frissítő szkript: a(z) 226. verzió blokkjában új blokk kezdődik („&227”), a blokk "
               "záró sora („&&226”) hiányzik.");
    // The block's own number is no exception: a second &227 is refused even though a proper &&227
    // follows it.
    QTest::newRow("own start marker repeated")
        << QStringLiteral("v2.2.6")
        << QStringList{QStringLiteral("&227"), QStringLiteral("CREATE TABLE t_227 (a INTEGER)"),
                       QStringLiteral("&227"), QStringLiteral("&&227")}
        << QStringLiteral("v2.2.6") << QStringList() << QStringList{QStringLiteral("t_227")}
        << QStringLiteral(
               "Hibás frissítő szkript: a(z) 227. verzió blokkjában új blokk kezdődik („&227”), a blokk "
               "záró sora („&&227”) hiányzik.");
    // Reaching the end of the file does not close a block. Block 226 was complete and stays; the
    // work of 227 is dropped.
    QTest::newRow("file ends inside a block")
        << QStringLiteral("v2.2.5")
        << QStringList{QStringLiteral("&226"), QStringLiteral("CREATE TABLE t_226 (a INTEGER)"),
                       QStringLiteral("&&226"), QStringLiteral("&227"),
                       QStringLiteral("CREATE TABLE t_227 (a INTEGER)")}
        << QStringLiteral("v2.2.6") << QStringList{QStringLiteral("t_226")}
        << QStringList{QStringLiteral("t_227")}
        << QStringLiteral(
               "Hibás frissítő szkript: a fájl véget ért, a(z) 227. verzió blokkjának záró sora "
               "(„&&227”) hiányzik.");
    // The collected statement never ends, and the message names the missing BEND, not the block's
    // end. The t_227 statement before BBEGIN is lost with the rest of the block.
    QTest::newRow("BBEGIN without BEND")
        << QStringLiteral("v2.2.6")
        << QStringList{QStringLiteral("&227"), QStringLiteral("CREATE TABLE t_227 (a INTEGER)"),
                       QStringLiteral("BBEGIN"), QStringLiteral("CREATE TABLE t_bb (a INTEGER)"),
                       QStringLiteral("&&227")}
        << QStringLiteral("v2.2.6") << QStringList()
        << QStringList{QStringLiteral("t_227"), QStringLiteral("t_bb")}
        << QStringLiteral("Hibás frissítő szkript: a BBEGIN sorhoz tartozó BEND sor hiányzik.");
}

void TestScriptUpdate::malformedScripts() {
    QFETCH(QString, dbver);
    QFETCH(QStringList, script);
    QFETCH(QString, dbverAfter);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QString, message);
    test::setVersionRow(fo(), dbver, 215);
    kit->writeScript(script);
    QCOMPARE(run(), FrissitoEredmeny::ProgramVege);
    QCOMPARE(kit->ended, 1);
    // Comparing the whole list also proves that exactly one box appeared. Its title is SQL UPDATE,
    // as for a failing statement, whereas a missing file or an unreadable version is reported
    // under DB Update.
    QCOMPARE(prompts->texts(), QStringList{message});
    QCOMPARE(prompts->requests().first().title, QStringLiteral("SQL UPDATE"));
    QVERIFY(!fo().inTransaction());
    QCOMPARE(test::storedDbver(fo()), dbverAfter);
    for (const QString& t : present) QVERIFY2(test::tableExists(fo(), t), qPrintable(t));
    for (const QString& t : absent) QVERIFY2(!test::tableExists(fo(), t), qPrintable(t));
}

void TestScriptUpdate::lineLanguage() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 215);
    // Keywords work in either case, and spaces after the table line do no harm. TABLE AC adds a
    // column and TABLE DC drops one, so d comes and goes. A $mss$ line runs without its prefix,
    // while $msa$ lines are skipped: one names a missing table and the other is not SQL, so
    // running either would fail. A closing marker with another number, a blank line and a remark
    // leave the block open.
    kit->writeScript({
        QStringLiteral("&227"),
        QStringLiteral("CREATE TABLE t_ures[] (a INTEGER)"),  // before any table line: the empty name
        QStringLiteral("*t_nyelv*   "),
        QStringLiteral("CREATE TABLE [] (a INTEGER, b VARCHAR(20))"),
        QStringLiteral("TABLE AC [] c INTEGER"),
        QStringLiteral("table ac [] d INTEGER"),
        QStringLiteral("TABLE DC [] d"),
        QStringLiteral("INSERT[] (a, b, c) VALUES (1, 'egy', 10)"),
        QStringLiteral("insert[] (a, b, c) VALUES (2, 'kettő', 20)"),
        QStringLiteral("INSERT[] (a, b, c) VALUES (3, 'három', 30)"),
        QStringLiteral("$mss$update [] b = 'mss' WHERE a = 1"),
        QStringLiteral("$MSA$INSERT INTO t_nincs (a) VALUES (1)"),
        QStringLiteral("$msa$ ez a sor sosem fut"),
        QStringLiteral("DELETE[] WHERE a = 3"),
        QStringLiteral("UPDATE t_nyelv SET c = 99 WHERE a = 2"),  // no "[]": runs unchanged
        QStringLiteral("&&999"),
        QStringLiteral("   "),
        QStringLiteral("'INSERT INTO t_nincs (a) VALUES (1)"),
        QStringLiteral("&&227"),
    });
    QCOMPARE(run(), FrissitoEredmeny::Sikeres);
    QVERIFY2(prompts->requests().isEmpty(), qPrintable(prompts->texts().join(QLatin1Char('|'))));
    QCOMPARE(test::storedDbver(fo()), QStringLiteral("v2.2.7"));
    QVERIFY(test::tableExists(fo(), QStringLiteral("t_ures")));
    QStringList cols = fo().columns(QStringLiteral("t_nyelv"));
    // Column names are compared in lower case, so the case in which a backend reports them does
    // not matter.
    for (QString& c : cols) c = c.toLower();
    QCOMPARE(cols, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    const db::ResultSet rows = fo().query(QStringLiteral("SELECT a, b, c FROM t_nyelv ORDER BY a"));
    // Three rows went in and DELETE[] took out a = 3. Row 1 got b = 'mss' and kept c = 10; row 2
    // kept its b and got c = 99 from the line without "[]".
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(rows.at(0, 1).toString(), QStringLiteral("mss"));
    QCOMPARE(rows.at(0, 2).toInt(), 10);
    QCOMPARE(rows.at(1, 1).toString(), QStringLiteral("kettő"));
    QCOMPARE(rows.at(1, 2).toInt(), 99);
}

void TestScriptUpdate::existMatchesExactName() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 215);
    fo().execute(QStringLiteral("CREATE TABLE t_marad (a INTEGER)"));
    fo().execute(QStringLiteral("CREATE TABLE t_torol (a INTEGER)"));
    // EXIST drops the named table if it is there. T_MARAD differs from t_marad in case, so that
    // table stays; t_torol matches once the extra spaces are trimmed; t_nincs does not exist and
    // must pass without an error.
    kit->writeScript({QStringLiteral("&227"), QStringLiteral("EXIST T_MARAD"),
                      QStringLiteral("exist   t_torol  "), QStringLiteral("EXIST t_nincs"),
                      QStringLiteral("&&227")});
    QCOMPARE(run(), FrissitoEredmeny::Sikeres);
    QVERIFY(prompts->requests().isEmpty());
    QVERIFY(test::tableExists(fo(), QStringLiteral("t_marad")));
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_torol")));
}

void TestScriptUpdate::multiLineStatements() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 215);
    // The lines between BBEGIN and BEND are run as one statement; run singly, a line such as
    // "CREATE TABLE [] (" would be a syntax error. "[]" becomes t_bb in the CREATE text. The last
    // group is a SELECT, which must be accepted although nobody uses its result.
    kit->writeScript({QStringLiteral("&227"), QStringLiteral("*t_bb*"), QStringLiteral("BBEGIN"),
                      QStringLiteral("CREATE TABLE [] ("), QStringLiteral("  a INTEGER,"),
                      QStringLiteral("  b INTEGER"), QStringLiteral(")"), QStringLiteral("bend"),
                      QStringLiteral("BBEGIN"),
                      // an ALTER TABLE text runs unchanged: "[]" stays a column name
                      QStringLiteral("ALTER TABLE t_bb"), QStringLiteral("ADD \"[]\" INTEGER"),
                      QStringLiteral("BEND"), QStringLiteral("BBEGIN"), QStringLiteral("SELECT COUNT(*)"),
                      QStringLiteral("FROM t_bb"), QStringLiteral("BEND"), QStringLiteral("&&227")});
    QCOMPARE(run(), FrissitoEredmeny::Sikeres);
    QVERIFY2(prompts->requests().isEmpty(), qPrintable(prompts->texts().join(QLatin1Char('|'))));
    QStringList cols = fo().columns(QStringLiteral("t_bb"));
    for (QString& c : cols) c = c.toLower();
    QCOMPARE(cols, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("[]")}));
}

void TestScriptUpdate::dropAllIndexes() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 215);
    // The key has two columns on purpose: on SQLite a single INTEGER primary key is the row id
    // itself and has no index to list.
    fo().execute(
        QStringLiteral("CREATE TABLE t_ix (id INTEGER NOT NULL, k VARCHAR(10) NOT NULL, CONSTRAINT pk_t_ix "
                       "PRIMARY KEY (id, k))"));
    fo().execute(QStringLiteral("CREATE INDEX ix_t_ix_k ON t_ix (k)"));
    fo().execute(
        QStringLiteral("CREATE TABLE t_lock_x (id INTEGER NOT NULL, k VARCHAR(10) NOT NULL, CONSTRAINT "
                       "pk_t_lock PRIMARY KEY (id, k))"));
    fo().execute(QStringLiteral("CREATE INDEX ix_t_lock_k ON t_lock_x (k)"));
    fo().execute(QStringLiteral("CREATE TABLE t_uq (a INTEGER, CONSTRAINT uq_t_uq UNIQUE (a))"));
    // The index behind the unique constraint gets a different name on each backend, so it is noted
    // before the run and compared afterwards.
    const QStringList uniqueBefore = indexesOf(QStringLiteral("t_uq"));
    QCOMPARE(uniqueBefore.size(), 1);
    kit->writeScript({QStringLiteral("&227"), QStringLiteral("DROPALLINDEX"), QStringLiteral("&&227")});

    QCOMPARE(run(), FrissitoEredmeny::Sikeres);
    QVERIFY2(prompts->requests().isEmpty(), qPrintable(prompts->texts().join(QLatin1Char('|'))));
    if (fo().backend() == db::Backend::SQLite)  // the embedded database cannot drop a primary key
        QCOMPARE(indexesOf(QStringLiteral("t_ix")), QStringList{QStringLiteral("sqlite_autoindex_t_ix_1")});
    else
        QCOMPARE(indexesOf(QStringLiteral("t_ix")), QStringList());
    // Both indexes of t_lock_x, the one of its key and ix_t_lock_k, outlive DROPALLINDEX, while
    // the similarly built t_ix loses its own.
    QCOMPARE(indexesOf(QStringLiteral("t_lock_x")).size(), 2);
    QVERIFY(indexesOf(QStringLiteral("t_lock_x")).contains(QStringLiteral("ix_t_lock_k")));
    QCOMPARE(indexesOf(QStringLiteral("t_uq")), uniqueBefore);
    // Both spellings are asked for because indexesOf() compares exactly, and PostgreSQL stores an
    // unquoted name in lower case.
    QVERIFY(indexesOf(QStringLiteral("D_Set")).isEmpty() && indexesOf(QStringLiteral("d_set")).isEmpty());
}

void TestScriptUpdate::windowRunsWhenShownAndCloses() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 215);
    kit->writeScript({QStringLiteral("&227"), QStringLiteral("[Utolsó lépés]"),
                      QStringLiteral("CREATE TABLE t_ablak (a INTEGER)"), QStringLiteral("&&227")});
    FrmDBUpd ablak;
    QCOMPARE(ablak.windowTitle(), QStringLiteral("Update Database"));
    ablak.FrmHívásTípus = 0;
    // Nothing is clicked here: showing the window starts the update, and exec() returns only
    // because the window closes itself afterwards. Accepted goes with Sikeres, Rejected with
    // ProgramVege.
    QCOMPARE(ablak.exec(), int(QDialog::Accepted));
    QCOMPARE(ablak.eredmeny(), FrissitoEredmeny::Sikeres);
    // The caption from the script has been replaced by the closing one, as the label shows only
    // the latest.
    QCOMPARE(ablak.Lbl[0]->text(), QStringLiteral("Adatbázis frissítése sikeresen befejeződött."));
    QVERIFY(!ablak.CmdB->isEnabled());
    QVERIFY(test::tableExists(fo(), QStringLiteral("t_ablak")));
    QCOMPARE(test::storedDbver(fo()), QStringLiteral("v2.2.7"));

    // a failing run closes the window too, after the program end was asked for
    test::setVersionRow(fo(), QStringLiteral("v2.2.6"), 215);
    kit->writeScript({QStringLiteral("&227"), QStringLiteral("INSERT INTO t_nincs (a) VALUES (1)"),
                      QStringLiteral("&&227")});
    FrmDBUpd hibas;
    QCOMPARE(hibas.exec(), int(QDialog::Rejected));
    QCOMPARE(hibas.eredmeny(), FrissitoEredmeny::ProgramVege);
    // The count covers both windows, so 1 also shows that the successful first run asked for no
    // program end.
    QCOMPARE(kit->ended, 1);
}

QTEST_MAIN(TestScriptUpdate)
#include "tst_scriptupdate.moc"
