// The claim of a job that moves money, on both backends: two workstations running one job at once
// take each row once; two workstations' plain transactions wait for each other; rows taken by
// another workstation roll the work back; the job's lock inside an open transaction.
#include "db/claim.h"
#include "db/dberror.h"
#include "db/transaction.h"
#include "testdb.h"
#include "together.h"

#include <QTest>
#include <QThread>

using namespace kelvora;
using namespace kelvora::db;

namespace {
const QString kTake = QStringLiteral("UPDATE t_wait SET taken = 1 WHERE taken IS NULL AND %1");

// One workstation's pass of the job: reads what waits, writes a result row for each, then marks
// them taken; gives how many it took.
int pass(Connection& c) {
    JobTransaction tx(c, QStringLiteral("test-job"));
    const ResultSet rs = c.query(QStringLiteral("SELECT id FROM t_wait WHERE taken IS NULL ORDER BY id"));
    QVector<qint64> ids;
    for (const QVector<QVariant>& r : rs.rows()) {
        ids << r.value(0).toLongLong();
        c.execute(QStringLiteral("INSERT INTO t_done (id) VALUES (?)"), {r.value(0)});
    }
    QThread::msleep(100);  // the other workstation is at work meanwhile
    claimAll(c, kTake, QStringLiteral("id"), ids);
    tx.commit();
    return ids.size();
}
}  // namespace

