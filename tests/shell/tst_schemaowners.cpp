#include "db/connection.h"
#include "db/schema.h"
#include "shell/registration.h"
#include "testdb.h"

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

QTEST_MAIN(TestSchemaOwners)
#include "tst_schemaowners.moc"
