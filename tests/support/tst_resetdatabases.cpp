// A fresh database is the state it was copied in, whatever the test before it left behind: on the
// server the program's database is set back between tests instead of being copied again, and a test
// that changed the schema gets a real copy. Each case compares the next fresh database with the
// first one, a copy of the model, row by row, sequence by sequence and through the catalog.
#include "db/connection.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "testdb.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace kelvora;

namespace {

// Asked again at each use and not stored, because the helpers below serve both backends and the
// model they compare with is kept per backend.
bool onServer() {
    return test::currentBackend() == QLatin1String("postgresql");
}

// Reads only the first column, so a query with several values has to join them into one text. A
// NULL arrives as an empty text, the same as '', which is why the queries use COALESCE or quote()
// where the difference matters.
QStringList column(db::Connection& c, const QString& sql) {
    QStringList out;
    const auto rs = c.query(sql);
    for (int row = 0; row < rs.recordCount(); ++row) out << rs.at(row, 0).toString();
    return out;
}

// Everything a test can read of a database: every table's rows in the order a plain read gives them,
// the sequences, and the catalog of the program's schema (on the server without the file numbers and
// the frozen transaction marks, which a copy and an emptied table hold differently; the planner's
// figures are kept).
QStringList contents(db::Connection& c) {
    QStringList out;
    if (!onServer()) {
        // SQLite keeps no SQL text for the indexes it makes by itself. Without COALESCE the NULL
        // would swallow the whole joined text, and such an index would show as an empty line with
        // no name.
        for (const QString& row : column(
                 c,
                 QStringLiteral("SELECT type || ' ' || name || ' ' || COALESCE(sql, '') FROM sqlite_master "
                                "ORDER BY type, name")))
            out << row;
        // In LIKE a bare underscore stands for one arbitrary character, so it is escaped. SQLite's
        // own tables are left out here, and sqlite_sequence is read separately below.
        for (const QString& table :
             column(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                      "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                      "ORDER BY name"))) {
            const QStringList names = c.columns(table);
            QStringList parts;
            // quote() writes a value as an SQL literal: a row of 1 and NULL becomes 1,NULL. That
            // keeps NULL apart from '' and the number 1 apart from the text '1', and one NULL
            // cannot turn the whole joined row into NULL.
            for (const QString& n : names)
                parts << QStringLiteral("quote(%1)").arg(db::Schema::quoteIdent(n));
            // Ordering by rowid makes the order definite, but it also means that a table created
            // WITHOUT ROWID could not be read here.
            for (const QString& row : column(
                     c, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(parts.join(QStringLiteral(" || ',' || ")), db::Schema::quoteIdent(table))))
                out << table + QLatin1String(": ") + row;
        }
        // The counters outlive the rows: a table emptied by DELETE keeps its last key here. The
        // table sqlite_sequence exists only once some table with AUTOINCREMENT has been created,
        // so this read counts on the schema having one.
        out << column(c, QStringLiteral("SELECT name || ' ' || seq FROM sqlite_sequence ORDER BY name"));
        return out;
    }
    // A common start for the catalog queries, ending in a space so that a SELECT can follow. First
    // r collects the relations of the current schema and their TOAST tables, which live in another
    // schema, then rel adds the indexes of both. A database created from a template keeps the oids
    // of its catalog rows, so the queries can compare oids and sort by them.
    const QString own = QStringLiteral(
        "WITH r AS (SELECT c.oid FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
        "UNION SELECT c.reltoastrelid FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
        "AND c.reltoastrelid <> 0), rel AS (SELECT oid FROM r UNION SELECT indexrelid FROM pg_index "
        "WHERE indrelid IN (SELECT oid FROM r)) ");
    // No ORDER BY on the rows, on purpose: an UPDATE stores a new version of the row, so a table
    // with the right values in other places can read back in another order and count as different.
    // The cast gives the whole row as one text, for example (2,Éva), where a NULL is left blank
    // and an empty text shows as "".
    for (const QString& table :
         column(c, QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r' AND relnamespace = "
                                  "current_schema()::regnamespace ORDER BY relname")))
        for (const QString& row :
             column(c, QStringLiteral("SELECT t::text FROM %1 t").arg(db::Schema::quoteIdent(table))))
            out << table + QLatin1String(": ") + row;
    // Both values are needed: last_value 1 with is_called false hands out 1 next, with true it
    // hands out 2. The inner query gives one row, and join turns that list of one into plain text.
    for (const QString& sequence :
         column(c, QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'S' AND relnamespace = "
                                  "current_schema()::regnamespace ORDER BY relname")))
        out << sequence + QLatin1Char(' ') +
                   column(c, QStringLiteral("SELECT last_value || ' ' || is_called FROM %1")
                                 .arg(db::Schema::quoteIdent(sequence)))
                       .join(QString());
    // relpages and reltuples stay in the pg_class rows and so are compared, while pg_statistic is
    // compared only by which columns have figures, not by the figures. The schema and the event
    // triggers named kelvora_test_reset are filtered out, so a database that has them can equal
    // one that does not.
    const QStringList catalog{
        own + QStringLiteral("SELECT (to_jsonb(c) - 'relfilenode' - 'relfrozenxid' - 'relminmxid')::text "
                             "FROM pg_class c WHERE c.oid IN (SELECT oid FROM rel) ORDER BY c.oid"),
        own + QStringLiteral("SELECT to_jsonb(a)::text FROM pg_attribute a WHERE a.attrelid IN (SELECT oid "
                             "FROM rel) ORDER BY a.attrelid, a.attnum"),
        own +
            QStringLiteral("SELECT to_jsonb(x)::text FROM pg_index x WHERE x.indexrelid IN (SELECT oid FROM "
                           "rel) ORDER BY x.indexrelid"),
        own + QStringLiteral("SELECT to_jsonb(d)::text FROM pg_attrdef d WHERE d.adrelid IN (SELECT oid FROM "
                             "rel) ORDER BY d.oid"),
        own + QStringLiteral("SELECT to_jsonb(t)::text FROM pg_trigger t WHERE t.tgrelid IN (SELECT oid FROM "
                             "rel) ORDER BY t.oid"),
        own + QStringLiteral("SELECT to_jsonb(s)::text FROM pg_sequence s WHERE s.seqrelid IN (SELECT oid "
                             "FROM rel) ORDER BY s.seqrelid"),
        own + QStringLiteral("SELECT starelid || ' ' || staattnum FROM pg_statistic WHERE starelid IN "
                             "(SELECT oid FROM rel) ORDER BY 1"),
        own + QStringLiteral("SELECT to_jsonb(d)::text FROM pg_description d WHERE d.objoid IN (SELECT oid "
                             "FROM rel) ORDER BY d.objoid, d.objsubid"),
        QStringLiteral("SELECT to_jsonb(k)::text FROM pg_constraint k WHERE k.connamespace = "
                       "current_schema()::regnamespace ORDER BY k.oid"),
        QStringLiteral("SELECT to_jsonb(p)::text FROM pg_proc p WHERE p.pronamespace = "
                       "current_schema()::regnamespace ORDER BY p.oid"),
        QStringLiteral("SELECT to_jsonb(t)::text FROM pg_type t WHERE t.typnamespace = "
                       "current_schema()::regnamespace ORDER BY t.oid"),
        QStringLiteral("SELECT to_jsonb(n)::text FROM pg_namespace n WHERE n.nspname <> 'kelvora_test_reset' "
                       "ORDER BY n.oid"),
        QStringLiteral(
            "SELECT evtname FROM pg_event_trigger WHERE evtname NOT LIKE 'kelvora\\_test\\_reset%' "
            "ORDER BY 1"),
        QStringLiteral("SELECT COUNT(*) FROM pg_largeobject_metadata"),
        QStringLiteral(
            "SELECT COUNT(*) FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase "
            "WHERE d.datname = current_database()"),
    };
    // The lines carry no mark of the query they came from, so the two lists match only by
    // position. One extra row shifts all that follow, and the first difference is then the one
    // that tells.
    for (const QString& sql : catalog) out << column(c, sql);
    return out;
}

