// Rows written many at a time, on both backends: a batch stores exactly what one INSERT per row
// stores (texts with quotes, backslashes and accents, fractions, whole numbers, dates, nulls, a
// value that takes the server's conversion), over several statements, and gives the keys of its
// rows in the order they were added.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowbatch.h"
#include "db/transaction.h"
#include "testdb.h"

#include <QDate>
#include <QTest>

using namespace kelvora;
using namespace kelvora::db;

namespace {
const QStringList kColumns{QStringLiteral("NEV"), QStringLiteral("OSSZEG"), QStringLiteral("DARAB"),
                           QStringLiteral("KIS"), QStringLiteral("NAP"),    QStringLiteral("\"Megjegyzés\"")};

void makeTable(Connection& c, const QString& name) {
    c.execute(
        QStringLiteral("CREATE TABLE %1 (ID %2, NEV VARCHAR(40), OSSZEG DOUBLE PRECISION, DARAB INTEGER, "
                       "KIS SMALLINT, NAP DATE, \"Megjegyzés\" VARCHAR(20))")
            .arg(name, c.dialect().identityKey()));
}

QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}

// Row n of the test: every kind of value the posting sends, varied from row to row.
QVariantList row(int n) {
    static const QString texts[] = {QStringLiteral("O'Brien"),        QStringLiteral("a \"b\" \\c\\"),
                                    QStringLiteral("Őry Ödön, Ürge"), QStringLiteral(""),
                                    QStringLiteral("{x,y}"),          QStringLiteral("NULL")};
    return {n % 7 == 3 ? nullOf(QMetaType::QString) : QVariant(texts[n % 6]),
            n % 5 == 1 ? nullOf(QMetaType::Double) : QVariant(n * 0.1 + 1.0 / 3),
            n % 4 == 2 ? QVariant(qlonglong(n) * 100000) : QVariant(n),
            QVariant(qint16(n % 9)),
            n % 6 == 5 ? nullOf(QMetaType::QDate) : QVariant(QDate(2024, 1, 1).addDays(n)),
            n % 3 == 0   ? QVariant(QStringLiteral("%1").arg(n))
            : n % 3 == 1 ? QVariant(n % 2 == 0)
                         : QVariant(uint(n))};
}

ResultSet stored(Connection& c, const QString& table) {
    return c.query(
        QStringLiteral("SELECT NEV, OSSZEG, DARAB, KIS, NAP, \"Megjegyzés\" FROM %1 ORDER BY ID").arg(table));
}
}  // namespace

class TestRowBatch : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::freshDataFolder(); }

    void batchStoresWhatSingleInsertsStore_data();
    void batchStoresWhatSingleInsertsStore();
    void keysFollowTheRowsOrder();
    void failingRowFailsAsItsSingleInsert();
};

void TestRowBatch::batchStoresWhatSingleInsertsStore_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("fractionForAWholeNumber");
    QTest::addColumn<bool>("moved");  // each row's values moved into the batch
    QTest::newRow("one row") << 1 << false << false;
    QTest::newRow("several statements") << 2345 << false << false;
    QTest::newRow("a fraction for a whole number") << 400 << true << false;
    QTest::newRow("rows moved in") << 2345 << false << true;
    QTest::newRow("a fraction moved in") << 400 << true << true;
}

