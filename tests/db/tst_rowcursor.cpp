// A query's rows read a part at a time, on both backends: the parts together are the rows one
// query gives (values of every kind, dates, column names), whatever the parts' sizes; a statement
// of the same connection between the parts (a read, a write, a transaction, rows streamed in by
// COPY) loses none of the cursor's rows and sees its own work; and a cursor leaves the connection
// in or out of a transaction as it found it.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowbatch.h"
#include "db/rowcursor.h"
#include "db/transaction.h"
#include "testdb.h"

#include <QDate>
#include <QTest>

using namespace kelvora;
using namespace kelvora::db;

namespace {
constexpr int kRows = 1234;
const QString kList =
    QStringLiteral("SELECT ID, NEV AS \"Név\", NAP, OSSZEG FROM proba_sor WHERE ID > ? ORDER BY NEV, ID");

void fill(Connection& c) {
    c.execute(
        QStringLiteral("CREATE TABLE proba_sor (ID INTEGER PRIMARY KEY, NEV VARCHAR(40), NAP DATE, "
                       "OSSZEG DOUBLE PRECISION)"));
    // the rows in one batch: what it stores is what one INSERT per row stores (tst_rowbatch)
    Transaction tx(c);
    RowBatch batch(
        c, QStringLiteral("proba_sor"),
        {QStringLiteral("ID"), QStringLiteral("NEV"), QStringLiteral("NAP"), QStringLiteral("OSSZEG")});
    for (int i = 1; i <= kRows; ++i)
        batch.add(
            {i, QStringLiteral("Ügyfél %1").arg(i % 97),
             i % 5 == 0 ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(QDate(2024, 1, 1).addDays(i)),
             i * 0.25});
    batch.flush();
    tx.commit();
}

void compareRows(const ResultSet& whole, const ResultSet& parts) {
    QCOMPARE(parts.fields(), whole.fields());
    QCOMPARE(parts.recordCount(), whole.recordCount());
    for (int r = 0; r < whole.recordCount(); ++r)
        for (int col = 0; col < whole.fieldCount(); ++col)
            QVERIFY2(whole.at(r, col) == parts.at(r, col) &&
                         whole.at(r, col).isNull() == parts.at(r, col).isNull(),
                     qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(col)));
}
}  // namespace

