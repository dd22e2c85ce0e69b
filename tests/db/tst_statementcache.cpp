// The prepared statements a connection keeps inside a transaction, on both backends: a kept
// statement runs again with new values and reads the rows as they are now; a table changed on the
// same connection, or by another one, is seen as it is; a reopening, a rollback and a failed
// statement leave nothing stale, and a failed statement runs again; the number kept stays bounded;
// and on the server nothing stays prepared once the transaction is over. No warning of the driver is
// accepted (a statement freed inside a broken transaction, a query left on a removed connection).
#include "db/connection.h"
#include "db/dberror.h"
#include "db/transaction.h"
#include "testdb.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

using namespace kelvora;
using namespace kelvora::db;

namespace {
bool onServer(Connection& c) {
    return c.backend() == Backend::PostgreSQL;
}

// The statements the server holds prepared for the connection's session.
int serverPrepared(Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).toInt();
}

int count(Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}

// A transaction that reads rows and then writes, in the form kept whole (beginSerializable), so
// that the statements it keeps are watched as a store of that form runs them.
class ReadThenWrite {
  public:
    explicit ReadThenWrite(Connection& c) : c_(c) { c_.beginSerializable(); }
    ~ReadThenWrite() {
        if (c_.inTransaction()) c_.rollback();
    }
    void commit() { c_.commit(); }

  private:
    Connection& c_;
};
}  // namespace

class TestStatementCache : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::freshDataFolder(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    void keptStatementRunsWithNewValues();
    void tableChangedOnTheSameConnection();
    void tableChangedByAnotherConnection();
    void reopeningDropsKeptStatements();
    void rolledBackTransactionLeavesNothingStale();
    void failedStatementRunsAgain();
    void keptStatementsStayBounded();
    void readsOutsideATransactionStayPrepared();
};

void TestStatementCache::keptStatementRunsWithNewValues() {
    auto c = test::openFresh(false);
    c->execute(
        QStringLiteral("CREATE TABLE proba_kept (ID INTEGER PRIMARY KEY, NEV VARCHAR(20), OSSZEG DOUBLE "
                       "PRECISION, NAP DATE)"));
    QStringList seen;
    c->setStatementObserver([&](const QString& sql, const QVariantList&) { seen << sql; });
    const QString insert =
        QStringLiteral("INSERT INTO proba_kept (ID, NEV, OSSZEG, NAP) VALUES (?, ?, ?, ?)");
    const QString select =
        QStringLiteral("SELECT ID, NEV, OSSZEG, NAP FROM proba_kept WHERE ID >= ? ORDER BY ID");
    const QString update = QStringLiteral("UPDATE proba_kept SET OSSZEG = ? WHERE ID >= ?");
    const QVariantList rows[] = {
        {1, QStringLiteral("O'Brien"), 12.5, QDate(2024, 1, 31)},
        {2, nullOf(QMetaType::QString), nullOf(QMetaType::Double), nullOf(QMetaType::QDate)},
        {3, QStringLiteral("Őry Ödön"), -1.25, QDate(1999, 12, 31)},
    };
    {
        Transaction tx(*c);
        for (const QVariantList& row : rows) {
            c->execute(insert, row);
            // each run reads the rows as they are now, none left from the run before
            const ResultSet rs = c->query(select, {1});
            QCOMPARE(rs.recordCount(), row[0].toInt());
            const int last = rs.recordCount() - 1;
            for (int col = 0; col < 4; ++col) {
                QCOMPARE(rs.at(last, col).isNull(), row[col].isNull());
                if (!row[col].isNull()) QCOMPARE(rs.at(last, col).toString(), row[col].toString());
            }
        }
        QCOMPARE(c->query(select, {3}).recordCount(), 1);
        QCOMPARE(c->query(select, {4}).recordCount(), 0);
        QCOMPARE(c->query(select, {2}).at(0, 0).toInt(), 2);
        QCOMPARE(c->execute(update, {0.5, 2}), 2);
        QCOMPARE(c->execute(update, {7.0, 3}), 1);
        QCOMPARE(c->keptStatements(), 3);
        if (onServer(*c)) QCOMPARE(serverPrepared(*c), 3);
        tx.commit();
    }
    QCOMPARE(c->keptStatements(), 0);
    if (onServer(*c)) QCOMPARE(serverPrepared(*c), 0);
    const ResultSet rs = c->query(select, {1});
    QCOMPARE(rs.at(1, 2).toDouble(), 0.5);
    QCOMPARE(rs.at(2, 2).toDouble(), 7.0);
    QCOMPARE(c->keptStatements(), 0);  // outside a transaction nothing is kept
    // the observer saw every run, kept or not
    QCOMPARE(seen.count(insert), 3);
    QCOMPARE(seen.count(select), 7);
    QCOMPARE(seen.count(update), 2);
}

