/*
 * Checks the row-based update, in which SorFrissito takes SQL statements from the dbupdt table of
 * one database, runs them on the main database and then raises alap.dbver2 to 215. Before each
 * test, init puts a fresh main database into the session, creates an empty dbupdt in a separate
 * source database and stores that database's connection text in the session. A test then sets the
 * starting level, adds rows and calls run(), which reports the result together with the progress
 * values. The checks cover which rows ran, the level afterwards and the message shown, and that a
 * failure leaves the main database as it was. The last test drives the same update through its
 * window.
 */
#include "common/rules/session.h"
#include "db/connectiontext.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "schemaupdatekit.h"
#include "scriptedprompter.h"
#include "shell/frmdbupdtsajat.h"
#include "shell/rowupdate.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace tst_rowupdate {

using namespace kelvora;
using Eredmeny = SorFrissito::Eredmeny;

namespace {
// Start of the message for a failing row or an unusable source connection. The bracket opened here
// is closed after the error's own text, so exact comparisons must add the ")".
const QString kHosszuHiba = QStringLiteral(
    "Az adatbázis aktualizálása sikertelen! A program nem fog helyesen működni!\nKérem hívja a program "
    "készítőjét!\n(A hibaüzenet: ");
// Start of the other message, given when the level itself cannot be read and no row has been tried
// yet.
const QString kElokeszitesHiba =
    QStringLiteral("Az adatbázis aktualizálása közben a következő hiba lépett fel:\n");

// One row of dbupdt. The pieces are variants and not strings so that a null piece can be stored as
// well as a text.
struct Sor {
    int id;
    QVariant sql, sql2, sql3;
};
}  // namespace

class TestRowUpdate : public QObject {
    Q_OBJECT
  private slots:
    // This table is global to the class: each test function runs once per backend, and a function
    // with its own data runs each of its rows on each backend.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rowsAboveTheLevelRunInOrder();
    void statementFromPieces_data();
    void statementFromPieces();
    void levelAboveProgramDoesNothing();
    void nothingToRun_data();
    void nothingToRun();
    void failingRowLeavesNothing();
    void rowWithoutStatementFails();
    void missingLevelColumnIsAdded();
    void badOnlineConnection_data();
    void badOnlineConnection();
    void unreadableLevel();
    void windowRunsWhenShownAndCloses();

  private:
    // Looked up on each call, because init gives the session a new main connection for each test.
    db::Connection& fo() { return munkamenet().fo(); }
    void addRows(const QList<Sor>& rows);
    // A null level also reads as 0 here, so unreadableLevel checks for null with a query of its
    // own.
    int level() { return fo().scalar(QStringLiteral("SELECT dbver2 FROM alap")).toInt(); }
    Eredmeny run(QList<int>* values = nullptr, QPair<int, int>* range = nullptr);
    void openSource();

    std::unique_ptr<test::SchemaUpdateKit> kit;
    std::unique_ptr<test::ScriptedPrompter> prompts;
    std::unique_ptr<db::Connection> source;  // the shared database holding dbupdt
    QString sourceText;
    // Stays empty until a test has run on PostgreSQL, which is how cleanupTestCase knows whether
    // there is a database to drop.
    QString pgSourceDatabase;
};

void TestRowUpdate::initTestCase() {
    test::freshDataFolder();
    db::registerCoreSchema();
}