// The server's number of the database: a copy is a database of its own, a reset keeps it.
QString serverOid(db::Connection& c) {
    // On the embedded backend this is an empty text, so comparing two of these numbers for
    // equality there succeeds without testing anything.
    return onServer() ? c.scalar(QStringLiteral("SELECT oid::text FROM pg_database WHERE datname = "
                                                "current_database()"))
                            .toString()
                      : QString();
}

// The first difference, for the failure's text.
QString firstDifference(const QStringList& got, const QStringList& want) {
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
        const QString g = i < got.size() ? got[i] : QStringLiteral("(none)");
        const QString w = i < want.size() ? want[i] : QStringLiteral("(none)");
        // The two texts are put in by one arg call, which replaces both places at once. With two
        // calls a percent sign and digit inside the first text could be taken for a place to fill.
        if (g != w) return QStringLiteral("line %1: %2\n  instead of %3").arg(i + 1).arg(g, w);
    }
    return QString();
}

using Leave = std::function<void(db::Connection&)>;

}  // namespace

// The macro specialises a Qt template and has to stand at global scope, so the unnamed namespace
// is closed first. It lets test data rows carry a function as a column.
Q_DECLARE_METATYPE(Leave)

class TestResetDatabases : public QObject {
    Q_OBJECT
    QHash<QString, QStringList> models_;  // by backend
    // a session of an earlier test that it left open
    std::unique_ptr<db::Connection> kept_;