// The connection's own change of a table (altered, dropped and made again, a savepoint rolled back
// to) drops what it keeps: a kept "SELECT *" would still give the old columns, and PostgreSQL refuses
// to run a kept plan whose result type changed.
void TestStatementCache::tableChangedOnTheSameConnection() {
    auto c = test::openFresh(false);
    c->execute(QStringLiteral("CREATE TABLE proba_valt (ID INTEGER, NEV VARCHAR(20))"));
    c->execute(QStringLiteral("INSERT INTO proba_valt (ID, NEV) VALUES (1, 'a')"));
    const QString all = QStringLiteral("SELECT * FROM proba_valt WHERE ID = ?");
    ReadThenWrite tx(*c);
    QCOMPARE(c->query(all, {1}).fieldCount(), 2);
    c->execute(QStringLiteral("ALTER TABLE proba_valt ADD COLUMN MEGJ VARCHAR(10)"));
    QCOMPARE(c->keptStatements(), 0);
    c->execute(QStringLiteral("UPDATE proba_valt SET MEGJ = ? WHERE ID = ?"), {QStringLiteral("m"), 1});
    ResultSet rs = c->query(all, {1});
    QCOMPARE(rs.fieldCount(), 3);
    QCOMPARE(rs.value(QStringLiteral("MEGJ")).toString(), QStringLiteral("m"));

    c->execute(QStringLiteral("DROP TABLE proba_valt"));
    c->execute(QStringLiteral("CREATE TABLE proba_valt (OSSZEG INTEGER, ID INTEGER)"));
    c->execute(QStringLiteral("INSERT INTO proba_valt (OSSZEG, ID) VALUES (?, ?)"), {7, 1});
    rs = c->query(all, {1});
    QCOMPARE(rs.fieldCount(), 2);
    QCOMPARE(rs.value(0).toInt(), 7);

    // a savepoint set and released keeps them; one rolled back to takes the new column away again
    c->execute(QStringLiteral("SAVEPOINT proba"));
    c->execute(QStringLiteral("RELEASE SAVEPOINT proba"));
    QCOMPARE(c->keptStatements(), 2);
    c->execute(QStringLiteral("SAVEPOINT proba"));
    c->execute(QStringLiteral("ALTER TABLE proba_valt ADD COLUMN X INTEGER"));
    QCOMPARE(c->query(all, {1}).fieldCount(), 3);
    c->execute(QStringLiteral("ROLLBACK TO SAVEPOINT proba"));
    QCOMPARE(c->query(all, {1}).fieldCount(), 2);
    tx.commit();
}

