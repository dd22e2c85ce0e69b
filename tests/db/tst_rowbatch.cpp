// Rows written many at a time, on both backends: a batch stores exactly what one INSERT per row
// stores (texts with quotes, backslashes, tabs, line breaks and accents, fractions, whole numbers,
// dates, nulls, a value that takes the server's conversion), over several statements or by the
// server's COPY, and gives the keys of its rows in the order they were added.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/derivedcolumns.h"
#include "db/digits.h"
#include "db/rowbatch.h"
#include "db/schema.h"
#include "db/servercopy.h"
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
    static const QString texts[] = {
        QStringLiteral("O'Brien"), QStringLiteral("a \"b\" \\c\\"), QStringLiteral("Őry Ödön, Ürge"),
        QStringLiteral(""),        QStringLiteral("{x,y}"),         QStringLiteral("NULL"),
        QStringLiteral("\\N"),     QStringLiteral("a\tb\r\nc\\.")};
    return {n % 7 == 3 ? nullOf(QMetaType::QString) : QVariant(texts[n % 8]),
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
    void streamStoresWhatSingleInsertsStore_data();
    void streamStoresWhatSingleInsertsStore();
    void refusedStreamNamesItsRow();
    void binaryCopyStoresWhatSingleInsertsStore();
    void largeStatementOverTheBatchsRows();
    void keysFollowTheRowsOrder();
    void failingRowFailsAsItsSingleInsert_data();
    void failingRowFailsAsItsSingleInsert();
    void dayTextIsTheIsoText();
    void textsAreStoredAsSingleInsertsStoreThem_data();
    void textsAreStoredAsSingleInsertsStoreThem();
    void derivedValuesAreTheDatabasesOwn_data();
    void derivedValuesAreTheDatabasesOwn();
    void batchWritesTheDerivedColumnsItself();
};

void TestRowBatch::batchStoresWhatSingleInsertsStore_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("fractionForAWholeNumber");
    QTest::addColumn<bool>("copy");     // by the server's COPY where it can (no yes/no values then)
    QTest::addColumn<bool>("moved");    // each row's values moved into the batch
    QTest::addColumn<bool>("inPlace");  // each row's values filled in place (addRow)
    // 500 rows: three full statements of the embedded database (166 rows of six values) and a
    // shorter one
    QTest::newRow("one row") << 1 << false << false << false << false;
    QTest::newRow("several statements") << 500 << false << false << false << false;
    QTest::newRow("a fraction for a whole number") << 400 << true << false << false << false;
    QTest::newRow("copy, one row") << 1 << false << true << false << false;
    QTest::newRow("copy, many rows") << 500 << false << true << false << false;
    QTest::newRow("copy, a fraction for a whole number") << 400 << true << true << false << false;
    QTest::newRow("rows moved in") << 500 << false << false << true << false;
    QTest::newRow("a fraction moved in") << 400 << true << false << true << false;
    QTest::newRow("rows filled in place") << 500 << false << false << false << true;
    QTest::newRow("copy, rows filled in place") << 500 << false << true << false << true;
}

void TestRowBatch::batchStoresWhatSingleInsertsStore() {
    QFETCH(int, rows);
    QFETCH(bool, fractionForAWholeNumber);
    QFETCH(bool, copy);
    QFETCH(bool, moved);
    QFETCH(bool, inPlace);
    auto c = test::openFresh(false);
    makeTable(*c, QStringLiteral("proba_egyenkent"));
    makeTable(*c, QStringLiteral("proba_kotegben"));
    int copies = 0;
    c->setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.startsWith(QStringLiteral("COPY proba_kotegben"))) ++copies;
    });
    Transaction tx(*c);
    RowBatch batch(*c, QStringLiteral("proba_kotegben"), kColumns);
    if (copy) batch.useServerCopy();
    for (int n = 0; n < rows; ++n) {
        QVariantList values = row(n);
        if (fractionForAWholeNumber && n == rows / 2) values[2] = 2.5;  // the server rounds it
        if (copy && values[5].metaType().id() == QMetaType::Bool) values[5] = QStringLiteral("igen");
        c->execute(
            QStringLiteral("INSERT INTO proba_egyenkent (NEV, OSSZEG, DARAB, KIS, NAP, \"Megjegyzés\") "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            values);
        if (inPlace) {
            QVariant* at = batch.addRow();
            for (const QVariant& v : values) *at++ = v;
        } else if (moved) {
            batch.add(std::move(values));
        } else {
            batch.add(values);
        }
    }
    QCOMPARE(batch.size(), rows);
    QVERIFY(batch.flush().isEmpty());
    QCOMPARE(batch.size(), 0);
    QVERIFY(batch.flush().isEmpty());  // nothing more to write
    tx.commit();
    c->setStatementObserver({});
    // a value without a form in COPY's text sends the rows as statements
    const bool server = test::currentBackend() == QLatin1String("postgresql");
    QCOMPARE(copies, copy && !fractionForAWholeNumber && server ? 1 : 0);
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

namespace {
constexpr int kRowsPerFlush = 250;
}  // namespace

void TestRowBatch::streamStoresWhatSingleInsertsStore_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("fractionAt");  // -1: none; else a row without a COPY form, in its flush
    // the row at fractionAt has a day given as text instead: a COPY form, but not the binary one
    // the stream opened by the flushes before it takes
    QTest::addColumn<bool>("dayAsText");
    // flushes of kRowsPerFlush rows: the last one shorter
    QTest::newRow("one flush") << 175 << -1 << false;
    QTest::newRow("several flushes") << 825 << -1 << false;
    QTest::newRow("a flush without a COPY form between") << 825 << 375 << false;
    QTest::newRow("the last flush without a COPY form") << 825 << 824 << false;
    QTest::newRow("a flush without a binary form between") << 825 << 375 << true;
}

