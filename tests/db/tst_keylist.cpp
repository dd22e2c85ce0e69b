// A statement run for many keys, on both backends: every key given is reached and no other, over
// more keys than one statement takes on either backend; no keys run nothing. The same for a query
// read row by row, and for texts as keys, whatever characters they hold.
#include "db/connection.h"
#include "db/keylist.h"
#include "db/transaction.h"
#include "testdb.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace kelvora;
using namespace kelvora::db;

class TestKeyList : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::freshDataFolder(); }

    void everyKeyGivenAndNoOther() {
        auto c = test::openFresh(false);
        c->execute(QStringLiteral("CREATE TABLE proba_jelol (ID INTEGER PRIMARY KEY, JEL INTEGER)"));
        constexpr int kRows = 12000;
        {
            Transaction tx(*c);
            for (int i = 1; i <= kRows; ++i)
                c->execute(QStringLiteral("INSERT INTO proba_jelol (ID, JEL) VALUES (?, 0)"), {i});
            tx.commit();
        }
        QVector<qint64> keys;
        for (qint64 i = kRows + 5; i >= 1; --i)  // out of order, one past the rows
            if (i % 7 != 0) keys << i;
        int statements = 0;
        c->setStatementObserver([&](const QString&, const QVariantList&) { ++statements; });
        executeForKeys(*c, QStringLiteral("UPDATE proba_jelol SET JEL = JEL + 1 WHERE %1"),
                       QStringLiteral("ID"), {});
        QCOMPARE(statements, 0);
        {
            Transaction tx(*c);
            executeForKeys(*c, QStringLiteral("UPDATE proba_jelol SET JEL = JEL + 1 WHERE %1"),
                           QStringLiteral("ID"), keys);
            tx.commit();
        }
        c->setStatementObserver({});
        QVERIFY(statements > 1);
        const ResultSet rs = c->query(QStringLiteral("SELECT ID, JEL FROM proba_jelol ORDER BY ID"));
        QCOMPARE(rs.recordCount(), kRows);
        for (int r = 0; r < kRows; ++r) {
            const qint64 id = rs.at(r, 0).toLongLong();
            QCOMPARE(rs.at(r, 1).toInt(), id % 7 == 0 ? 0 : 1);
        }
    }

    // A query for many keys: each given key's rows once, in one query and over several, with the
    // values bound before the keys; no keys read nothing.
    void rowsOfEveryKeyGiven() {
        auto c = test::openFresh(false);
        c->execute(QStringLiteral("CREATE TABLE proba_sor (ID INTEGER PRIMARY KEY, CSOPORT INTEGER)"));
        constexpr int kRows = 12000;
        {
            Transaction tx(*c);
            for (int i = 1; i <= kRows; ++i)
                c->execute(QStringLiteral("INSERT INTO proba_sor (ID, CSOPORT) VALUES (?, ?)"), {i, i % 3});
            tx.commit();
        }
        QVector<qint64> keys;
        for (qint64 i = kRows + 5; i >= 1; --i)
            if (i % 7 != 0) keys << i;
        const QString sql = QStringLiteral("SELECT ID FROM proba_sor WHERE CSOPORT <> ? AND %1");
        int rows = 0;
        forEachRowForKeys(*c, sql, QStringLiteral("ID"), {}, [&](const QSqlQuery&) { ++rows; }, {1});
        QCOMPARE(rows, 0);
        QSet<qint64> expected;
        for (qint64 i = 1; i <= kRows; ++i)
            if (i % 7 != 0 && i % 3 != 1) expected.insert(i);
        for (int perQuery : {100000, 5000}) {  // one query, and several
            rows = 0;
            QSet<qint64> seen;
            forEachRowForKeys(
                *c, sql, QStringLiteral("ID"), keys,
                [&](const QSqlQuery& q) {
                    ++rows;
                    seen.insert(q.value(0).toLongLong());
                },
                {1}, perQuery);
            QCOMPARE(rows, int(expected.size()));
            QCOMPARE(seen, expected);
        }
    }

    // Texts bound as one value come back as the rows of the key set, each as it was given, and join
    // a table by its text key.
    void textKeysComeBackAsGiven() {
        auto c = test::openFresh(false);
        c->execute(QStringLiteral("CREATE TABLE proba_szoveg (K VARCHAR(255) PRIMARY KEY, N INTEGER)"));
        const QStringList odd{QStringLiteral("1000123"),
                              QString(),  // an empty text, not a null
                              QStringLiteral("idéző \" jel"),
                              QStringLiteral("vissza\\per \\\\ kettő"),
                              QStringLiteral("{kapcsos},vessző"),
                              QStringLiteral("sor\ntörés\ttab"),
                              QStringLiteral("Árvíztűrő tükörfúrógép ő ű 𝄞"),
                              QStringLiteral("NULL"),
                              QStringLiteral(" szóköz ")};
        QStringList keys;
        for (const QString& k : odd) keys << (k.isNull() ? QStringLiteral("") : k);
        for (int i = 0; i < 1000; ++i) keys << QStringLiteral("K%1").arg(i);
        {
            Transaction tx(*c);
            for (int i = 0; i < keys.size(); i += 2)
                c->execute(QStringLiteral("INSERT INTO proba_szoveg (K, N) VALUES (?, ?)"), {keys[i], i});
            tx.commit();
        }
        QVariant bound;
        const QString rows = textKeyRows(*c, keys, bound);
        QStringList back;
        const ResultSet given = c->query(rows, {bound});
        for (int r = 0; r < given.recordCount(); ++r) back << given.at(r, 0).toString();
        QCOMPARE(back, keys);
        const ResultSet joined =
            c->query(QStringLiteral("SELECT t.K, t.N FROM (%1) a JOIN proba_szoveg t ON t.K = a.k").arg(rows),
                     {bound});
        QCOMPARE(joined.recordCount(), int((keys.size() + 1) / 2));
        for (int r = 0; r < joined.recordCount(); ++r)
            QCOMPARE(joined.at(r, 0).toString(), keys[joined.at(r, 1).toInt()]);
    }
};

QTEST_GUILESS_MAIN(TestKeyList)
#include "tst_keylist.moc"