class TestClaim : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void init() {
        test::freshDataFolder();
        conn_ = test::openFresh(false);
        conn_->execute(QStringLiteral("CREATE TABLE t_wait (id INTEGER PRIMARY KEY, taken INTEGER)"));
        conn_->execute(QStringLiteral("CREATE TABLE t_done (id INTEGER)"));
        Transaction tx(*conn_);
        for (int i = 1; i <= 40; ++i)
            conn_->execute(QStringLiteral("INSERT INTO t_wait (id) VALUES (?)"), {i});
        tx.commit();
    }
    void cleanup() { conn_.reset(); }

    void twoWorkstationsTakeEachRowOnce() {
        int took[2] = {-1, -1};
        const QString text = test::lastConnectionText();
        auto workstation = [&](int n) {
            return [&, n] {
                Connection c;
                c.open(text);
                took[n] = pass(c);
            };
        };
        const QStringList failures = test::runTogether({workstation(0), workstation(1)});
        QCOMPARE(failures, (QStringList{QString(), QString()}));
        QCOMPARE(took[0] + took[1], 40);
        QVERIFY(took[0] == 0 || took[1] == 0);  // the second found nothing left
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM t_done")).toInt(), 40);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(DISTINCT id) FROM t_done")).toInt(), 40);
    }

    // Plain transactions that read and then write (the highest key plus one), on two workstations
    // at once: each waits for the other's short write instead of being refused, and no key is
    // taken twice.
    void twoWorkstationsReadThenWrite() {
        const QString text = test::lastConnectionText();
        auto workstation = [&](int n) {
            return [&, n] {
                Connection c;
                c.open(text);
                for (int k = 0; k < 25; ++k) {
                    Transaction tx(c);
                    c.lockTable(QStringLiteral("t_done"));
                    const int next =
                        c.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM t_done")).toInt();
                    c.execute(QStringLiteral("INSERT INTO t_done (id) VALUES (?)"), {next});
                    if (k % 5 == n) QThread::msleep(2);  // the other workstation reads meanwhile
                    tx.commit();
                }
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(DISTINCT id) FROM t_done")).toInt(), 50);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT MAX(id) FROM t_done")).toInt(), 50);
    }

    // Rows another workstation took are not taken again: the work is refused and rolled back.
    void rowsTakenMeanwhileRollBack() {
        conn_->execute(QStringLiteral("UPDATE t_wait SET taken = 1 WHERE id = 3"));
        {
            JobTransaction tx(*conn_, QStringLiteral("test-job"));
            conn_->execute(QStringLiteral("INSERT INTO t_done (id) VALUES (1)"));
            QCOMPARE(claimRows(*conn_, kTake, QStringLiteral("id"), {1, 2}), 2);
            try {
                claimAll(*conn_, kTake, QStringLiteral("id"), {3, 4, 5});
                QFAIL("a taken row was taken again");
            } catch (const DbError& e) {
                QCOMPARE(e.description(), claimLostText());
            }
        }
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM t_wait WHERE taken = 1")).toInt(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM t_done")).toInt(), 0);
    }

    // One row by its key: a free row is taken; a row taken or deleted meanwhile fails with the
    // failure the caller named, and the statement changed nothing.
    void oneRowTakenOrLost() {
        conn_->execute(QStringLiteral("UPDATE t_wait SET taken = 1 WHERE id = 3"));
        conn_->execute(QStringLiteral("DELETE FROM t_wait WHERE id = 4"));
        const QString takeOne = QStringLiteral("UPDATE t_wait SET taken = 2 WHERE id = ? AND taken IS NULL");
        claimOne(*conn_, takeOne, {2});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT taken FROM t_wait WHERE id = 2")).toInt(), 2);
        struct Case {
            qint64 id;
            int how;  // 0 taken meanwhile, 1 deleted meanwhile, 2 the caller's text
            QString text;
            bool gone;
        };
        const Case cases[] = {{3, 0, claimLostText(), false},
                              {4, 0, claimLostText(), false},
                              {4, 1, RowGone::rowGoneText(), true},
                              {3, 2, QStringLiteral("A tétel közben elkelt."), false}};
        for (const Case& c : cases) {
            try {
                if (c.how == 0) claimOne(*conn_, takeOne, {c.id});
                if (c.how == 1) claimOne(*conn_, takeOne, {c.id}, RowLost::Gone);
                if (c.how == 2) claimOne(*conn_, takeOne, {c.id}, QStringLiteral("A tétel közben elkelt."));
                QFAIL(qPrintable(QStringLiteral("row %1 was claimed").arg(c.id)));
            } catch (const RowGone& e) {
                QVERIFY(c.gone);
                QCOMPARE(e.description(), c.text);
            } catch (const DbError& e) {
                QVERIFY(!c.gone);
                QCOMPARE(e.description(), c.text);
            }
        }
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM t_wait WHERE taken = 2")).toInt(), 1);
    }

    // Within a job's transaction the job (or another) may be locked again, and a job may begin
    // inside a plain transaction; rolling that back undoes the job too.
    void lockInsideATransaction() {
        {
            JobTransaction outer(*conn_, QStringLiteral("test-job"));
            JobTransaction inner(*conn_, QStringLiteral("test-job"));
            conn_->execute(QStringLiteral("INSERT INTO t_done (id) VALUES (1)"));
            inner.commit();
            outer.commit();
        }
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM t_done")).toInt(), 1);
        // every transaction holds the embedded database's write lock, so a job may begin inside any
        Transaction plain(*conn_);
        {
            JobTransaction inner(*conn_, QStringLiteral("test-job"));
            conn_->execute(QStringLiteral("INSERT INTO t_done (id) VALUES (2)"));
            inner.commit();
        }
        plain.rollback();
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM t_done")).toInt(), 1);
        QVERIFY(!conn_->inTransaction());
    }

    void keysAreFixedPerName() {
        QCOMPARE(jobLockKey(QStringLiteral("commission-posting")),
                 jobLockKey(QStringLiteral("commission-posting")));
        QVERIFY(jobLockKey(QStringLiteral("commission-posting")) !=
                jobLockKey(QStringLiteral("commission-closing")));
        QCOMPARE(jobLockKey(QString()), qint64(14695981039346656037ull));  // FNV-1a offset basis
    }
};

QTEST_GUILESS_MAIN(TestClaim)
#include "tst_claim.moc"