// One COPY kept open over several flushes stores the rows a single INSERT per row stores, in
// their order; a flush whose rows have no COPY form, or not the binary form of the open stream,
// ends the stream, goes by statements, and the next flush opens a stream again.
void TestRowBatch::streamStoresWhatSingleInsertsStore() {
    QFETCH(int, rows);
    QFETCH(int, fractionAt);
    QFETCH(bool, dayAsText);
    auto c = test::openFresh(false);
    makeTable(*c, QStringLiteral("proba_egyenkent"));
    makeTable(*c, QStringLiteral("proba_folyam"));
    int copies = 0;
    c->setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.startsWith(QStringLiteral("COPY proba_folyam"))) ++copies;
    });
    Transaction tx(*c);
    RowBatch batch(*c, QStringLiteral("proba_folyam"), kColumns);
    batch.streamServerCopy();
    const bool server = test::currentBackend() == QLatin1String("postgresql");
    const auto values = [&](int n) {
        QVariantList v = row(n);
        if (n == fractionAt && !dayAsText) v[2] = 2.5;                          // the server rounds it
        if (n == fractionAt && dayAsText) v[4] = QStringLiteral("2024-05-06");  // the server reads it
        if (v[5].metaType().id() == QMetaType::Bool) v[5] = QStringLiteral("igen");
        return v;
    };
    // the single inserts first: no other statement runs while the stream is open
    for (int n = 0; n < rows; ++n)
        c->execute(
            QStringLiteral("INSERT INTO proba_egyenkent (NEV, OSSZEG, DARAB, KIS, NAP, \"Megjegyzés\") "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            values(n));
    int flushes = 0, streamed = 0;
    for (int n = 0; n < rows; ++n) {
        batch.add(values(n));
        if (batch.size() == kRowsPerFlush || n == rows - 1) {
            const bool plain = fractionAt >= n + 1 - batch.size() && fractionAt <= n;
            batch.flush();
            ++flushes;
            if (!plain) ++streamed;
            QCOMPARE(batch.streamOpen(), server && !plain);
        }
    }
    batch.finishStream();
    QVERIFY(!batch.streamOpen());
    tx.commit();
    c->setStatementObserver({});
    QVERIFY(flushes > 0);
    QCOMPARE(copies, server ? streamed : 0);  // each streamed flush sends its rows with the statement
    const ResultSet one = stored(*c, QStringLiteral("proba_egyenkent"));
    const ResultSet many = stored(*c, QStringLiteral("proba_folyam"));
    QCOMPARE(many.recordCount(), rows);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < kColumns.size(); ++col) {
            const QVariant a = one.at(r, col), b = many.at(r, col);
            QVERIFY2(a.isNull() == b.isNull() && a == b,
                     qPrintable(QStringLiteral("row %1, column %2: %3 / %4")
                                    .arg(r)
                                    .arg(kColumns[col], a.toString(), b.toString())));
        }
}