    // A failing QVERIFY2 returns from this helper only: the failure is recorded, but the calling
    // test goes on with its next line. The model must have been stored by init() already, since
    // the lookup would otherwise add an empty list and compare with that.
    void compareWithModel(db::Connection& c) {
        const QStringList got = contents(c);
        const QStringList& model = models_[test::currentBackend()];
        QVERIFY2(got == model, qPrintable(firstDifference(got, model)));
    }

    // Two fresh databases after the model's copy, so that the state is kept before the case.
    std::unique_ptr<db::Connection> settled() {
        // The first connection is closed at once, before the second is opened, so the two never
        // overlap. A case takes its server number from the second database, and that is the number
        // the next one is compared with.
        test::openFresh().reset();
        return test::openFresh();
    }

  private slots:
    // Data rows given here are global: each test function of the class runs once for each of them,
    // combined with its own rows.
    void initTestCase_data() { test::addBackendRows(); }
    // The tables and starting rows are all registered here, before init() opens the first fresh
    // database and stores its contents as the model.
    void initTestCase() {
        test::freshDataFolder();
        db::registerCoreSchema();
        db::Schema::addTable({QStringLiteral("proba_szulo"),
                              {QStringLiteral("ID IDENTITY"), QStringLiteral("NEV VARCHAR(20)")}});
        db::Schema::addTable({QStringLiteral("proba_gyerek"),
                              {QStringLiteral("ID IDENTITY"), QStringLiteral("SZULO INTEGER")},
                              {QStringLiteral("FOREIGN KEY (SZULO) REFERENCES proba_szulo (ID)")}});
        // This table gets no starting rows, so a row found in it after a reset can only be a
        // leftover.
        db::Schema::addTable({QStringLiteral("proba_ures"),
                              {QStringLiteral("KOD INTEGER"), QStringLiteral("NEV VARCHAR(20)")}});
        // The cases rely on these numbers: the parents get the IDs 1, 2 and 3 in this order, and
        // the children point to 1 and 3. Parent 2 has no child. The children are added here too,
        // because their foreign key needs the parents to be present.
        db::Schema::addStartingRows(QStringLiteral("proba_szulo"), [](db::Connection& c) {
            c.execute(QStringLiteral("INSERT INTO proba_szulo (NEV) VALUES ('Ács'), ('Éva'), ('Ödön')"));
            c.execute(QStringLiteral("INSERT INTO proba_gyerek (SZULO) VALUES (1), (3)"));
        });
    }
    // Runs before each data row, but stores the model only on the first one of each backend. The
    // temporary connection lives until the end of the statement, long enough for contents() to
    // read through it.
    void init() {
        if (!models_.contains(test::currentBackend()))
            models_[test::currentBackend()] = contents(*test::openFresh());
    }
    // Runs after a failed case as well, so an open transaction does not reach the next case.
    // Within a case the session stays open while the next database is taken, which is what the
    // cases with a left session are about.
    void cleanup() { kept_.reset(); }

