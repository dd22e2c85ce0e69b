#include "clockwrites.h"
#include "db/connection.h"
#include "db/schema.h"
#include "shell/registration.h"
#include "testdb.h"

#include <QDateTime>
#include <QTest>

using namespace kelvora;
using db::Schema;

// The whole program's schema: every column has one owning declaration, and an older database in
// which another module's declaration of a column won is corrected by the program's schema update.
class TestSchemaOwners : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        programRegisztracio();
    }
    void everyReadColumnHasOneOwner();
    void ownersTypesOfTheMendedColumns();
    void olderDatabaseIsCorrected();
    void clockWriteScanner_data();
    void clockWriteScanner();
    void clockWritesGoToTimestamps();
    void olderDateColumnsBecomeTimestamps();
};

void TestSchemaOwners::everyReadColumnHasOneOwner() {
    Schema::checkDeclarations();  // throws SchemaConflict naming the column and the reader
    auto c = test::openFresh();   // and a new database is made from the declarations
    QVERIFY(c->hasTable(QStringLiteral("Ugyfel")));
}

void TestSchemaOwners::ownersTypesOfTheMendedColumns() {
    QCOMPARE(Schema::columnDefinition(QStringLiteral("modozat"), QStringLiteral("modrovnev")),
             QStringLiteral("MODROVNEV VARCHAR(6)"));
    QCOMPARE(Schema::columnDefinition(QStringLiteral("ugyfel"), QStringLiteral("TOROLT")),
             QStringLiteral("torolt SMALLINT DEFAULT 0"));
}

void TestSchemaOwners::olderDatabaseIsCorrected() {
    // the two tables as a database made while the first declaration of a column won holds them
    auto c = test::openFresh(false);
    c->execute(
        QStringLiteral("CREATE TABLE Modozat (ModKod INTEGER, MODNEVE VARCHAR(255), MODROVNEV VARCHAR(20))"));
    c->execute(
        QStringLiteral("CREATE TABLE Ugyfel (UGKOD INTEGER NOT NULL PRIMARY KEY, UGNEV VARCHAR(255), "
                       "torolt INTEGER)"));
    c->execute(
        QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV) VALUES (1, 'Casco', 'CASCO')"));
    Schema::ensure(*c);  // what the program runs after each login

    c->execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (1, 'Kiss Anna')"));
    QCOMPARE(c->scalar(QStringLiteral("SELECT torolt FROM Ugyfel WHERE UGKOD = 1")).toInt(), 0);
    QCOMPARE(c->scalar(QStringLiteral("SELECT MODROVNEV FROM Modozat WHERE ModKod = 1")).toString(),
             QStringLiteral("CASCO"));
    if (c->backend() == db::Backend::PostgreSQL) {
        QCOMPARE(c->scalar(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                          "WHERE attrelid = 'modozat'::regclass AND attname = 'modrovnev'"))
                     .toString(),
                 QStringLiteral("character varying(6)"));
        QCOMPARE(c->scalar(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                          "WHERE attrelid = 'ugyfel'::regclass AND attname = 'torolt'"))
                     .toString(),
                 QStringLiteral("smallint"));
    } else {
        QCOMPARE(c->scalar(QStringLiteral(
                               "SELECT type FROM pragma_table_info('Modozat') WHERE name = 'MODROVNEV'"))
                     .toString(),
                 QStringLiteral("VARCHAR(6)"));
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT type FROM pragma_table_info('Ugyfel') WHERE name = 'torolt'"))
                .toString(),
            QStringLiteral("SMALLINT"));
    }
}