// The server refuses a row of the stream at its end: the refusal names the row, counted over the
// stream from 1 across its flushes, with the text a single INSERT's refusal gives.
void TestRowBatch::refusedStreamNamesItsRow() {
    if (test::currentBackend() != QLatin1String("postgresql")) QSKIP("the server's COPY only");
    auto c = test::openFresh(false);
    makeTable(*c, QStringLiteral("proba_folyam"));
    const QVariantList tooLong{
        QString(41, QLatin1Char('x')), 1.0, 1, qint16(1), QDate(2024, 1, 1), QStringLiteral("a")};
    QString single;
    {
        Transaction tx(*c);
        try {
            c->execute(
                QStringLiteral("INSERT INTO proba_folyam (NEV, OSSZEG, DARAB, KIS, NAP, \"Megjegyzés\") "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                tooLong);
        } catch (const DbError& e) {
            single = e.description();
        }
        tx.rollback();
    }
    QVERIFY(!single.isEmpty());
    Transaction tx(*c);
    RowBatch batch(*c, QStringLiteral("proba_folyam"), kColumns);
    batch.streamServerCopy();
    for (int n = 0; n < 2500; ++n) {
        QVariantList values = row(n);
        if (values[5].metaType().id() == QMetaType::Bool) values[5] = QStringLiteral("igen");
        batch.add(n == 2100 ? tooLong : values);
        if (batch.size() == 1000) batch.flush();
    }
    batch.flush();
    QCOMPARE(batch.streamedRows(), qint64(2500));
    // no other statement is sent while the stream is open: it is refused, not left waiting
    QVERIFY_THROWS_EXCEPTION(DbError, c->scalar(QStringLiteral("SELECT 1")));
    try {
        batch.finishStream();
        QFAIL("the stream was not refused");
    } catch (const CopyRefused& e) {
        QCOMPARE(e.line, qint64(2101));
        QCOMPARE(e.nativeCode(), QStringLiteral("22001"));
        QVERIFY2(single.startsWith(e.description()),
                 qPrintable(single + QStringLiteral(" / ") + e.description()));
    }
    QVERIFY(!batch.streamOpen());
    tx.rollback();
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_folyam")).toInt(), 0);
}

// COPY's binary form stores what one INSERT per row stores: fractions rounded to the column's
// scale (exponent forms, the digits below the scale, negative ones and zero among them), whole
// numbers at the ends of their range, days before and after the binary form's origin, empty and
// long texts with accents and COPY's own signs, and nulls. A value without a binary form (a day
// given as text) sends its flush in the text form.
void TestRowBatch::binaryCopyStoresWhatSingleInsertsStore() {
    auto c = test::openFresh(false);
    const QString columns = QStringLiteral(
        "ID %1, N4 NUMERIC(19,4), N6 NUMERIC(19,6), NAGY BIGINT, EGESZ INTEGER, NAP DATE, "
        "ROVID VARCHAR(2000), HOSSZU TEXT, TORT DOUBLE PRECISION");
    for (const char* t : {"proba_bin1", "proba_bin2"})
        c->execute(QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(QLatin1String(t), columns.arg(c->dialect().identityKey())));
    const QStringList names{QStringLiteral("N4"),     QStringLiteral("N6"),  QStringLiteral("NAGY"),
                            QStringLiteral("EGESZ"),  QStringLiteral("NAP"), QStringLiteral("ROVID"),
                            QStringLiteral("HOSSZU"), QStringLiteral("TORT")};
    const QString accents = QStringLiteral("Árvíztűrő tükörfúrógép ŐŰőű ");
    // one value per row, in its column; the other columns null
    const QList<QPair<int, QVariant>> cases{
        {0, 1500},
        {0, 225.5},
        {0, -0.001},
        {0, 1.23456},  // rounded to the scale
        {0, 0.00001},  // "1e-05"
        {0, 1e14},     // "1e+14"
        {0, 0.0},
        {0, -0.0},
        {0, 123456789012.34567},
        {0, -98765.4321},
        {0, nullOf(QMetaType::Double)},
        {1, 0.1 + 0.2},
        {1, 15.0},
        {1, 2.5e-7},  // below the scale
        {2, qlonglong(9007199254740993LL)},
        {2, qlonglong(-1)},
        {3, qlonglong(-2147483647LL - 1)},
        {3, 2147483647},
        {4, QDate(1, 1, 1)},
        {4, QDate(1999, 12, 31)},
        {4, QDate(2000, 1, 1)},
        {4, QDate(2024, 2, 29)},
        {4, QDate(9999, 12, 31)},
        {4, nullOf(QMetaType::QDate)},
        {5, QStringLiteral("")},
        {5, accents},
        {5, QStringLiteral("\\N a\tb\r\nc\\.")},
        {5, accents.repeated(50)},
        {5, 42},
        {5, QDate(2024, 5, 6)},
        {5, nullOf(QMetaType::QString)},
        {6, accents.repeated(4000)},
        {7, 1.0 / 3},
        {7, -1e-300},
        {7, 7},
    };
    const auto rowOf = [&](int column, const QVariant& v) {
        QVariantList r;
        for (int i = 0; i < names.size(); ++i) r << (i == column ? v : QVariant());
        return r;
    };
    const QString insert = QStringLiteral("INSERT INTO proba_bin1 (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(names.join(QStringLiteral(", ")));
    for (const auto& [column, v] : cases) c->execute(insert, rowOf(column, v));
    c->execute(insert, rowOf(4, QStringLiteral("2024-05-06")));
    QStringList copies;
    c->setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.startsWith(QStringLiteral("COPY proba_bin2"))) copies << sql;
    });
    Transaction tx(*c);
    RowBatch batch(*c, QStringLiteral("proba_bin2"), names);
    batch.useServerCopy();
    for (const auto& [column, v] : cases) batch.add(rowOf(column, v));
    batch.flush();
    batch.add(rowOf(4, QStringLiteral("2024-05-06")));  // the server reads the day's text
    batch.flush();
    tx.commit();
    c->setStatementObserver({});
    if (test::currentBackend() == QLatin1String("postgresql")) {
        QCOMPARE(copies.size(), 2);
        QVERIFY2(copies[0].endsWith(QStringLiteral("(FORMAT binary)")), qPrintable(copies[0]));
        QVERIFY2(!copies[1].contains(QStringLiteral("binary")), qPrintable(copies[1]));
    }
    const QString select =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(names.join(QStringLiteral(", ")));
    const ResultSet one = c->query(select.arg(QStringLiteral("proba_bin1")));
    const ResultSet many = c->query(select.arg(QStringLiteral("proba_bin2")));
    QCOMPARE(many.recordCount(), int(cases.size()) + 1);
    QCOMPARE(one.recordCount(), many.recordCount());
    for (int r = 0; r < one.recordCount(); ++r)
        for (int col = 0; col < names.size(); ++col) {
            const QVariant a = one.at(r, col), b = many.at(r, col);
            QVERIFY2(a.isNull() == b.isNull() && a.toString() == b.toString(),
                     qPrintable(QStringLiteral("row %1, column %2: %3 / %4")
                                    .arg(r)
                                    .arg(names[col], a.toString().left(40), b.toString().left(40))));
        }
}