class TestRowCursor : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::freshDataFolder(); }

    void partsAreTheRowsOfOneQuery_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("part");
        QTest::newRow("one screen, then the rest") << 40 << 0;
        QTest::newRow("even parts") << 100 << 100;
        QTest::newRow("a part of one row") << 1 << 1;
        QTest::newRow("more than there are") << 5000 << 10;
    }
    void partsAreTheRowsOfOneQuery() {
        QFETCH(int, first);
        QFETCH(int, part);
        auto c = test::openFresh(false);
        fill(*c);
        const ResultSet whole = c->query(kList, {3});
        RowCursor cursor(*c, kList, {3});
        ResultSet parts;
        bool more = cursor.read(parts, first);
        QCOMPARE(parts.recordCount(), qMin(first, whole.recordCount()));
        while (more) more = cursor.read(parts, part);
        QVERIFY(cursor.atEnd());
        compareRows(whole, parts);
        QVERIFY(parts.at(0, 2).metaType().id() == QMetaType::QDate || parts.at(0, 2).isNull());
        QVERIFY(!cursor.read(parts, 10));  // nothing more comes
        QCOMPARE(parts.recordCount(), whole.recordCount());
    }

    void anEmptyResultHasItsColumns() {
        auto c = test::openFresh(false);
        fill(*c);
        RowCursor cursor(*c, kList, {kRows});
        ResultSet rows;
        QVERIFY(!cursor.read(rows, 40));
        QCOMPARE(rows.recordCount(), 0);
        QCOMPARE(rows.fields(), c->query(kList, {kRows}).fields());
    }

    // Between the parts the connection reads, writes and commits: the cursor still gives the rows
    // its query saw when its rows were read on, none lost or twice.
    void otherStatementsBetweenThePartsLoseNoRow_data() {
        QTest::addColumn<int>("work");
        QTest::newRow("a read") << 0;
        QTest::newRow("a write in a transaction") << 1;
        QTest::newRow("a second cursor") << 2;
        QTest::newRow("rows streamed in by COPY") << 3;
    }
    void otherStatementsBetweenThePartsLoseNoRow() {
        QFETCH(int, work);
        auto c = test::openFresh(false);
        fill(*c);
        const ResultSet whole = c->query(kList, {0});
        if (work == 3) c->execute(QStringLiteral("CREATE TABLE proba_masolat (ID INTEGER, NEV VARCHAR(40))"));
        RowCursor cursor(*c, kList, {0});
        ResultSet parts;
        QVERIFY(cursor.read(parts, 50));
        if (work == 0) {
            QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_sor")).toInt(), kRows);
        } else if (work == 1) {
            Transaction tx(*c);
            QCOMPARE(c->execute(QStringLiteral("UPDATE proba_sor SET OSSZEG = 0 WHERE ID = ?"), {7}), 1);
            tx.commit();
            QCOMPARE(c->scalar(QStringLiteral("SELECT OSSZEG FROM proba_sor WHERE ID = ?"), {7}).toDouble(),
                     0.0);
        } else if (work == 2) {
            RowCursor second(*c, kList, {kRows - 10});
            ResultSet other;
            while (second.read(other, 3)) {
            }
            QCOMPARE(other.recordCount(), 10);
        } else {
            // the COPY is the first statement after the part read: no transaction opened before it
            RowBatch batch(*c, QStringLiteral("proba_masolat"),
                           {QStringLiteral("ID"), QStringLiteral("NEV")});
            batch.streamServerCopy();
            for (int i = 1; i <= 30; ++i) batch.add({i, QStringLiteral("Másolat %1").arg(i)});
            batch.flush();
            batch.finishStream();
            QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_masolat")).toInt(), 30);
        }
        while (cursor.read(parts, 200)) {
        }
        compareRows(whole, parts);
    }

    // Every kind of value a query takes gives the rows the query gives read at once: a text (also
    // one with a quote), a day, a whole number, a fraction, a truth value and a null; a question
    // mark inside a quoted text is no value's place.
    void valuesOfEveryKind_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << "NEV = ?" << QVariant(QStringLiteral("Ügyfél 5"));
        QTest::newRow("text with a quote") << "NEV <> ?" << QVariant(QStringLiteral("O'Brien ?"));
        QTest::newRow("day") << "NAP > ?" << QVariant(QDate(2025, 6, 1));
        QTest::newRow("whole number") << "ID > ?" << QVariant(qlonglong(1200));
        QTest::newRow("fraction") << "OSSZEG >= ?" << QVariant(300.25);
        QTest::newRow("truth value") << "(ID > 600) = ?" << QVariant(true);
        QTest::newRow("null") << "COALESCE(?, 7) = 7" << QVariant(QMetaType(QMetaType::Int));
    }
    void valuesOfEveryKind() {
        QFETCH(QString, condition);
        QFETCH(QVariant, value);
        auto c = test::openFresh(false);
        fill(*c);
        const QString sql =
            QStringLiteral(
                "SELECT ID, NEV, NAP, OSSZEG, 'a ? b' AS jel FROM proba_sor WHERE NEV <> '?' AND ") +
            condition + QStringLiteral(" ORDER BY ID");
        const ResultSet whole = c->query(sql, {value});
        QVERIFY(whole.recordCount() > 0);
        RowCursor cursor(*c, sql, {value});
        ResultSet parts;
        while (cursor.read(parts, 7)) {
        }
        compareRows(whole, parts);
    }

    // A cursor left before its end, or read inside a transaction, leaves the connection as it was:
    // outside a transaction the next statements are each their own, inside it the transaction goes on.
    void theConnectionIsLeftAsItWas() {
        auto c = test::openFresh(false);
        fill(*c);
        const bool server = c->backend() == Backend::PostgreSQL;
        {
            RowCursor cursor(*c, kList, {3});
            ResultSet parts;
            QVERIFY(cursor.read(parts, 10));
        }
        // a statement outside a transaction began with itself
        if (server) QVERIFY(c->scalar(QStringLiteral("SELECT now() = statement_timestamp()")).toBool());
        {
            Transaction tx(*c);
            QCOMPARE(c->execute(QStringLiteral("UPDATE proba_sor SET OSSZEG = -1 WHERE ID = ?"), {5}), 1);
            RowCursor cursor(*c, kList, {3});
            ResultSet parts;
            QVERIFY(cursor.read(parts, 10));
            QCOMPARE(c->scalar(QStringLiteral("SELECT OSSZEG FROM proba_sor WHERE ID = ?"), {5}).toDouble(),
                     -1.0);
            tx.rollback();
        }
        QCOMPARE(c->scalar(QStringLiteral("SELECT OSSZEG FROM proba_sor WHERE ID = ?"), {5}).toDouble(),
                 1.25);
        if (server) QVERIFY(c->scalar(QStringLiteral("SELECT now() = statement_timestamp()")).toBool());
    }

    void theServerCompilesNothingAheadOfACursor_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("with a value")
            << QStringLiteral("SELECT current_setting('jit') AS jit, ID FROM proba_sor WHERE ID > ?")
            << QVariantList{3};
        QTest::newRow("without values")
            << QStringLiteral("SELECT current_setting('jit') AS jit, ID FROM proba_sor ORDER BY ID")
            << QVariantList{};
    }
    // On the server a cursor's statement is planned for its first rows, with or without values:
    // nothing of it is compiled ahead (JIT), and once the cursor ends the connection's statements
    // are as they were.
    void theServerCompilesNothingAheadOfACursor() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        auto c = test::openFresh(false);
        if (c->backend() != Backend::PostgreSQL) QSKIP("the embedded database compiles no statement ahead");
        fill(*c);
        const QString before = c->scalar(QStringLiteral("SELECT current_setting('jit')")).toString();
        {
            RowCursor cursor(*c, sql, values);
            ResultSet parts;
            QVERIFY(cursor.read(parts, 5));
            QCOMPARE(parts.at(0, 0).toString(), QStringLiteral("off"));
        }
        QCOMPARE(c->scalar(QStringLiteral("SELECT current_setting('jit')")).toString(), before);
    }

    void aFailingQueryFailsAtOnce() {
        auto c = test::openFresh(false);
        QVERIFY_THROWS_EXCEPTION(DbError, RowCursor(*c, QStringLiteral("SELECT * FROM nincs_ilyen_tabla")));
        QCOMPARE(c->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        // with a value: the same, and the connection goes on outside a transaction
        QVERIFY_THROWS_EXCEPTION(
            DbError, RowCursor(*c, QStringLiteral("SELECT * FROM nincs_ilyen_tabla WHERE ID = ?"), {1}));
        QCOMPARE(c->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        if (c->backend() == Backend::PostgreSQL)
            QVERIFY(c->scalar(QStringLiteral("SELECT now() = statement_timestamp()")).toBool());
    }
};

QTEST_GUILESS_MAIN(TestRowCursor)
#include "tst_rowcursor.moc"
