// The derived columns of the embedded database (the folded text, order key and sound code the
// program writes beside a column): a new table carries them from its CREATE TABLE, in the order
// in which an older table of the same declaration is given them, so that both have the same
// columns; the rows of an older table, of a row mend and of the sqlite3 tool are filled.
#include "db/connection.h"
#include "db/derivedcolumns.h"
#include "db/schema.h"
#include "db/textfunctions.h"
#include "testdb.h"

#include <QTest>
#include "sqlitetool.h"

namespace tst_derivedcolumns {

using namespace kelvora;
using namespace kelvora::db;

namespace {
const QString kClients = QStringLiteral("dc_ugyfel");
const QString kTowns = QStringLiteral("dc_varos");

// The table as the program declares it, and as an older program left it (without the derived
// columns, or with the folded name only).
const QStringList kClientColumns{QStringLiteral("KOD INTEGER NOT NULL PRIMARY KEY"),
                                 QStringLiteral("NEV VARCHAR(100)"), QStringLiteral("VAROS VARCHAR(50)")};

void declare() {
    Schema::addTable({kClients, kClientColumns});
    Schema::addIndex({QStringLiteral("ix_dc_ugyfel_nev"), kClients, {QStringLiteral("NEV")}, true});
    Schema::addIndex({QStringLiteral("ix_dc_ugyfel_rend"), kClients, {QStringLiteral("hu_order(NEV)")}});
    Schema::addIndex({QStringLiteral("ix_dc_ugyfel_hang"), kClients, {QStringLiteral("soundex(VAROS)")}});
    Schema::addDerivedColumn(
        {kClients, QStringLiteral("CIM_fold"), QStringLiteral("hu_fold({VAROS} || ' ' || {NEV})")});
    Schema::addIndex({QStringLiteral("ix_dc_ugyfel_cim"), kClients, {QStringLiteral("CIM_fold")}});
    // a table that a row mend writes its first row into, on a new database too
    Schema::addTable(
        {kTowns, {QStringLiteral("KOD INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("NEV VARCHAR(50)")}});
    Schema::addIndex({QStringLiteral("ix_dc_varos_nev"), kTowns, {QStringLiteral("NEV")}, true});
    Schema::addRowMend(QStringLiteral("dc_varos first town"), [](Connection& c) {
        c.execute(
            QStringLiteral(
                "INSERT INTO dc_varos (KOD, NEV) SELECT 1, ? WHERE NOT EXISTS (SELECT 1 FROM dc_varos)"),
            {QStringLiteral("ÉRD")});
    });
}

// Each column with its declared type, in the table's order.
QStringList layout(Connection& c, const QString& table) {
    if (c.backend() == Backend::PostgreSQL) return c.columns(table);
    const ResultSet rs = c.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0).toString() + u' ' + rs.at(i, 1).toString();
    return out;
}

// The derived values of a client as a statement of the backend reads them.
QStringList derivedValues(Connection& c, int key) {
    const Backend b = c.backend();
    const ResultSet rs = c.query(
        QStringLiteral("SELECT %1, %2, %3, %4 FROM dc_ugyfel WHERE KOD = ?")
            .arg(derived::read(b, QStringLiteral("NEV_fold")), derived::read(b, QStringLiteral("NEV_order")),
                 derived::read(b, QStringLiteral("VAROS_soundex")),
                 derived::read(b, QStringLiteral("CIM_fold"))),
        {key});
    QStringList out;
    for (int i = 0; i < 4; ++i) out << rs.at(0, i).toString();
    return out;
}

QStringList expectedValues(const QString& name, const QString& town) {
    return {foldText(name), orderKey(name), soundexCode(town), foldText(town + u' ' + name)};
}

}  // namespace

class TestDerivedColumns : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        declare();
    }
    void cleanupTestCase() {
        Schema::forgetTable(kClients);
        Schema::forgetTable(kTowns);
    }

    // A new database adds no column to a table it has just made and fills none of its rows but
    // those a row mend wrote; an older table is given the same columns in the same order, and
    // its rows, and the rows written after, their values.
    void newAndUpgradedTablesAlike() {
        auto c = test::openFresh(false);
        QStringList statements;
        c->setStatementObserver([&](const QString& sql, const QVariantList&) { statements << sql; });
        Schema::ensure(*c);
        c->setStatementObserver({});
        for (const QString& sql : statements) {
            QVERIFY2(!sql.startsWith(QLatin1String("ALTER TABLE")), qPrintable(sql));
            QVERIFY2(!sql.startsWith(QLatin1String("UPDATE dc_ugyfel")), qPrintable(sql));
        }
        const QStringList made = layout(*c, kClients);
        QCOMPARE(made.size(), c->backend() == Backend::SQLite ? 7 : 3);
        c->execute(QStringLiteral("INSERT INTO dc_ugyfel (KOD, NEV, VAROS) VALUES (1, 'Ödön Ács', 'Győr')"));
        QCOMPARE(derivedValues(*c, 1), expectedValues(QStringLiteral("Ödön Ács"), QStringLiteral("Győr")));
        QCOMPARE(c->scalar(QStringLiteral("SELECT %1 FROM dc_varos")
                               .arg(derived::read(c->backend(), QStringLiteral("NEV_fold"))))
                     .toString(),
                 foldText(QStringLiteral("ÉRD")));

        // the older table: its folded name only, from an earlier program
        c.reset();
        c = test::openFresh(false);
        const bool embedded = c->backend() == Backend::SQLite;
        c->execute(QStringLiteral("CREATE TABLE dc_ugyfel (KOD INTEGER NOT NULL PRIMARY KEY, NEV "
                                  "VARCHAR(100), VAROS VARCHAR(50)%1)")
                       .arg(embedded ? QStringLiteral(", NEV_fold TEXT") : QString()));
        c->execute(QStringLiteral("INSERT INTO dc_ugyfel (KOD, NEV, VAROS) VALUES (1, 'Éva Őri', 'Pécs')"));
        const QString text = test::lastConnectionText();
        c.reset();
        Connection older;
        older.open(text);  // keeps the folded name from here on
        Schema::ensure(older);
        QCOMPARE(layout(older, kClients), made);
        older.execute(
            QStringLiteral("INSERT INTO dc_ugyfel (KOD, NEV, VAROS) VALUES (2, 'Ábel Ede', 'Eger')"));
        QCOMPARE(derivedValues(older, 1), expectedValues(QStringLiteral("Éva Őri"), QStringLiteral("Pécs")));
        QCOMPARE(derivedValues(older, 2), expectedValues(QStringLiteral("Ábel Ede"), QStringLiteral("Eger")));
    }

    // A database made in this run, then written by the sqlite3 tool: the program fills the tool's
    // rows when it next starts, those of a table it made as those of one it found.
    void rowsOfTheToolFilledAtTheNextStart() {
        if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("a file of the embedded backend");
        auto c = test::openFresh(false);
        Schema::ensure(*c);
        c->execute(QStringLiteral("INSERT INTO dc_ugyfel (KOD, NEV, VAROS) VALUES (1, 'Ödön Ács', 'Győr')"));
        const QString text = test::lastConnectionText();
        c.reset();
        QCOMPARE(
            test::sqlite3Tool(Connection::resolve(text).database,
                              "INSERT INTO dc_ugyfel (KOD, NEV, VAROS) VALUES (2, 'Ürge Ödön', 'Szécsény');\n"
                              "INSERT INTO dc_varos (KOD, NEV) VALUES (2, 'ŐRBOTTYÁN');\n"),
            QString());
        Connection next;
        next.open(text);
        Schema::ensure(next);
        QCOMPARE(derivedValues(next, 1), expectedValues(QStringLiteral("Ödön Ács"), QStringLiteral("Győr")));
        QCOMPARE(derivedValues(next, 2),
                 expectedValues(QStringLiteral("Ürge Ödön"), QStringLiteral("Szécsény")));
        QCOMPARE(next.scalar(QStringLiteral("SELECT NEV_fold FROM dc_varos WHERE KOD = 2")).toString(),
                 foldText(QStringLiteral("ŐRBOTTYÁN")));
        next.close();

        // a table the tool dropped is made again under a new mark, which the next start follows
        for (const char* tool :
             {"DROP TABLE dc_varos;\n", "INSERT INTO dc_varos (KOD, NEV) VALUES (7, 'Ócsa');\n"}) {
            QCOMPARE(test::sqlite3Tool(Connection::resolve(text).database, tool), QString());
            next.open(text);
            Schema::ensure(next);
            QCOMPARE(
                next.scalar(QStringLiteral("SELECT group_concat(NEV_fold, ',') FROM dc_varos")).toString(),
                next.scalar(QStringLiteral("SELECT group_concat(hu_fold(NEV), ',') FROM dc_varos"))
                    .toString());
            next.close();
        }
        next.open(text);
        QCOMPARE(
            next.scalar(QStringLiteral("SELECT COUNT(*) FROM dc_varos WHERE NEV_fold IS NOT NULL")).toInt(),
            2);
    }

    // The connection keeps its derived columns by triggers of its own: a second look that finds
    // them as they should be makes none of them again.
    void keptTriggersMadeOnce() {
        if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("the embedded connection's triggers");
        auto c = test::openFresh(false);
        Schema::ensure(*c);
        QStringList statements;
        c->setStatementObserver([&](const QString& sql, const QVariantList&) { statements << sql; });
        derived::keep(*c);
        c->setStatementObserver({});
        for (const QString& sql : statements)
            QVERIFY2(!sql.contains(QLatin1String("TRIGGER")), qPrintable(sql));
        c->execute(QStringLiteral("INSERT INTO dc_ugyfel (KOD, NEV, VAROS) VALUES (1, 'Ödön Ács', 'Győr')"));
        QCOMPARE(derivedValues(*c, 1), expectedValues(QStringLiteral("Ödön Ács"), QStringLiteral("Győr")));
    }
};

}  // namespace tst_derivedcolumns

QTEST_GUILESS_MAIN(tst_derivedcolumns::TestDerivedColumns)
#include "tst_derivedcolumns.moc"