// One statement that changes megabytes of the rows a batch wrote earlier in the same transaction,
// in a table with a unique index (the embedded database keeps the pages' originals for the
// statement meanwhile), stores its change; so does the batch after it.
void TestRowBatch::largeStatementOverTheBatchsRows() {
    auto c = test::openFresh(false);
    makeTable(*c, QStringLiteral("proba_nagy"));
    c->execute(QStringLiteral("CREATE UNIQUE INDEX ux_proba_nagy ON proba_nagy (DARAB)"));
    const int rows = 40000;
    Transaction tx(*c);
    RowBatch batch(*c, QStringLiteral("proba_nagy"), kColumns);
    for (int n = 0; n < rows; ++n)
        batch.add({QString(30, QLatin1Char('a' + n % 26)), n * 0.5, n, qint16(n % 9), QDate(2024, 1, 1),
                   QStringLiteral("x")});
    batch.flush();
    QCOMPARE(c->execute(QStringLiteral("UPDATE proba_nagy SET NEV = ?, DARAB = DARAB + ?"),
                        {QString(40, QLatin1Char('z')), rows}),
             rows);
    tx.commit();
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_nagy WHERE NEV = ? AND DARAB >= ?"),
                       {QString(40, QLatin1Char('z')), rows})
                 .toInt(),
             rows);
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
// transaction's rows before it go with the rollback, and the batch is empty again; by the
// server's COPY too.
void TestRowBatch::failingRowFailsAsItsSingleInsert_data() {
    QTest::addColumn<bool>("copy");
    QTest::newRow("statements") << false;
    QTest::newRow("copy") << true;
}