// Leaves source open on an empty dbupdt and sourceText naming its database. On SQLite this is a
// new file in the kit's folder for each test; on PostgreSQL one database serves the whole run.
void TestRowUpdate::openSource() {
    // The rows live in a database of their own, not in the main one.
    source = std::make_unique<db::Connection>();
    if (test::currentBackend() == QLatin1String("postgresql")) {
        db::ConnectionText ct;
        // Starting from the main database's text keeps its server and login; only the catalog is
        // exchanged, first for the administrative connection and then for the source.
        QVERIFY(db::ConnectionText::parse(test::lastConnectionText(), &ct, nullptr));
        // The process id in the name keeps two runs on one server at the same time from sharing,
        // and dropping, each other's source database.
        pgSourceDatabase = QStringLiteral("kt_rowupdate_src_%1").arg(QCoreApplication::applicationPid());
        ct.set(QStringLiteral("Initial Catalog"), QStringLiteral("postgres"));
        db::Connection admin;
        admin.open(ct.toString());
        // The database outlives a single test, so only the first PostgreSQL test finds a count of
        // 0 and creates it. Its name goes into CREATE DATABASE as text, since an identifier cannot
        // be a bound parameter.
        if (admin
                .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                        {pgSourceDatabase})
                .toInt() == 0)
            admin.execute(QStringLiteral("CREATE DATABASE %1").arg(pgSourceDatabase));
        ct.set(QStringLiteral("Initial Catalog"), pgSourceDatabase);
        sourceText = ct.toString();
        source->open(sourceText);
    } else {
        db::ConnectionText ct;
        ct.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
        ct.set(QStringLiteral("Initial Catalog"), kit->tempPath(QStringLiteral("online.sqlite")));
        sourceText = ct.toString();
        source->open(sourceText, true);
    }
    // On PostgreSQL the table still holds the rows of the previous test.
    source->execute(QStringLiteral("DROP TABLE IF EXISTS dbupdt"));
    source->execute(QStringLiteral(
        "CREATE TABLE dbupdt (ID INTEGER NOT NULL PRIMARY KEY, sql TEXT, sql2 TEXT, sql3 TEXT)"));
}

// The order matters: openSource needs the kit for its file path and, on PostgreSQL, the connection
// text left by openFresh. The session is reset before it receives the new connection, otherwise
// that would be thrown away too.
void TestRowUpdate::init() {
    kit = std::make_unique<test::SchemaUpdateKit>();
    prompts = std::make_unique<test::ScriptedPrompter>();
    resetMunkamenet();
    munkamenet().FoKapcsolat = test::openFresh();
    openSource();
    munkamenet().MasodlagosKapcsolatiSzoveg = sourceText;
}

// The connections are closed before the kit goes, because the SQLite source file lies in the kit's
// folder.
void TestRowUpdate::cleanup() {
    prompts.reset();
    source.reset();
    resetMunkamenet();
    kit.reset();
}

// PostgreSQL refuses to drop a database that is in use, so this connects to "postgres" instead,
// and relies on cleanup having closed source.
void TestRowUpdate::cleanupTestCase() {
    if (pgSourceDatabase.isEmpty()) return;
    db::ConnectionText ct;
    db::ConnectionText::parse(test::lastConnectionText(), &ct, nullptr);
    ct.set(QStringLiteral("Initial Catalog"), QStringLiteral("postgres"));
    db::Connection admin;
    admin.open(ct.toString());
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgSourceDatabase));
}

// Rows are inserted in the order given, so a test can store them out of ID order.
void TestRowUpdate::addRows(const QList<Sor>& rows) {
    for (const Sor& r : rows)
        source->execute(QStringLiteral("INSERT INTO dbupdt (ID, sql, sql2, sql3) VALUES (?, ?, ?, ?)"),
                        {r.id, r.sql, r.sql2, r.sql3});
}

// The source text is taken from the session at the time of the call, so a test may replace it
// after init. Both pointers are optional: values collects the reported row IDs, range the limits
// of the progress bar.
Eredmeny TestRowUpdate::run(QList<int>* values, QPair<int, int>* range) {
    SorFrissito f(fo(), munkamenet().MasodlagosKapcsolatiSzoveg);
    f.tartomanyBeallit = [range](int a, int b) {
        if (range) *range = {a, b};
    };
    f.ertekBeallit = [values](int v) {
        if (values) *values << v;
    };
    return f.FrissitoSorokFuttat();
}