void TestRowBatch::batchStoresWhatSingleInsertsStore() {
    QFETCH(int, rows);
    QFETCH(bool, fractionForAWholeNumber);
    QFETCH(bool, moved);
    auto c = test::openFresh(false);
    makeTable(*c, QStringLiteral("proba_egyenkent"));
    makeTable(*c, QStringLiteral("proba_kotegben"));
    Transaction tx(*c);
    RowBatch batch(*c, QStringLiteral("proba_kotegben"), kColumns);
    for (int n = 0; n < rows; ++n) {
        QVariantList values = row(n);
        if (fractionForAWholeNumber && n == rows / 2) values[2] = 2.5;  // the server rounds it
        c->execute(
            QStringLiteral("INSERT INTO proba_egyenkent (NEV, OSSZEG, DARAB, KIS, NAP, \"Megjegyzés\") "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            values);
        if (moved)
            batch.add(std::move(values));
        else
            batch.add(values);
    }
    QCOMPARE(batch.size(), rows);
    QVERIFY(batch.flush().isEmpty());
    QCOMPARE(batch.size(), 0);
    QVERIFY(batch.flush().isEmpty());  // nothing more to write
    tx.commit();
    const ResultSet one = stored(*c, QStringLiteral("proba_egyenkent"));
    const ResultSet many = stored(*c, QStringLiteral("proba_kotegben"));
    QCOMPARE(many.recordCount(), rows);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < kColumns.size(); ++col) {
            const QVariant a = one.at(r, col), b = many.at(r, col);
            QVERIFY2(a.isNull() == b.isNull() && a == b,
                     qPrintable(QStringLiteral("row %1, column %2: %3 / %4")
                                    .arg(r)
                                    .arg(kColumns[col], a.toString(), b.toString())));
        }
    QVERIFY_THROWS_EXCEPTION(DbError, batch.add({1, 2}));
}

void TestRowBatch::keysFollowTheRowsOrder() {
    auto c = test::openFresh(false);
    makeTable(*c, QStringLiteral("proba_kulcs"));
    c->execute(QStringLiteral("INSERT INTO proba_kulcs (DARAB) VALUES (?)"), {-1});  // the keys start later
    Transaction tx(*c);
    RowBatch batch(*c, QStringLiteral("proba_kulcs"), kColumns, QStringLiteral("ID"));
    constexpr int kPerFlush = 4500;  // more than one statement takes on either backend
    QVariantList keys;
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < kPerFlush; ++n) batch.add(row(round * kPerFlush + n));
        keys += batch.flush();
    }
    tx.commit();
    QCOMPARE(keys.size(), 2 * kPerFlush);
    const ResultSet rs =
        c->query(QStringLiteral("SELECT ID, DARAB FROM proba_kulcs WHERE DARAB >= 0 ORDER BY ID"));
    QCOMPARE(rs.recordCount(), 2 * kPerFlush);
    for (int r = 0; r < 2 * kPerFlush; ++r) {
        QCOMPARE(keys[r].toLongLong(), rs.at(r, 0).toLongLong());
        QCOMPARE(rs.at(r, 1).toLongLong(), row(r)[2].toLongLong());  // key r is row r's
    }
}

// A row the database refuses fails the batch as its own INSERT fails, naming the table, and the
// transaction's rows before it go with the rollback.
void TestRowBatch::failingRowFailsAsItsSingleInsert() {
    auto c = test::openFresh(false);
    c->execute(QStringLiteral("CREATE TABLE proba_szabaly (NEV VARCHAR(40) NOT NULL, DARAB INTEGER)"));
    const QString insert = QStringLiteral("INSERT INTO proba_szabaly (NEV, DARAB) VALUES (?, ?)");
    QString single;
    try {
        Transaction tx(*c);
        c->execute(insert, {QVariant(QMetaType(QMetaType::QString)), 1});
    } catch (const DbError& e) {
        single = e.description();
    }
    QVERIFY(single.contains(QStringLiteral("proba_szabaly")));
    QString batched;
    try {
        Transaction tx(*c);
        RowBatch batch(*c, QStringLiteral("proba_szabaly"), {QStringLiteral("NEV"), QStringLiteral("DARAB")});
        for (int n = 0; n < 700; ++n)
            batch.add(
                {n == 650 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("sor")), n});
        batch.flush();
        tx.commit();
    } catch (const DbError& e) {
        batched = e.description();
    }
    QCOMPARE(batched, single);
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_szabaly")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestRowBatch)
#include "tst_rowbatch.moc"