// What a transaction has touched no other connection changes under it: the other connection waits
// for the transaction's end (on PostgreSQL for its locks, on the embedded database for the write
// lock every transaction holds) and is refused after its wait. The next transaction prepares
// again and sees the change.
void TestStatementCache::tableChangedByAnotherConnection() {
    auto a = test::openFresh(false);
    Connection b;
    b.open(test::lastConnectionText());
    a->execute(QStringLiteral("CREATE TABLE proba_masik (ID INTEGER, NEV VARCHAR(20))"));
    a->execute(QStringLiteral("INSERT INTO proba_masik (ID, NEV) VALUES (1, 'a')"));
    const QString all = QStringLiteral("SELECT * FROM proba_masik WHERE ID = ?");
    const QString alter = QStringLiteral("ALTER TABLE proba_masik ADD COLUMN MEGJ VARCHAR(10)");
    {
        Transaction tx(b);
        QCOMPARE(b.query(all, {1}).fieldCount(), 2);
        a->execute(onServer(b) ? QStringLiteral("SET lock_timeout = '300ms'")
                               : QStringLiteral("PRAGMA busy_timeout = 300"));
        QVERIFY_THROWS_EXCEPTION(DbError, a->execute(alter));
        QCOMPARE(b.query(all, {1}).fieldCount(), 2);
        tx.commit();
    }
    a->execute(alter);
    a->execute(QStringLiteral("UPDATE proba_masik SET MEGJ = 'm'"));
    {
        Transaction tx(b);
        const ResultSet rs = b.query(all, {1});
        QCOMPARE(rs.fieldCount(), 3);
        QCOMPARE(rs.value(QStringLiteral("MEGJ")).toString(), QStringLiteral("m"));
        tx.commit();
    }
    // and a table made again with fewer columns
    a->execute(QStringLiteral("DROP TABLE proba_masik"));
    a->execute(QStringLiteral("CREATE TABLE proba_masik (ID INTEGER)"));
    a->execute(QStringLiteral("INSERT INTO proba_masik (ID) VALUES (1)"));
    Transaction tx(b);
    QCOMPARE(b.query(all, {1}).fieldCount(), 1);
    QCOMPARE(b.query(all, {1}).recordCount(), 1);
    tx.commit();
}

// A reopened connection (as after a lost session) has a new session: what the old one kept is gone.
void TestStatementCache::reopeningDropsKeptStatements() {
    auto c = test::openFresh(false);
    c->execute(QStringLiteral("CREATE TABLE proba_nyit (ID INTEGER)"));
    const QString insert = QStringLiteral("INSERT INTO proba_nyit (ID) VALUES (?)");
    c->begin();
    c->execute(insert, {1});
    QCOMPARE(c->keptStatements(), 1);
    c->open();
    QCOMPARE(c->keptStatements(), 0);
    QVERIFY(!c->inTransaction());
    {
        Transaction tx(*c);
        c->execute(insert, {2});
        c->execute(insert, {3});
        tx.commit();
    }
    QCOMPARE(count(*c, QStringLiteral("proba_nyit")), 2);  // the first row went with its session
    c->begin();
    c->execute(insert, {4});
    c->close();
    QCOMPARE(c->keptStatements(), 0);
    c->open();
    QCOMPARE(count(*c, QStringLiteral("proba_nyit")), 2);
}

void TestStatementCache::rolledBackTransactionLeavesNothingStale() {
    auto c = test::openFresh(false);
    c->execute(QStringLiteral("CREATE TABLE proba_vissza (ID INTEGER PRIMARY KEY, NEV VARCHAR(20))"));
    const QString insert = QStringLiteral("INSERT INTO proba_vissza (ID, NEV) VALUES (?, ?)");
    // a kept statement that fails (its key taken) breaks the transaction; it goes with the rollback
    try {
        Transaction tx(*c);
        c->execute(insert, {1, QStringLiteral("a")});
        c->execute(insert, {1, QStringLiteral("b")});
        tx.commit();
        QFAIL("a taken key was accepted");
    } catch (const DbError&) {
    }
    QCOMPARE(c->keptStatements(), 0);
    if (onServer(*c)) QCOMPARE(serverPrepared(*c), 0);
    QCOMPARE(count(*c, QStringLiteral("proba_vissza")), 0);

    // a column added in a transaction that is rolled back: the next one reads the table without it
    const QString all = QStringLiteral("SELECT * FROM proba_vissza WHERE ID = ?");
    {
        Transaction tx(*c);
        c->execute(QStringLiteral("ALTER TABLE proba_vissza ADD COLUMN MEGJ VARCHAR(10)"));
        c->execute(insert, {1, QStringLiteral("c")});
        QCOMPARE(c->query(all, {1}).fieldCount(), 3);
        tx.rollback();
    }
    {
        ReadThenWrite tx(*c);
        QCOMPARE(c->query(all, {1}).recordCount(), 0);
        c->execute(insert, {1, QStringLiteral("d")});
        c->execute(insert, {2, QStringLiteral("e")});
        const ResultSet rs = c->query(all, {2});
        QCOMPARE(rs.fieldCount(), 2);
        QCOMPARE(rs.value(QStringLiteral("NEV")).toString(), QStringLiteral("e"));
        tx.commit();
    }
    QCOMPARE(count(*c, QStringLiteral("proba_vissza")), 2);
}