// From level 10 only the IDs 11 to 215 may run. Rows 5 and 216 write to a table that does not
// exist, so running either would fail the update. Rows 11, 12, 13 and 215 depend on each other but
// are inserted mixed up, so success also proves that they run by ID.
void TestRowUpdate::rowsAboveTheLevelRunInOrder() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), 10);
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    addRows({{5, QStringLiteral("INSERT INTO t_nincs (a) VALUES (5)"), null, null},
             {216, QStringLiteral("INSERT INTO t_nincs (a) VALUES (216)"), null, null},
             {215, QStringLiteral("UPDATE t_r SET b = 'utolsó' WHERE a = 13"), null, null},
             {11, QStringLiteral("CREATE TABLE t_r (a INTEGER, b VARCHAR(20))"), null, null},
             {13, QStringLiteral("INSERT INTO t_r (a) VALUES (13)"), null, null},
             {12, QStringLiteral("INSERT INTO t_r (a) VALUES (12)"), null, null}});
    QList<int> values;
    QPair<int, int> range;
    QCOMPARE(run(&values, &range), Eredmeny::Sikeres);
    QVERIFY2(prompts->requests().isEmpty(), qPrintable(prompts->texts().join(QLatin1Char('|'))));
    QCOMPARE(values, QList<int>({11, 12, 13, 215}));
    // The range goes from the starting level to one above the highest ID that may run, 215 + 1.
    QCOMPARE(range, qMakePair(10, 216));
    QCOMPARE(level(), 215);
    const db::ResultSet rs = fo().query(QStringLiteral("SELECT a, b FROM t_r ORDER BY a"));
    QCOMPARE(rs.recordCount(), 2);
    QVERIFY(rs.at(0, 1).isNull());
    QCOMPARE(rs.at(1, 1).toString(), QStringLiteral("utolsó"));
    QCOMPARE(fo().commandTimeout(), 0);
    // The session goes on using this connection; a transaction left open would take in everything
    // executed later.
    QVERIFY(!fo().inTransaction());
}

// The cuts fall inside words and literals to show that the pieces are joined with nothing between
// them: 'ket and tő') give 'kettő'. A null sql2 adds nothing and does not end the statement, so
// 'hár and om') still give 'három'.
void TestRowUpdate::statementFromPieces_data() {
    QTest::addColumn<QVariant>("sql");
    QTest::addColumn<QVariant>("sql2");
    QTest::addColumn<QVariant>("sql3");
    QTest::addColumn<QString>("stored");
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    QTest::newRow("sql alone") << QVariant(QStringLiteral("INSERT INTO t_p (b) VALUES ('egy')")) << null
                               << null << QStringLiteral("egy");
    QTest::newRow("sql and sql2") << QVariant(QStringLiteral("INSERT INTO t_p (b) VALUES ('ket"))
                                  << QVariant(QStringLiteral("tő')")) << null << QStringLiteral("kettő");
    QTest::newRow("sql2 null, sql3 given")
        << QVariant(QStringLiteral("INSERT INTO t_p (b) VALUES ('hár")) << null
        << QVariant(QStringLiteral("om')")) << QStringLiteral("három");
    QTest::newRow("all three") << QVariant(QStringLiteral("INSERT INTO t_p (b) "))
                               << QVariant(QStringLiteral("VALUES ")) << QVariant(QStringLiteral("('négy')"))
                               << QStringLiteral("négy");
}

void TestRowUpdate::statementFromPieces() {
    QFETCH(QVariant, sql);
    QFETCH(QVariant, sql2);
    QFETCH(QVariant, sql3);
    QFETCH(QString, stored);
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), 100);
    fo().execute(QStringLiteral("CREATE TABLE t_p (b VARCHAR(20))"));
    addRows({{150, sql, sql2, sql3}});
    QCOMPARE(run(), Eredmeny::Sikeres);
    QVERIFY2(prompts->requests().isEmpty(), qPrintable(prompts->texts().join(QLatin1Char('|'))));
    QCOMPARE(fo().scalar(QStringLiteral("SELECT b FROM t_p")).toString(), stored);
}

// 216 is above the program's 215, so the run stops before it turns to the source. The text given
// names no database: an attempt to open it would show up as Hiba with a message.
void TestRowUpdate::levelAboveProgramDoesNothing() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), 216);
    addRows({{217, QStringLiteral("CREATE TABLE t_x (a INTEGER)"), {}, {}}});
    munkamenet().MasodlagosKapcsolatiSzoveg = QStringLiteral("Provider=QPSQL");  // never opened
    QCOMPARE(run(), Eredmeny::SzintFelett);
    QVERIFY(prompts->requests().isEmpty());
    QCOMPARE(level(), 216);
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_x")));
}

