// A transaction that reads a row and writes it back changed, on two workstations at once, on both
// backends: every change is kept (the server's conflicts are run again, a run that keeps losing at
// last alone), a failure that is no conflict is not repeated, and a body inside an open transaction
// joins it. Every way of writing waits while another workstation holds the database.
#include "db/claim.h"
#include "db/repeatable.h"
#include "db/transaction.h"
#include "testdb.h"
#include "together.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::db;

class TestRepeatable : public QObject {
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

    void twoWorkstationsKeepEveryChange() {
        const QString text = test::lastConnectionText();
        auto workstation = [&] {
            Connection c;
            c.open(text);
            for (int round = 0; round < 20; ++round)
                repeatable(c, [&] {
                    const int n = c.scalar(QStringLiteral("SELECT n FROM t_counter WHERE id = 1")).toInt();
                    c.execute(QStringLiteral("UPDATE t_counter SET n = ? WHERE id = 1"), {n + 1});
                });
        };
        const QStringList failures = test::runTogether({workstation, workstation});
        QCOMPARE(failures, (QStringList{QString(), QString()}));
        QCOMPARE(counter(), 40);
    }

    void onlyAConflictRunsAgain() {
        int runs = 0;
        QVERIFY_THROWS_EXCEPTION(
            DbError, repeatable(*conn_, [&] {
                ++runs;
                conn_->execute(QStringLiteral("UPDATE t_counter SET n = 5 WHERE id = 1"));
                throw DbError(QStringLiteral("nem ütközés"), QStringLiteral("23505"));
            }));
        QCOMPARE(runs, 1);
        QCOMPARE(counter(), 0);

        runs = 0;
        const int result = repeatable(*conn_, [&] {
            conn_->execute(QStringLiteral("UPDATE t_counter SET n = n + 1 WHERE id = 1"));
            if (++runs < 3) throw DbError(QStringLiteral("ütközés"), QStringLiteral("40001"));
            return runs;
        });
        QCOMPARE(result, 3);
        QCOMPARE(counter(), 1);  // the aborted runs left nothing

        runs = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, repeatable(*conn_, [&] {
                                     ++runs;
                                     throw DbError(QStringLiteral("holtpont"), QStringLiteral("40P01"));
                                 }));
        QCOMPARE(runs, kRepeatableAttempts);
        QVERIFY(!conn_->inTransaction());
    }

    // A run from kRepeatableAloneFrom on runs alone among the repeatable transactions: it waits for
    // the runs under way, and a run that comes meanwhile waits for it; the waiting one's snapshot
    // is taken after the other's commit, so it reads what that one stored and its write goes through
    // (a serializable run that had begun beside it would be refused at its write).
    void anAloneRunAndTheOthersWaitForEachOther_data() {
        QTest::addColumn<bool>("heldAlone");
        QTest::newRow("an alone run waits for a run under way") << false;
        QTest::newRow("a run waits for an alone one") << true;
    }
    void anAloneRunAndTheOthersWaitForEachOther() {
        QFETCH(bool, heldAlone);
        if (test::currentBackend() != QLatin1String("postgresql"))
            QSKIP("the embedded database's begin serialises every writer already");
        auto held = std::make_unique<RepeatableTurn>(*conn_, heldAlone);
        conn_->beginSerializable();
        conn_->execute(QStringLiteral("UPDATE t_counter SET n = n + 1 WHERE id = 1"));
        const QString failure = test::runWhileHeld(
            test::lastConnectionText(),
            [&](Connection& c) {
                const RepeatableTurn turn(c, !heldAlone);
                c.beginSerializable();
                const int n = c.scalar(QStringLiteral("SELECT n FROM t_counter WHERE id = 1")).toInt();
                c.execute(QStringLiteral("UPDATE t_counter SET n = ? WHERE id = 1"), {n + 10});
                c.commit();
            },
            [&] {
                conn_->commit();
                held.reset();
            });
        QCOMPARE(failure, QString());
        QCOMPARE(counter(), 11);
    }

    void insideAnOpenTransactionItJoinsIt() {
        {
            Transaction tx(*conn_);
            repeatable(*conn_,
                       [&] { conn_->execute(QStringLiteral("UPDATE t_counter SET n = 9 WHERE id = 1")); });
            QVERIFY(conn_->inTransaction());
            tx.rollback();
        }
        QCOMPARE(counter(), 0);
    }

    // Every way of writing (a transaction of each kind, a single statement) waits for another
    // workstation's open transaction for as long as it is held, and then goes through on what the
    // other one left.
    void everyWriterWaitsOutAnotherWorkstation_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"transaction", "repeatable", "job", "statement"})
            QTest::newRow(kind) << QString(kind);
    }
    void everyWriterWaitsOutAnotherWorkstation() {
        QFETCH(QString, kind);
        const QString add = QStringLiteral("UPDATE t_counter SET n = n + 10 WHERE id = 1");
        Transaction held(*conn_);
        conn_->execute(QStringLiteral("UPDATE t_counter SET n = n + 1 WHERE id = 1"));
        const QString failure = test::runWhileHeld(
            test::lastConnectionText(),
            [&](Connection& c) {
                if (kind == QLatin1String("repeatable")) return repeatable(c, [&] { c.execute(add); });
                if (kind == QLatin1String("statement")) return void(c.execute(add));
                std::unique_ptr<Transaction> plain;
                std::unique_ptr<JobTransaction> job;
                if (kind == QLatin1String("job"))
                    job = std::make_unique<JobTransaction>(c, QStringLiteral("proba"));
                else
                    plain = std::make_unique<Transaction>(c);
                c.execute(add);
                plain ? plain->commit() : job->commit();
            },
            [&] { held.commit(); });
        QCOMPARE(failure, QString());
        QCOMPARE(counter(), 11);
    }
};

QTEST_GUILESS_MAIN(TestRepeatable)
#include "tst_repeatable.moc"