    // What tests leave behind in rows, sequences, sessions and the planner's figures: the next fresh
    // database is set back (the same database on the server) and holds the model's state.
    void setBack_data() {
        QTest::addColumn<Leave>("leave");
        QTest::newRow("rows written, changed and deleted") << Leave([](db::Connection& c) {
            c.execute(QStringLiteral("INSERT INTO proba_ures (KOD, NEV) VALUES (1, 'Új')"));
            c.execute(QStringLiteral("UPDATE proba_szulo SET NEV = 'Más' WHERE ID = 2"));
            // The child of parent 3 has to go first, or the foreign key would refuse the next
            // DELETE.
            c.execute(QStringLiteral("DELETE FROM proba_gyerek WHERE SZULO = 3"));
            c.execute(QStringLiteral("DELETE FROM proba_szulo WHERE ID = 3"));
            // The keys already stand at 3, so this row gets ID 4, and the reset has to take the
            // key counter back as well as the rows.
            c.execute(QStringLiteral("INSERT INTO proba_szulo (NEV) VALUES ('Ernő')"));
        });
        // The children start as (1, 1) and (2, 3). The first is replaced by (1, 3) under its old
        // ID, so the table still has two rows and a check that only counted rows would see no
        // change.
        QTest::newRow("rows replaced by as many") << Leave([](db::Connection& c) {
            c.execute(QStringLiteral("DELETE FROM proba_gyerek WHERE SZULO = 1"));
            c.execute(QStringLiteral("INSERT INTO proba_gyerek (ID, SZULO) VALUES (1, 3)"));
        });
        QTest::newRow("table emptied") << Leave([](db::Connection& c) {
            c.execute(QStringLiteral("DELETE FROM proba_gyerek"));
            c.execute(QStringLiteral("DELETE FROM proba_szulo"));
        });
        // The rollback takes the rows back, but on the server the inserted row version still
        // occupies room in the table's file. Neither statement draws a key, so the sequences are
        // not moved.
        QTest::newRow("rows written and rolled back") << Leave([](db::Connection& c) {
            c.begin();
            c.execute(QStringLiteral("INSERT INTO proba_ures (KOD) VALUES (2)"));
            c.execute(QStringLiteral("DELETE FROM proba_gyerek"));
            c.rollback();
        });
        // The rows end as they began and only the counters move: the child added and deleted again
        // used up ID 3, and on the server nextval takes ID 4 of the parents without adding a row.
        QTest::newRow("keys taken") << Leave([](db::Connection& c) {
            // The server takes the column argument literally, without folding its case, so it is
            // written in lower case although the table was declared with ID.
            if (onServer())
                c.scalar(QStringLiteral("SELECT nextval(pg_get_serial_sequence('proba_szulo', 'id'))"));
            c.execute(QStringLiteral("INSERT INTO proba_gyerek (SZULO) VALUES (2)"));
            c.execute(QStringLiteral("DELETE FROM proba_gyerek WHERE SZULO = 2"));
        });
        QTest::newRow("statistics refreshed") << Leave([](db::Connection& c) {
            c.execute(QStringLiteral("INSERT INTO proba_ures (KOD) SELECT ID FROM proba_szulo"));
            c.refreshStatistics(QStringLiteral("proba_ures"));
            c.refreshStatistics(QStringLiteral("proba_szulo"));
            // VACUUM cannot run inside a transaction, so the connection must not have one open
            // here. It writes the page and row figures of pg_class, which contents() compares.
            if (onServer()) c.execute(QStringLiteral("VACUUM proba_gyerek"));
        });
        // The given connection is not used: a second one is opened to the same database and stays
        // in its transaction after setBack() has closed the first. ACCESS EXCLUSIVE conflicts with
        // every other lock on the table, even that of a plain SELECT, so a reset that just waited
        // for it would hang.
        QTest::newRow("rows of a session left in a transaction") << Leave([this](db::Connection&) {
            kept_ = std::make_unique<db::Connection>();
            kept_->open(test::lastConnectionText());
            kept_->begin();
            kept_->execute(QStringLiteral("UPDATE proba_szulo SET NEV = 'Zár' WHERE ID = 1"));
            kept_->execute(QStringLiteral("INSERT INTO proba_ures (KOD) VALUES (7)"));
            if (onServer())
                kept_->execute(QStringLiteral("LOCK TABLE proba_gyerek IN ACCESS EXCLUSIVE MODE"));
        });
        // Both kinds of leftover belong to a session: the advisory lock is held until its session
        // ends or gives it up, and a SET lasts as long as its session. On the embedded backend the
        // case leaves nothing behind and checks a plain reopening.
        QTest::newRow("session settings and locks left") << Leave([this](db::Connection& c) {
            if (!onServer()) return;
            kept_ = std::make_unique<db::Connection>();
            kept_->open(test::lastConnectionText());
            kept_->scalar(QStringLiteral("SELECT pg_advisory_lock(4242)::text"));
            kept_->execute(QStringLiteral("SET search_path TO pg_catalog"));
            c.execute(QStringLiteral("SET statement_timeout = 1"));
        });
    }
    void setBack() {
        QFETCH(Leave, leave);
        auto before = settled();
        const QString oid = serverOid(*before);
        leave(*before);
        // A check that fails inside the case's function returns from that function only, so the
        // failure has to be asked for here.
        if (QTest::currentTestFailed()) return;
        before.reset();
        auto after = test::openFresh();
        QCOMPARE(serverOid(*after), oid);
        compareWithModel(*after);
        if (onServer()) {
            // The attempt answers at once, with false if another session holds the lock. The
            // connection object that took it is kept until cleanup(), so true means that its
            // session on the server has already been ended. In the other cases nobody took the
            // lock.
            QCOMPARE(after->scalar(QStringLiteral("SELECT pg_try_advisory_lock(4242)")).toBool(), true);
        }
    }