// The scanner reads the forms the writers use: the dialect's now() spliced by .arg() or by
// concatenation, a variable holding it, a bound QDateTime, SQL's own clock; not comparisons.
void TestSchemaOwners::clockWriteScanner_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("arg of an update")
        << QStringLiteral(
               "void f(Connection& conn) {\n conn.execute(QStringLiteral(\"UPDATE t SET a = ?, \"\n"
               "\"b = %1 WHERE c = ?\").arg(conn.dialect().now()), {1, 2});\n}")
        << QStringList{QStringLiteral("t.b")};
    QTest::newRow("second arg") << QStringLiteral(
                                       "x = c.execute(QStringLiteral(\"UPDATE \\\"Tábla\\\" SET %1 = 1, d = "
                                       "%2\").arg(mode, c.dialect().now()));")
                                << QStringList{QStringLiteral("Tábla.d")};
    QTest::newRow("concatenated")
        << QStringLiteral(
               "claimAll(conn, QStringLiteral(\"UPDATE t SET e = \") + conn.dialect().now() + "
               "QStringLiteral(\", f = ? WHERE %1\"), keys);")
        << QStringList{QStringLiteral("t.e")};
    QTest::newRow("insert with a variable")
        << QStringLiteral(
               "const QString now = conn.dialect().now();\nfor (int i = 0; i < n; ++i) {\n"
               "conn.execute(QStringLiteral(\"INSERT INTO t (a, b, c) VALUES (?, %1, ?)\").arg(now), {1, "
               "2}); }")
        << QStringList{QStringLiteral("t.b")};
    QTest::newRow("insert select, in a lambda")
        << QStringLiteral(
               "define(n, {p}, [](Connection& c, QVariantList& a) {\n c.scalar(QStringLiteral(\"INSERT INTO "
               "t (a, g) "
               "SELECT ?, %1 FROM t WHERE x = ?\").arg(c.dialect().now()), {1});\n return {}; });")
        << QStringList{QStringLiteral("t.g")};
    QTest::newRow("bound machine time")
        << QStringLiteral(
               "c.execute(QStringLiteral(\"UPDATE t SET a = ?, h = ? WHERE k = ?\"), {1, "
               "QDateTime::currentDateTime(), k});")
        << QStringList{QStringLiteral("t.h")};
    QTest::newRow("sql clock")
        << QStringLiteral(
               "c.execute(QStringLiteral(\"INSERT INTO t (a, i) VALUES (?, CURRENT_TIMESTAMP)\"), {1});")
        << QStringList{QStringLiteral("t.i")};
    QTest::newRow("comparison only")
        << QStringLiteral(
               "c.query(QStringLiteral(\"UPDATE t SET a = 1 WHERE j > %1\").arg(c.dialect().now()));")
        << QStringList{};
}

void TestSchemaOwners::clockWriteScanner() {
    QFETCH(QString, source);
    QFETCH(QStringList, writes);
    QStringList found;
    for (const test::ClockWrite& w : test::clockWritesIn(source))
        found << w.table + QLatin1Char('.') + w.column;
    QCOMPARE(found, writes);
}

// Every column that a statement of the program fills with the present date and time is declared
// with a time: a DATE column would lose the time on PostgreSQL and hold a text of another form
// than the bound times on SQLite.
void TestSchemaOwners::clockWritesGoToTimestamps() {
    // the sources are the same for each backend: scanned once
    static const QVector<test::ClockWrite> writes = test::clockWrites(QStringLiteral(KELVORA_SOURCE_DIR));
    QStringList wrong, seen;
    for (const test::ClockWrite& w : writes) {
        const QString definition = Schema::columnDefinition(w.table, w.column);
        seen << (w.table + QLatin1Char('.') + w.column).toLower();
        const QString type = definition.simplified().section(QLatin1Char(' '), 1, 1).toUpper();
        if (type == QLatin1String("DATE"))
            wrong << QStringLiteral("%1:%2 %3.%4 (%5)")
                         .arg(w.file)
                         .arg(w.line)
                         .arg(w.table, w.column, definition);
    }
    // the scan reads the writers it is there for
    QVERIFY2(seen.contains(QStringLiteral("d_befizetesek.feldolgozas")),
             qPrintable(seen.join(QLatin1Char(' '))));
    QVERIFY(seen.contains(QStringLiteral("d_befizetokosszevontlista.kitoltesdatuma")));
    QVERIFY(writes.size() >= 20);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("DATE columns written with the time of day:\n") +
                                         wrong.join(QLatin1Char('\n'))));
    // and the recording time of a contract, which the contract store writes by its positions
    QCOMPARE(Schema::columnDefinition(QStringLiteral("szerzek"), QStringLiteral("ROGZDAT")),
             QStringLiteral("ROGZDAT TIMESTAMP"));
}

