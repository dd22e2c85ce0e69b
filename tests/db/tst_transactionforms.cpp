// The forms a transaction that decides from what it read takes, on both backends: six workstations
// incrementing one counter through db::repeatable or a job keep every increment, none refused;
// and the check of a plain transaction's form refuses one that writes after it read (the test
// programs run strict), while each safe form goes through.
#include "db/claim.h"
#include "db/repeatable.h"
#include "db/transaction.h"
#include "db/transactionform.h"
#include "testdb.h"
#include "together.h"

#include <QTest>
#include <atomic>

using namespace kelvora;
using namespace kelvora::db;

class TestTransactionForms : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    int counter() { return conn_->scalar(QStringLiteral("SELECT n FROM t_counter WHERE id = 1")).toInt(); }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void init() {
        test::freshDataFolder();
        conn_ = test::openFresh(false);
        conn_->execute(QStringLiteral("CREATE TABLE t_counter (id INTEGER PRIMARY KEY, n INTEGER)"));
        conn_->execute(QStringLiteral("INSERT INTO t_counter (id, n) VALUES (1, 0)"));
    }
    void cleanup() { conn_.reset(); }

    // Each workstation reads the counter and stores it one higher, a number of times without a
    // pause: every increment goes through (none is told of a conflict), and the stored count is all
    // of them. A repeatable increment that lost to the others runs alone by its kRepeatableAloneFrom-th
    // run, so no increment takes more runs than that (the embedded database serialises at the begin:
    // one run each).
    void sixWorkstationsKeepEveryIncrement_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("repeatable") << QStringLiteral("repeatable");
        QTest::newRow("job") << QStringLiteral("job");
    }
    void sixWorkstationsKeepEveryIncrement() {
        QFETCH(QString, form);
        const QString text = test::lastConnectionText();
        const QString read = QStringLiteral("SELECT n FROM t_counter WHERE id = 1");
        const QString write = QStringLiteral("UPDATE t_counter SET n = ? WHERE id = 1");
        constexpr int kIncrements = 40;
        std::atomic<int> mostRuns{0};
        auto workstation = [&] {
            Connection c;
            c.open(text);
            for (int i = 0; i < kIncrements; ++i) {
                if (form == QLatin1String("job")) {
                    JobTransaction tx(c, QStringLiteral("counter"));
                    c.execute(write, {c.scalar(read).toInt() + 1});
                    tx.commit();
                    continue;
                }
                int runs = 0;
                repeatable(c, [&] {
                    ++runs;
                    c.execute(write, {c.scalar(read).toInt() + 1});
                });
                for (int most = mostRuns; runs > most && !mostRuns.compare_exchange_weak(most, runs);) {
                }
            }
        };
        const std::vector<std::function<void()>> six(6, workstation);
        QCOMPARE(test::runTogether(six), QStringList(6, QString()));
        QCOMPARE(counter(), 6 * kIncrements);
        QVERIFY2(mostRuns <= kRepeatableAloneFrom, qPrintable(QString::number(mostRuns)));
    }

    // One transaction per row, its statements in order: a plain one whose write follows a read of
    // rows is refused before the write runs; every other form goes through.
    void aPlainReadThenWriteIsRefused_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("refused");
        const QString read = QStringLiteral("SELECT n FROM t_counter WHERE id = 1");
        const QString write = QStringLiteral("UPDATE t_counter SET n = n + 1 WHERE id = 1");
        QTest::newRow("plain: read, then write")
            << QStringLiteral("plain") << QStringList{read, write} << true;
        QTest::newRow("plain: a common table expression read, then write")
            << QStringLiteral("plain")
            << QStringList{QStringLiteral("WITH c AS (SELECT n FROM t_counter) SELECT n FROM c"), write}
            << true;
        QTest::newRow("plain: read, then the job's lock")
            << QStringLiteral("plain") << QStringList{read, QStringLiteral("job")} << true;
        QTest::newRow("plain: the claim first, then read and write")
            << QStringLiteral("plain") << QStringList{write, read, write} << false;
        QTest::newRow("plain: a locking read first")
            << QStringLiteral("plain") << QStringList{QStringLiteral("locking"), write} << false;
        QTest::newRow("plain: the table's lock first")
            << QStringLiteral("plain") << QStringList{QStringLiteral("lock"), read, write} << false;
        QTest::newRow("plain: the catalogue and a value read, then write")
            << QStringLiteral("plain")
            << QStringList{QStringLiteral("tables"), QStringLiteral("SELECT 1"), write} << false;
        QTest::newRow("serializable: read, then write")
            << QStringLiteral("serializable") << QStringList{read, write} << false;
        QTest::newRow("job: read, then write") << QStringLiteral("job") << QStringList{read, write} << false;
    }
    void aPlainReadThenWriteIsRefused() {
        QFETCH(QString, form);
        QFETCH(QStringList, statements);
        QFETCH(bool, refused);
        QVERIFY(strictTransactionForms());
        QString failure;
        try {
            std::unique_ptr<JobTransaction> job;
            if (form == QLatin1String("job"))
                job = std::make_unique<JobTransaction>(*conn_, QStringLiteral("proba"));
            else if (form == QLatin1String("serializable"))
                conn_->beginSerializable();
            else
                conn_->begin();
            for (const QString& s : statements) {
                if (s == QLatin1String("job"))
                    JobTransaction(*conn_, QStringLiteral("proba")).commit();
                else if (s == QLatin1String("locking"))
                    conn_->query(QStringLiteral("SELECT n FROM t_counter WHERE id = 1") +
                                 conn_->dialect().lockingRead());
                else if (s == QLatin1String("lock"))
                    conn_->lockTable(QStringLiteral("t_counter"));
                else if (s == QLatin1String("tables"))
                    conn_->tables();
                else
                    conn_->execute(s);
            }
            job ? job->commit() : conn_->commit();
        } catch (const DbError& e) {
            failure = e.description();
            if (conn_->inTransaction()) conn_->rollback();
        }
        QVERIFY(!conn_->inTransaction());
        if (!refused) {
            QCOMPARE(failure, QString());
            return;
        }
        QVERIFY2(failure.startsWith(QStringLiteral("Belső hiba: a tranzakció olvasás után ír")),
                 qPrintable(failure));
        QVERIFY2(failure.contains(statements.first()), qPrintable(failure));
        QCOMPARE(counter(), 0);
    }

    // Outside the strict mode (the program) the write goes through, counted and warned of once.
    void theProgramCountsAndGoesOn() {
        setStrictTransactionForms(false);
        const int before = readThenWriteCount();
        for (int round = 0; round < 2; ++round) {
            Transaction tx(*conn_);
            const int n = conn_->scalar(QStringLiteral("SELECT n FROM t_counter WHERE id = 1")).toInt();
            if (round == 0)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Belső hiba")));
            // warned of once per statement text in the process: a text of each backend's own
            conn_->execute(QStringLiteral("UPDATE t_counter SET n = ? WHERE id = 1 /* %1 */")
                               .arg(test::currentBackend()),
                           {n + 1});
            tx.commit();
        }
        setStrictTransactionForms(true);
        QCOMPARE(readThenWriteCount(), before + 2);
        QCOMPARE(counter(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTransactionForms)
#include "tst_transactionforms.moc"