// A kept statement that fails runs again in the same transaction: on the embedded database the
// transaction goes on past the failure, on PostgreSQL past a savepoint rolled back to.
void TestStatementCache::failedStatementRunsAgain() {
    auto c = test::openFresh(false);
    c->execute(QStringLiteral("CREATE TABLE proba_ujra (ID INTEGER PRIMARY KEY, NEV VARCHAR(20))"));
    const QString insert = QStringLiteral("INSERT INTO proba_ujra (ID, NEV) VALUES (?, ?)");
    Transaction tx(*c);
    c->execute(insert, {1, QStringLiteral("a")});
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (onServer(*c)) c->execute(QStringLiteral("SAVEPOINT proba"));
        QVERIFY_THROWS_EXCEPTION(DbError, c->execute(insert, {1, QStringLiteral("b")}));
        if (onServer(*c)) c->execute(QStringLiteral("ROLLBACK TO SAVEPOINT proba"));
        c->execute(insert, {2 + attempt, QStringLiteral("c")});
        QCOMPARE(c->scalar(QStringLiteral("SELECT NEV FROM proba_ujra WHERE ID = ?"), {1}).toString(),
                 QStringLiteral("a"));
    }
    tx.commit();
    QCOMPARE(count(*c, QStringLiteral("proba_ujra")), 3);
}

void TestStatementCache::keptStatementsStayBounded() {
    auto c = test::openFresh(false);
    c->execute(QStringLiteral("CREATE TABLE proba_sok (ID INTEGER)"));
    c->execute(QStringLiteral("INSERT INTO proba_sok (ID) VALUES (1)"));
    // 40 texts that differ only in the name of their one result column
    auto nth = [](int n) { return QStringLiteral("SELECT ID AS k%1 FROM proba_sok WHERE ID = ?").arg(n); };
    Transaction tx(*c);
    for (int n = 0; n < 32; ++n) QCOMPARE(c->query(nth(n), {1}).fieldName(0), QStringLiteral("k%1").arg(n));
    QCOMPARE(c->query(nth(0), {1}).recordCount(), 1);  // the first used again: the second is the oldest
    for (int n = 32; n < 40; ++n) QCOMPARE(c->query(nth(n), {1}).recordCount(), 1);
    QCOMPARE(c->keptStatements(), 32);
    if (onServer(*c)) {
        QCOMPARE(serverPrepared(*c), 32);
        const QString held =
            QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?");
        QCOMPARE(c->scalar(held, {QStringLiteral("% k0 %")}).toInt(), 1);
        QCOMPARE(c->scalar(held, {QStringLiteral("% k1 %")}).toInt(), 0);
    }
    // a text pushed out runs again as well
    QCOMPARE(c->query(nth(1), {1}).fieldName(0), QStringLiteral("k1"));
    QCOMPARE(c->keptStatements(), 32);
    tx.commit();
    QCOMPARE(c->keptStatements(), 0);
    if (onServer(*c)) QCOMPARE(serverPrepared(*c), 0);
}