    // A test that changes the schema, or the database past its rows, gets a real copy of the model.
    void copiedAfterASchemaChange_data() {
        // The statements of a row run one after another on the same connection, which is what lets
        // one case open a transaction, change the schema and roll it back.
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("column added")
            << QStringList{QStringLiteral("ALTER TABLE proba_ures ADD COLUMN TOBB INTEGER")};
        QTest::newRow("table created") << QStringList{QStringLiteral("CREATE TABLE proba_uj (KOD INTEGER)")};
        QTest::newRow("table dropped") << QStringList{QStringLiteral("DROP TABLE proba_gyerek")};
        QTest::newRow("index created")
            << QStringList{QStringLiteral("CREATE INDEX proba_ures_nev ON proba_ures (NEV)")};
        QTest::newRow("schema created") << QStringList{QStringLiteral("CREATE SCHEMA proba_masik")};
        QTest::newRow("comment") << QStringList{
            QStringLiteral("COMMENT ON TABLE proba_ures IS 'megjegyzés'")};
        QTest::newRow("column renamed")
            << QStringList{QStringLiteral("ALTER TABLE proba_ures RENAME COLUMN NEV TO NEV2")};
        // After the rollback the catalog holds no new column, yet a copy is still expected: the
        // attempt counts, not only what is left of it.
        QTest::newRow("rolled back") << QStringList{
            QStringLiteral("BEGIN"), QStringLiteral("ALTER TABLE proba_szulo ADD COLUMN TOBB INTEGER"),
            QStringLiteral("ROLLBACK")};
        QTest::newRow("function") << QStringList{
            QStringLiteral("CREATE FUNCTION proba_fv() RETURNS integer LANGUAGE sql AS 'SELECT 1'")};
        // Moving a sequence by nextval is set back in place, as "keys taken" shows, but moving it
        // by ALTER SEQUENCE counts as a schema change and calls for a copy.
        QTest::newRow("sequence restarted")
            << QStringList{QStringLiteral("ALTER SEQUENCE proba_szulo_id_seq RESTART WITH 100")};
        QTest::newRow("database setting") << QStringList{
            QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET work_mem = ''8MB''', "
                           "current_database()); END $$")};
        // The argument 0 lets the server choose the number of the large object.
        QTest::newRow("large object") << QStringList{QStringLiteral("SELECT lo_create(0)")};
        // Here the case interferes with the event triggers named kelvora_test_reset themselves,
        // which contents() leaves out of its comparison.
        QTest::newRow("event triggers switched off") << QStringList{
            QStringLiteral("ALTER EVENT TRIGGER kelvora_test_reset_ddl_command_start DISABLE")};
    }
    void copiedAfterASchemaChange() {
        if (!onServer()) QSKIP("the embedded database is always a copy of the model file");
        QFETCH(QStringList, statements);
        auto before = settled();
        const QString oid = serverOid(*before);
        for (const QString& sql : statements) before->execute(sql);
        before.reset();
        auto after = test::openFresh();
        // A new database on the server gets a new number, so a different one shows that it was
        // copied and not set back.
        QVERIFY(serverOid(*after) != oid);
        compareWithModel(*after);
    }

    // A reset that fails midway leaves nothing half done: it is rolled back whole, said, and the
    // database is copied again.
    void failedResetCopiesAgain() {
        if (!onServer()) QSKIP("the embedded database is always a copy of the model file");
        auto before = settled();
        const QString oid = serverOid(*before);
        before->execute(QStringLiteral("DELETE FROM proba_gyerek"));
        before->execute(QStringLiteral("INSERT INTO proba_ures (KOD) VALUES (1)"));
        // The entry for this table is given a column name that the table does not have. The rows
        // changed just above make sure that there is something to set back when the reset meets
        // it.
        before->execute(
            QStringLiteral("UPDATE kelvora_test_reset.tables SET cols = 'nincs_ilyen' WHERE relid = "
                           "'proba_gyerek'::regclass"));
        before.reset();
        // The message has to be announced before the call that writes it. The test also fails if
        // the warning never comes, so this line checks that the failed reset was reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not set back, copied again")));
        auto after = test::openFresh();
        QVERIFY(serverOid(*after) != oid);
        compareWithModel(*after);
    }

    // An empty database on the server is cleared in place for the next test (the same database) when
    // what the test left lives in schemas, and copied again when it would outlive them; either way the
    // next one holds what the first one held.
    void emptyDatabaseCleared_data() {
        QTest::addColumn<bool>("outside");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("inPlace");
        // The order matters, as later statements build on earlier ones. The table in the second
        // schema refers to one in public, so neither schema can be dropped alone without CASCADE.
        // The last two statements change public itself, so clearing has to bring back its rights
        // and its comment too.
        const QStringList objects{
            QStringLiteral("CREATE TABLE proba (ID serial PRIMARY KEY, NEV text UNIQUE)"),
            QStringLiteral("INSERT INTO proba (NEV) VALUES ('Ács')"),
            QStringLiteral("CREATE VIEW proba_nezet AS SELECT NEV FROM proba"),
            QStringLiteral("CREATE FUNCTION proba_fv() RETURNS integer LANGUAGE sql AS 'SELECT 1'"),
            QStringLiteral("CREATE TYPE proba_tipus AS ENUM ('a', 'b')"),
            QStringLiteral("CREATE EXTENSION IF NOT EXISTS fuzzystrmatch"),
            QStringLiteral("COMMENT ON TABLE proba IS 'megjegyzés'"),
            QStringLiteral("CREATE SCHEMA proba_masik"),
            QStringLiteral("CREATE TABLE proba_masik.tobb (KOD integer REFERENCES public.proba (ID))"),
            QStringLiteral("REVOKE USAGE ON SCHEMA public FROM PUBLIC"),
            QStringLiteral("COMMENT ON SCHEMA public IS 'más'")};
        QTest::newRow("objects in schemas") << false << objects << true;
        QTest::newRow("objects in schemas, outside") << true << objects << true;
        QTest::newRow("public schema dropped")
            << false << QStringList{QStringLiteral("DROP SCHEMA public CASCADE")} << true;
        // The table is only half of this case: emptyDatabaseCleared() recognises the row by this
        // exact name and then opens the session that holds it.
        QTest::newRow("session left in a transaction")
            << false << QStringList{QStringLiteral("CREATE TABLE proba (KOD integer)")} << true;
        QTest::newRow("database setting")
            << false
            << QStringList{QStringLiteral(
                   "DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET work_mem = ''8MB''', "
                   "current_database()); END $$")}
            << false;
        QTest::newRow("database comment")
            << true
            << QStringList{QStringLiteral("DO $$ BEGIN EXECUTE format('COMMENT ON DATABASE %I IS ''más''', "
                                          "current_database()); END $$")}
            << false;
        QTest::newRow("large object") << false << QStringList{QStringLiteral("SELECT lo_create(0)")} << false;
        // The function lives in a schema, but the event trigger belongs to the database as a
        // whole, so a copy is expected.
        QTest::newRow("event trigger")
            << false
            << QStringList{QStringLiteral(
                               "CREATE FUNCTION proba_esemeny() RETURNS event_trigger LANGUAGE plpgsql AS "
                               "'BEGIN END'"),
                           QStringLiteral(
                               "CREATE EVENT TRIGGER proba_esemeny ON ddl_command_start EXECUTE FUNCTION "
                               "proba_esemeny()")}
            << false;
        QTest::newRow("language") << false
                                  << QStringList{QStringLiteral(
                                         "CREATE LANGUAGE proba_nyelv HANDLER plpgsql_call_handler")}
                                  << false;
    }
    void emptyDatabaseCleared() {
        if (!onServer()) QSKIP("the embedded database is always a new file");
        QFETCH(bool, outside);
        QFETCH(QStringList, statements);
        QFETCH(bool, inPlace);
        // The same test body serves both ways of getting an empty database, and the data row
        // decides which one is used throughout.
        const auto open = [outside] { return outside ? test::openOutside() : test::openFresh(false); };
        // what an empty database holds beyond template0's objects
        const auto own = [](db::Connection& c) {
            // Schemas are listed with owner, rights and comment, so a public schema that was
            // dropped and made again must match in those as well. Temporary schemas are skipped,
            // because the server makes them when sessions need them. COALESCE keeps a missing
            // value from turning a whole line into NULL.
            return column(
                c,
                QStringLiteral("SELECT 'schema ' || nspname || ' ' || nspowner::regrole || ' ' || "
                               "COALESCE(nspacl::text, '') || ' ' || COALESCE(obj_description(oid, "
                               "'pg_namespace'), '') FROM pg_namespace WHERE nspname !~ '^pg_(toast_)?temp_' "
                               "UNION ALL SELECT 'class ' || relname FROM pg_class WHERE oid >= 16384 "
                               "UNION ALL SELECT 'function ' || proname FROM pg_proc WHERE oid >= 16384 "
                               "UNION ALL SELECT 'extension ' || extname FROM pg_extension "
                               "UNION ALL SELECT 'language ' || lanname FROM pg_language "
                               "UNION ALL SELECT 'event trigger ' || evtname FROM pg_event_trigger "
                               "UNION ALL SELECT 'large objects ' || COUNT(*) FROM pg_largeobject_metadata "
                               "UNION ALL SELECT 'setting ' || array_to_string(s.setconfig, ',') FROM "
                               "pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase WHERE "
                               "d.datname = current_database() "
                               "UNION ALL SELECT 'comment ' || COALESCE(shobj_description(d.oid, "
                               "'pg_database'), '') FROM pg_database d WHERE d.datname = current_database() "
                               "ORDER BY 1"));
        };
        auto before = open();
        const QStringList empty = own(*before);
        // The new database is opened before the assignment closes the old connection, so for a
        // moment both are held. The first serves only to record what an empty database holds, and
        // the number compared later is that of the second.
        before = open();
        const QString oid = serverOid(*before);
        for (const QString& sql : statements) before->execute(sql);
        // This session stays open past the next open(), with a lock on the very table that has to
        // be dropped.
        if (QTest::currentDataTag() == QLatin1String("session left in a transaction")) {
            kept_ = std::make_unique<db::Connection>();
            kept_->open(test::lastConnectionText());
            kept_->begin();
            kept_->execute(QStringLiteral("INSERT INTO proba (KOD) VALUES (1)"));
            kept_->execute(QStringLiteral("LOCK TABLE proba IN ACCESS EXCLUSIVE MODE"));
        }
        before.reset();
        auto after = open();
        // Compares two yes or no values, so a row that expects a copy fails if the database was
        // kept, just as the other way round.
        QCOMPARE(serverOid(*after) == oid, inPlace);
        const QStringList got = own(*after);
        QVERIFY2(got == empty, qPrintable(firstDifference(got, empty)));
        QVERIFY(after->tables().isEmpty());
    }

    // A test program that takes a fresh database, an empty one and a prepared state by turns finds
    // each set back where it was (on the server the same database each time), holding what the
    // first one of its kind held.
    void takenByTurns() {
        // Two parents are added to the three starting ones. The state has a text of its own,
        // different from the one in preparedStateSetBack(), as the two add different rows.
        const auto prepared = [] {
            return test::openPrepared(QStringLiteral("öt szülő"), [](db::Connection& c) {
                c.execute(QStringLiteral("INSERT INTO proba_szulo (NEV) VALUES ('Imre'), ('Jenő')"));
            });
        };
        QString freshOid;
        QString emptyOid;
        QString preparedOid;
        QStringList preparedState;
        for (int round = 0; round < 3; ++round) {
            auto fresh = test::openFresh();
            compareWithModel(*fresh);
            // Rounds 0 and 1 only record the number, because the database may still be a new copy
            // then. Round 2 is the first that must find the number of the round before. The empty
            // and the prepared database follow the same rule.
            if (round > 1) QCOMPARE(serverOid(*fresh), freshOid);
            freshOid = serverOid(*fresh);
            fresh->execute(QStringLiteral("INSERT INTO proba_ures (KOD) VALUES (1)"));
            fresh.reset();
            auto empty = test::openFresh(false);
            QVERIFY(empty->tables().isEmpty());
            if (round > 1) QCOMPARE(serverOid(*empty), emptyOid);
            emptyOid = serverOid(*empty);
            empty->execute(QStringLiteral("CREATE TABLE proba (KOD integer)"));
            empty.reset();
            auto state = prepared();
            // The first round supplies the expected state, so the comparison starts to tell
            // something in round 1, after the DELETE at the end of round 0.
            if (round == 0) preparedState = contents(*state);
            QVERIFY2(contents(*state) == preparedState,
                     qPrintable(firstDifference(contents(*state), preparedState)));
            if (round > 1) QCOMPARE(serverOid(*state), preparedOid);
            preparedOid = serverOid(*state);
            // The connection is closed as the round ends, so the change is left behind for the
            // next time this state is taken.
            state->execute(QStringLiteral("DELETE FROM proba_gyerek"));
        }
    }

    // A prepared starting state is set back as a fresh one is.
    void preparedStateSetBack() {
        const auto prepared = [] {
            return test::openPrepared(QStringLiteral("négy szülő"), [](db::Connection& c) {
                c.execute(QStringLiteral("INSERT INTO proba_szulo (NEV) VALUES ('Imre')"));
            });
        };
        QStringList state;
        QString oid;
        // Four rounds, with the number checked only in the last one, against round 2. The contents
        // are compared in each round, whether the database was copied or set back.
        for (int round = 0; round < 4; ++round) {
            auto c = prepared();
            const QStringList now = contents(*c);
            if (round == 0) state = now;
            QVERIFY2(now == state, qPrintable(firstDifference(now, state)));
            if (round == 3) QCOMPARE(serverOid(*c), oid);
            oid = serverOid(*c);
            c->execute(QStringLiteral("INSERT INTO proba_szulo (NEV) VALUES ('Jenő')"));
            // Parent 4 is Imre from the prepared rows, so the foreign key accepts the change. On
            // the bare starting rows, which end at 3, it would be refused.
            c->execute(QStringLiteral("UPDATE proba_gyerek SET SZULO = 4"));
        }
        // Without this check a state whose prepared rows were missing from the start would pass
        // each round, as it would always equal itself.
        QVERIFY(state != models_[test::currentBackend()]);
    }
};

// The test needs no window system. As the class is declared in this source file, the output of moc
// is included after it.
QTEST_GUILESS_MAIN(TestResetDatabases)
#include "tst_resetdatabases.moc"