// The stamps of an older database, declared as dates, become dates and times that keep their
// values: a day as its midnight, and on SQLite a time the server's clock wrote keeps its time.
void TestSchemaOwners::olderDateColumnsBecomeTimestamps() {
    auto c = test::openFresh(false);
    const bool pg = c->backend() == db::Backend::PostgreSQL;
    c->execute(QStringLiteral("CREATE TABLE d_befizetesek (id INTEGER PRIMARY KEY, Feldolgozas DATE)"));
    c->execute(QStringLiteral(
        "CREATE TABLE D_BefizetokOsszevontLista (ID INTEGER PRIMARY KEY, kitoltesdatuma DATE)"));
    c->execute(
        QStringLiteral("CREATE TABLE szerzek (\"Szerződéssorszám\" INTEGER PRIMARY KEY, ROGZDAT DATE)"));
    c->execute(QStringLiteral("INSERT INTO d_befizetesek (id, Feldolgozas) VALUES (1, ?)"),
               {QDate(2009, 5, 1)});
    c->execute(QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", ROGZDAT) VALUES (1, ?)"),
               {QDate(2014, 2, 3)});
    // what the server's clock wrote into the column on SQLite
    c->execute(QStringLiteral("INSERT INTO D_BefizetokOsszevontLista (ID, kitoltesdatuma) VALUES (1, ?)"),
               {pg ? QVariant(QDate(2009, 5, 1)) : QVariant(QStringLiteral("2009-05-01 10:20:30"))});
    Schema::ensure(*c);

    const QDateTime midnight(QDate(2009, 5, 1), QTime(0, 0));
    const QDateTime morning = pg ? midnight : QDateTime(QDate(2009, 5, 1), QTime(10, 20, 30));
    QCOMPARE(c->scalar(QStringLiteral("SELECT Feldolgozas FROM d_befizetesek")).toDateTime(), midnight);
    QCOMPARE(c->scalar(QStringLiteral("SELECT kitoltesdatuma FROM D_BefizetokOsszevontLista")).toDateTime(),
             morning);
    QCOMPARE(c->scalar(QStringLiteral("SELECT ROGZDAT FROM szerzek")).toDateTime(),
             QDateTime(QDate(2014, 2, 3), QTime(0, 0)));
    // the stamps compare with bound times as times, also at the day's midnight
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM d_befizetesek WHERE Feldolgozas > ?"), {midnight})
                 .toInt(),
             0);
    QCOMPARE(
        c->scalar(QStringLiteral("SELECT COUNT(*) FROM d_befizetesek WHERE Feldolgozas >= ?"), {midnight})
            .toInt(),
        1);
    c->execute(QStringLiteral("UPDATE d_befizetesek SET Feldolgozas = ") + c->dialect().now());
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM d_befizetesek WHERE Feldolgozas > ?"),
                       {QDateTime::currentDateTime().addDays(-1)})
                 .toInt(),
             1);
    for (const auto& [table, column] :
         {std::pair{"d_befizetesek", "feldolgozas"}, std::pair{"d_befizetokosszevontlista", "kitoltesdatuma"},
          std::pair{"szerzek", "rogzdat"}}) {
        const QString type =
            pg ? c->scalar(
                      QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_name = ? "
                                     "AND lower(column_name) = ? AND table_schema = current_schema()"),
                      {QString::fromLatin1(table), QString::fromLatin1(column)})
                     .toString()
               : c->scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE lower(name) = ?"),
                           {QString::fromLatin1(table), QString::fromLatin1(column)})
                     .toString();
        QCOMPARE(type, pg ? QStringLiteral("timestamp without time zone") : QStringLiteral("TIMESTAMP"));
    }
}

QTEST_MAIN(TestSchemaOwners)
#include "tst_schemaowners.moc"