void TestRowBatch::failingRowFailsAsItsSingleInsert() {
    QFETCH(bool, copy);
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
    int left = -1;
    try {
        Transaction tx(*c);
        RowBatch batch(*c, QStringLiteral("proba_szabaly"), {QStringLiteral("NEV"), QStringLiteral("DARAB")});
        if (copy) batch.useServerCopy();
        for (int n = 0; n < 700; ++n)
            batch.add(
                {n == 650 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("sor")), n});
        try {
            batch.flush();
        } catch (const DbError&) {
            left = batch.size();  // the failed flush's rows are dropped with it
            throw;
        }
        tx.commit();
    } catch (const DbError& e) {
        batched = e.description();
    }
    QCOMPARE(batched, single);
    QCOMPARE(left, 0);
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_szabaly")).toInt(), 0);
}

// The digits both drivers' days are written with: QDate's own ISO text for every day of the years
// 1 to 9999, nothing outside them.
void TestRowBatch::dayTextIsTheIsoText() {
    const QDate written[] = {QDate(1, 1, 1),     QDate(999, 12, 31), QDate(1900, 2, 28),
                             QDate(2000, 2, 29), QDate(2024, 10, 5), QDate(9999, 12, 31)};
    for (const QDate& d : written) {
        char text[10];
        QVERIFY2(isoDayText(d, text), qPrintable(d.toString(Qt::ISODate)));
        QCOMPARE(QString::fromLatin1(text, 10), d.toString(Qt::ISODate));
    }
    const QDate left[] = {QDate(), QDate(10000, 1, 1), QDate(-1, 12, 31)};
    for (const QDate& d : left) {
        char text[10];
        QVERIFY(!isoDayText(d, text));
    }
}

// A text goes into the embedded database in its own encoding from the batch's room, which is kept
// from run to run: every kind of character, a short and a long text after each other in the same
// place, an empty text and a missing one, and a surrogate without its pair are stored byte for
// byte as one INSERT per row stores them.
void TestRowBatch::textsAreStoredAsSingleInsertsStoreThem_data() {
    QTest::addColumn<QStringList>("texts");  // a null entry: a missing text
    const QString pair = QString::fromUtf16(u"\U0001F600 \u00e9");
    QTest::newRow("accents and signs") << QStringList{QStringLiteral("Árvíztűrő tükörfúrógép"),
                                                      QStringLiteral("ŐŰőű €"), QStringLiteral("plain")};
    QTest::newRow("long after short after long")
        << QStringList{QString(40, QChar(0x0150)), QStringLiteral("Ő"), QString(39, QLatin1Char('x')),
                       QString(), QStringLiteral("")};
    QTest::newRow("a character beyond the first plane") << QStringList{pair, QStringLiteral("a") + pair};
    QTest::newRow("a surrogate without its pair")
        << QStringList{QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), QString(QChar(0xDC00)),
                       QStringLiteral("vége ") + QChar(0xDBFF)};
}

void TestRowBatch::textsAreStoredAsSingleInsertsStoreThem() {
    QFETCH(QStringList, texts);
    const bool server = test::currentBackend() == QLatin1String("postgresql");
    if (server && QTest::currentDataTag() == QByteArrayLiteral("a surrogate without its pair"))
        QSKIP("the server takes no such text");
    auto c = test::openFresh(false);
    makeTable(*c, QStringLiteral("proba_szoveg1"));
    makeTable(*c, QStringLiteral("proba_szoveg2"));
    Transaction tx(*c);
    RowBatch batch(*c, QStringLiteral("proba_szoveg2"), {QStringLiteral("NEV")});
    // the texts over several runs of one statement, each run's place taken by another text
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < texts.size(); ++i) {
            const QString& t = texts[(i + round) % texts.size()];
            const QVariant v = t.isNull() ? nullOf(QMetaType::QString) : QVariant(t);
            c->execute(QStringLiteral("INSERT INTO proba_szoveg1 (NEV) VALUES (?)"), {v});
            batch.add({v});
            batch.flush();
        }
    tx.commit();
    const QString bytes =
        server ? QStringLiteral("encode(convert_to(NEV, 'UTF8'), 'hex')") : QStringLiteral("hex(NEV)");
    const QString read = QStringLiteral("SELECT NEV, %1, NEV IS NULL FROM %2 ORDER BY ID");
    const ResultSet one = c->query(read.arg(bytes, QStringLiteral("proba_szoveg1")));
    const ResultSet many = c->query(read.arg(bytes, QStringLiteral("proba_szoveg2")));
    QCOMPARE(many.recordCount(), 3 * texts.size());
    QCOMPARE(one.recordCount(), many.recordCount());
    for (int r = 0; r < one.recordCount(); ++r) {
        QCOMPARE(many.at(r, 0).toString(), one.at(r, 0).toString());
        QCOMPARE(many.at(r, 1).toString(), one.at(r, 1).toString());
        QCOMPARE(many.at(r, 2).toInt(), one.at(r, 2).toInt());
    }
}