// Being at the level is not being above it: 215 gives NincsSor, where 216 gives SzintFelett.
void TestRowUpdate::nothingToRun_data() {
    QTest::addColumn<int>("start");
    QTest::newRow("below the update level") << 200;
    QTest::newRow("at the update level") << 215;
}

void TestRowUpdate::nothingToRun() {
    QFETCH(int, start);
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), start);
    // One row sits on each edge: an ID equal to the starting level counts as done, and 216 is
    // beyond the program's level.
    addRows({{start, QStringLiteral("CREATE TABLE t_a (a INTEGER)"), {}, {}},
             {216, QStringLiteral("CREATE TABLE t_b (a INTEGER)"), {}, {}}});
    QCOMPARE(run(), Eredmeny::NincsSor);
    QVERIFY(prompts->requests().isEmpty());
    QCOMPARE(level(), start);  // not written: the update is offered again at the next login
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_a")));
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_b")));
}

// Row 3 fails after rows 1 and 2 have succeeded. Both backends can roll back a CREATE TABLE, which
// is what lets t_f disappear again.
void TestRowUpdate::failingRowLeavesNothing() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), 0);
    addRows({{1, QStringLiteral("CREATE TABLE t_f (a INTEGER)"), {}, {}},
             {2, QStringLiteral("INSERT INTO t_f (a) VALUES (2)"), {}, {}},
             {3, QStringLiteral("INSERT INTO t_nincs (a) VALUES (3)"), {}, {}},
             {4, QStringLiteral("CREATE TABLE t_g (a INTEGER)"), {}, {}}});
    QList<int> values;
    QCOMPARE(run(&values), Eredmeny::Hiba);
    // A row is reported only after it has succeeded, so 3 is absent; 4 is not reached.
    QCOMPARE(values, QList<int>({1, 2}));
    QCOMPARE(prompts->requests().size(), 1);
    const PromptRequest& box = prompts->requests().first();
    QCOMPARE(box.kind, PromptRequest::Message);
    QCOMPARE(box.icon, Icon::None);
    QCOMPARE(box.title, programTitle());
    // The middle of the text is the database's own error and differs between backends, so only its
    // frame and the table's name are compared.
    QVERIFY2(box.text.startsWith(kHosszuHiba) && box.text.endsWith(QLatin1Char(')')), qPrintable(box.text));
    QVERIFY(box.text.contains(QStringLiteral("t_nincs")));
    QCOMPARE(level(), 0);
    // the rows run before the failing one are rolled back with it, so the next run starts clean
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_f")));
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_g")));
    QVERIFY(!fo().inTransaction());
}

// sql is required even if another piece is filled: row 2 has only sql2 and is refused by its
// number, and the table made by row 1 is rolled back.
void TestRowUpdate::rowWithoutStatementFails() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), 0);
    addRows({{1, QStringLiteral("CREATE TABLE t_f (a INTEGER)"), {}, {}},
             {2, QVariant(QMetaType::fromType<QString>()), QStringLiteral("x"), {}}});
    QCOMPARE(run(), Eredmeny::Hiba);
    QCOMPARE(prompts->texts(),
             QStringList{kHosszuHiba + QStringLiteral("A(z) 2. frissítő sor utasítása (sql) üres.)")});
    QCOMPARE(level(), 0);
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_f")));
}

// A missing dbver2 column counts as level 0, so the range is 0 to 216 and row 1 runs. A column
// that exists but holds null is an error instead, see unreadableLevel.
void TestRowUpdate::missingLevelColumnIsAdded() {
    fo().execute(QStringLiteral("DROP TABLE alap"));
    fo().execute(QStringLiteral("CREATE TABLE alap (DBVER VARCHAR(20))"));
    fo().execute(QStringLiteral("INSERT INTO alap (DBVER) VALUES ('v2.2.7')"));
    addRows({{1, QStringLiteral("CREATE TABLE t_1 (a INTEGER)"), {}, {}},
             {215, QStringLiteral("CREATE TABLE t_215 (a INTEGER)"), {}, {}}});
    QPair<int, int> range;
    QCOMPARE(run(nullptr, &range), Eredmeny::Sikeres);
    QVERIFY(prompts->requests().isEmpty());
    QCOMPARE(range, qMakePair(0, 216));
    QVERIFY(fo().hasColumn(QStringLiteral("alap"), QStringLiteral("dbver2")));
    QCOMPARE(level(), 215);
    QVERIFY(test::tableExists(fo(), QStringLiteral("t_1")));
    QVERIFY(test::tableExists(fo(), QStringLiteral("t_215")));
}