// Outside a transaction the server keeps a read with values prepared for the session: it runs
// again with new values and sees the rows as they are now, and a table another connection altered
// or made again is read as it now is (the server refuses the old plan, and the read is prepared
// anew: on the embedded database after the library prepared it again under the driver). A failed
// read runs again; a transaction's end and a write leave the kept reads; the connection's own
// change of a table drops them.
void TestStatementCache::readsOutsideATransactionStayPrepared() {
    auto a = test::openFresh(false);
    Connection b;
    b.open(test::lastConnectionText());
    a->execute(QStringLiteral("CREATE TABLE proba_olvas (ID INTEGER, NEV VARCHAR(20))"));
    a->execute(QStringLiteral("INSERT INTO proba_olvas (ID, NEV) VALUES (1, 'a'), (2, 'b')"));
    const QString all = QStringLiteral("SELECT * FROM proba_olvas WHERE ID >= ? ORDER BY ID");
    QCOMPARE(b.query(all, {1}).recordCount(), 2);
    QCOMPARE(b.query(all, {2}).value(QStringLiteral("NEV")).toString(), QStringLiteral("b"));
    QCOMPARE(b.keptReads(), 1);
    if (onServer(b)) QCOMPARE(serverPrepared(b), 1);
    a->execute(QStringLiteral("INSERT INTO proba_olvas (ID, NEV) VALUES (?, ?)"), {3, QStringLiteral("c")});
    QCOMPARE(b.query(all, {2}).recordCount(), 2);
    // a read that fails as it runs runs again; it and a write leave the other kept read be
    const QString failing = onServer(b) ? QStringLiteral("SELECT ID FROM proba_olvas WHERE ID = ?")
                                        : QStringLiteral("SELECT ID FROM proba_olvas WHERE ID = json(?)");
    QCOMPARE(b.query(failing, {1}).recordCount(), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, b.query(failing, {QStringLiteral("nem szám")}));
    QCOMPARE(b.query(failing, {2}).recordCount(), 1);
    QCOMPARE(
        b.execute(QStringLiteral("UPDATE proba_olvas SET NEV = ? WHERE ID = ?"), {QStringLiteral("d"), 3}),
        1);
    {
        Transaction tx(b);
        QCOMPARE(b.query(all, {3}).value(QStringLiteral("NEV")).toString(), QStringLiteral("d"));
        tx.commit();
    }
    QCOMPARE(b.query(all, {3}).value(QStringLiteral("NEV")).toString(), QStringLiteral("d"));
    QCOMPARE(b.keptReads(), 2);

    a->execute(QStringLiteral("ALTER TABLE proba_olvas ADD COLUMN MEGJ VARCHAR(10)"));
    a->execute(QStringLiteral("UPDATE proba_olvas SET MEGJ = 'm' WHERE ID = 1"));
    ResultSet rs = b.query(all, {1});
    QCOMPARE(rs.fieldCount(), 3);
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs.value(QStringLiteral("MEGJ")).toString(), QStringLiteral("m"));
    QCOMPARE(b.keptReads(), 2);
    a->execute(QStringLiteral("DROP TABLE proba_olvas"));
    a->execute(QStringLiteral("CREATE TABLE proba_olvas (OSSZEG INTEGER, ID INTEGER)"));
    a->execute(QStringLiteral("INSERT INTO proba_olvas (OSSZEG, ID) VALUES (7, 1)"));
    rs = b.query(all, {1});
    QCOMPARE(rs.fieldCount(), 2);
    QCOMPARE(rs.value(0).toInt(), 7);

    b.execute(QStringLiteral("CREATE TABLE proba_olvas2 (ID INTEGER)"));
    QCOMPARE(b.keptReads(), 0);
    if (onServer(b)) QCOMPARE(serverPrepared(b), 0);
}

QTEST_GUILESS_MAIN(TestStatementCache)
#include "tst_statementcache.moc"