// The program's value of a derived column is the one the embedded database's own function gives,
// or none (a null or another kind than a text), which the database then computes itself.
void TestRowBatch::derivedValuesAreTheDatabasesOwn_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("made");  // the program makes the value
    const QVariant accented(QStringLiteral("Árvíztűrő TÜKÖRFÚRÓGÉP, Ödön-Szűcs"));
    for (const QString& f :
         {QStringLiteral("hu_fold"), QStringLiteral("hu_order"), QStringLiteral("soundex")}) {
        QTest::addRow("%s, accents", qPrintable(f)) << f << accented << true;
        QTest::addRow("%s, empty", qPrintable(f)) << f << QVariant(QStringLiteral("")) << true;
        QTest::addRow("%s, a character beyond 16 bits", qPrintable(f))
            << f << QVariant(QStringLiteral("A\U0001F600é")) << true;
        QTest::addRow("%s, null", qPrintable(f)) << f << QVariant(QMetaType::fromType<QString>()) << false;
        QTest::addRow("%s, a number", qPrintable(f)) << f << QVariant(12.5) << false;
    }
}

void TestRowBatch::derivedValuesAreTheDatabasesOwn() {
    QFETCH(QString, function);
    QFETCH(QVariant, value);
    QFETCH(bool, made);
    if (test::currentBackend() == QLatin1String("postgresql"))
        QSKIP("the server keeps no derived columns: its indexes compute the values");
    auto c = test::openFresh(false);
    const QVariant ours = derived::valueOf(function, value);
    QCOMPARE(ours.isNull(), !made);
    if (made) QCOMPARE(ours, c->scalar(QStringLiteral("SELECT %1(?)").arg(function), {value}));
}

// On the embedded database a batch into a table with a derived column writes the column in its own
// statement, with the value the connection's trigger writes for a single INSERT (also where the
// batch leaves it to the trigger: a value that is no text).
void TestRowBatch::batchWritesTheDerivedColumnsItself() {
    if (test::currentBackend() == QLatin1String("postgresql"))
        QSKIP("the server keeps no derived columns: its indexes compute the values");
    Schema::addDerivedColumn({QStringLiteral("proba_szarmaztatott"), QStringLiteral("NEV_fold"),
                              QStringLiteral("hu_fold({NEV})")});
    auto c = test::openFresh(false);
    makeTable(*c, QStringLiteral("proba_szarmaztatott"));
    derived::ensureEmbedded(*c);
    QStringList inserts;
    c->setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.startsWith(QStringLiteral("INSERT INTO proba_szarmaztatott"))) inserts << sql;
    });
    Transaction tx(*c);
    RowBatch batch(*c, QStringLiteral("proba_szarmaztatott"), kColumns);
    for (int n = 0; n < 1500; ++n) {
        QVariantList values = row(n);
        if (n % 11 == 4) values[0] = n;  // a number for the text: the database makes its text
        batch.add(std::move(values));
    }
    batch.flush();
    c->execute(QStringLiteral("INSERT INTO proba_szarmaztatott (NEV) VALUES ('Őszi ÁGNES')"));
    tx.commit();
    c->setStatementObserver({});
    QVERIFY(!inserts.isEmpty());
    QVERIFY2(inserts.first().contains(QStringLiteral("NEV_fold")), qPrintable(inserts.first().left(200)));
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_szarmaztatott")).toInt(), 1501);
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_szarmaztatott WHERE NEV_fold IS NOT "
                                      "hu_fold(NEV)"))
                 .toInt(),
             0);
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_szarmaztatott WHERE NEV IS NOT NULL AND "
                                      "NEV_fold IS NULL"))
                 .toInt(),
             0);
    // a later change of the source still writes the derived value again
    c->execute(QStringLiteral("UPDATE proba_szarmaztatott SET NEV = 'Új Név' WHERE ID = 1"));
    QCOMPARE(c->scalar(QStringLiteral("SELECT NEV_fold FROM proba_szarmaztatott WHERE ID = 1")).toString(),
             foldText(QStringLiteral("Új Név")));
}

QTEST_GUILESS_MAIN(TestRowBatch)
#include "tst_rowbatch.moc"