// The %1 is filled in by the test itself, because Qt Test builds this table before init has
// created the kit.
void TestRowUpdate::badOnlineConnection_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("no such database")
        << QStringLiteral("Provider=QSQLITE;Initial Catalog=%1/nincs/online.sqlite");
    QTest::newRow("malformed") << QStringLiteral("Provider=QPSQL;Data Source");
}

void TestRowUpdate::badOnlineConnection() {
    QFETCH(QString, text);
    if (text.contains(QLatin1String("%1"))) text = text.arg(kit->tempPath(QStringLiteral("x")));
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), 100);
    addRows({{150, QStringLiteral("CREATE TABLE t_x (a INTEGER)"), {}, {}}});
    munkamenet().MasodlagosKapcsolatiSzoveg = text;
    QCOMPARE(run(), Eredmeny::Hiba);
    QCOMPARE(prompts->requests().size(), 1);
    QVERIFY2(prompts->lastText().startsWith(kHosszuHiba), qPrintable(prompts->lastText()));
    QCOMPARE(level(), 100);
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_x")));
    // A failed opening must not leave an empty database file behind.
    QVERIFY(!QFile::exists(kit->tempPath(QStringLiteral("x/nincs/online.sqlite"))));
}

void TestRowUpdate::unreadableLevel() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), QVariant(QMetaType::fromType<int>()));
    addRows({{1, QStringLiteral("CREATE TABLE t_x (a INTEGER)"), {}, {}}});
    QCOMPARE(run(), Eredmeny::Hiba);
    QCOMPARE(prompts->texts(),
             QStringList{kElokeszitesHiba + QStringLiteral("Az alap tábla dbver2 mezője nem egész szám.")});
    QVERIFY(!test::tableExists(fo(), QStringLiteral("t_x")));
    QVERIFY(fo().scalar(QStringLiteral("SELECT dbver2 FROM alap")).isNull());
}

// The level ends at 215 although the last row is 210: a successful run stores the program's level,
// not the last ID. The bar stays at 210 of 216, since it follows the rows.
void TestRowUpdate::windowRunsWhenShownAndCloses() {
    test::setVersionRow(fo(), QStringLiteral("v2.2.7"), 200);
    addRows({{201, QStringLiteral("CREATE TABLE t_ablak (a INTEGER)"), {}, {}},
             {210, QStringLiteral("INSERT INTO t_ablak (a) VALUES (210)"), {}, {}}});
    frmDBUPDTsajat ablak;
    QCOMPARE(ablak.windowTitle(), QStringLiteral("Adatbázis aktualizálás"));
    QCOMPARE(ablak.Label1->text(), QStringLiteral("Az adatbázis aktualizálása folyamatban van."));
    // exec returns only when the dialog closes. Nothing here presses a button, so the window has
    // to start the update when shown and accept itself at the end.
    QCOMPARE(ablak.exec(), int(QDialog::Accepted));
    QCOMPARE(ablak.eredmeny(), Eredmeny::Sikeres);
    QCOMPARE(ablak.prbJelzo->minimum(), 200);
    QCOMPARE(ablak.prbJelzo->maximum(), 216);
    QCOMPARE(ablak.prbJelzo->value(), 210);
    QCOMPARE(level(), 215);
    QCOMPARE(fo().scalar(QStringLiteral("SELECT a FROM t_ablak")).toInt(), 210);
}

}  // namespace tst_rowupdate

QTEST_MAIN(tst_rowupdate::TestRowUpdate)
#include "tst_rowupdate.moc"
