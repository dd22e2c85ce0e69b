// A PostgreSQL server that restarts under an open connection: the connection reopens from its
// connection text at the next statement outside a transaction, and the user is told once. The
// test starts its own server on another loopback port in a folder of its own and stops it again;
// the shared test server is never touched.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/reconnect.h"
#include "testserver.h"

#include <QTest>

using namespace kelvora::db;

class TestLostServer : public QObject {
    Q_OBJECT

    kelvora::test::RestartableServer server_;
    bool stop() { return server_.stop(); }
    bool start() { return server_.start(); }
    QString text() const { return server_.text(); }

  private slots:
    void initTestCase() {
        if (!kelvora::test::RestartableServer::available()) QSKIP("no PostgreSQL server binaries here");
        QVERIFY(server_.setUp());
    }
    void cleanupTestCase() { setReconnectNotice(nullptr); }

    void reopensAfterARestart() {
        QStringList told;
        setReconnectNotice([&](const QString& t) { told << t; });
        Connection c;
        c.open(text());
        QCOMPARE(c.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t_lost (x INTEGER)"));

        // a read after the restart is run again on the reopened connection
        QVERIFY(stop());
        QVERIFY(start());
        QCOMPARE(c.scalar(QStringLiteral("SELECT 2")).toInt(), 2);
        QCOMPARE(told, QStringList{reconnectedText()});
        QCOMPARE(c.scalar(QStringLiteral("SELECT 3")).toInt(), 3);
        QCOMPARE(told.size(), 1);

        // a write outside a transaction is not sent twice: it asks to be repeated, then works
        QVERIFY(stop());
        QVERIFY(start());
        try {
            c.execute(QStringLiteral("INSERT INTO t_lost (x) VALUES (1)"));
            QFAIL("the write went through without telling");
        } catch (const DbError& e) {
            QVERIFY(e.description().contains(QStringLiteral("meg kell ismételni")));
        }
        QCOMPARE(told.size(), 2);
        c.execute(QStringLiteral("INSERT INTO t_lost (x) VALUES (1)"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t_lost")).toInt(), 1);

        // an action's transaction begins on the reopened connection
        QVERIFY(stop());
        QVERIFY(start());
        c.begin();
        c.execute(QStringLiteral("INSERT INTO t_lost (x) VALUES (2)"));
        c.commit();
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t_lost")).toInt(), 2);
        QCOMPARE(told.size(), 3);

        // within a transaction nothing is reopened: the failure reaches the action
        c.begin();
        QVERIFY(stop());
        QVERIFY(start());
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(QStringLiteral("INSERT INTO t_lost (x) VALUES (3)")));
        c.rollback();
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t_lost")).toInt(), 2);
        QCOMPARE(told.size(), 4);
    }

    // Whatever the session's end meets, the user learns whether the action was done: a statement or
    // a commit of a transaction whose session the server ended says the work was not done and is
    // to be repeated, and nothing of it stays; a begin that reopened says the work goes on.
    void theMessageSaysWhetherItWasDone() {
        QStringList told;
        setReconnectNotice([&](const QString& t) { told << t; });
        Connection c;
        c.open(text());
        Connection other;
        other.open(text());
        c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t_done (x INTEGER)"));
        auto endSession = [&] {
            const QVariant pid = c.scalar(QStringLiteral("SELECT pg_backend_pid()"));
            other.execute(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        };
        auto notDone = [](const QString& description) {
            return description.contains(QStringLiteral("nem történt meg")) &&
                   description.contains(QStringLiteral("meg kell ismételni"));
        };
        const QString insert = QStringLiteral("INSERT INTO t_done (x) VALUES (1)");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM t_done");
        for (const bool atCommit : {false, true}) {
            c.begin();
            if (atCommit) c.execute(insert);
            endSession();
            try {
                if (atCommit)
                    c.commit();
                else
                    c.execute(insert);
                QFAIL("the lost work went through without telling");
            } catch (const DbError& e) {
                QVERIFY2(notDone(e.description()), qPrintable(e.description()));
            }
            c.rollback();
            QCOMPARE(c.scalar(count).toInt(), 0);
        }
        // a write outside a transaction that met the ended session
        endSession();
        try {
            c.execute(insert);
            QFAIL("the write went through without telling");
        } catch (const DbError& e) {
            QVERIFY2(notDone(e.description()), qPrintable(e.description()));
        }
        // an action begun while the server is down
        QVERIFY(stop());
        try {
            c.begin();
            QFAIL("the action began without a server");
        } catch (const DbError& e) {
            QVERIFY2(notDone(e.description()), qPrintable(e.description()));
        }
        QVERIFY(!c.inTransaction());
        QVERIFY(start());
        QCOMPARE(c.scalar(count).toInt(), 0);  // a read reopens
        QCOMPARE(other.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        // a transaction that begins on the reopened connection goes on, and is told so
        told.clear();
        endSession();
        c.begin();
        c.execute(insert);
        c.commit();
        QCOMPARE(told, QStringList{reconnectedText()});
        QVERIFY(reconnectedText().contains(QStringLiteral("végzi el")));
        QCOMPARE(c.scalar(count).toInt(), 1);
        setReconnectNotice(nullptr);
    }

    // The statements a transaction keeps prepared belong to the server session: after a restart
    // the next transaction prepares them again, and a transaction the restart broke gives its kept
    // statements up with its rollback.
    void keptStatementsGoWithTheSession() {
        int told = 0;
        setReconnectNotice([&](const QString&) { ++told; });
        Connection c;
        c.open(text());
        c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t_kept (x INTEGER)"));
        const QString insert = QStringLiteral("INSERT INTO t_kept (x) VALUES (?)");
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM t_kept");
        c.begin();
        c.execute(insert, {1});
        c.commit();

        QVERIFY(stop());
        QVERIFY(start());
        QCOMPARE(c.scalar(rows).toInt(), 1);
        QCOMPARE(told, 1);
        c.begin();
        c.execute(insert, {2});
        c.execute(insert, {3});
        c.commit();
        QCOMPARE(c.scalar(rows).toInt(), 3);

        c.begin();
        c.execute(insert, {4});
        QCOMPARE(c.keptStatements(), 1);
        QVERIFY(stop());
        QVERIFY(start());
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(insert, {5}));
        c.rollback();
        QCOMPARE(c.keptStatements(), 0);
        QCOMPARE(c.scalar(rows).toInt(), 3);
        c.begin();
        c.execute(insert, {6});
        c.commit();
        QCOMPARE(c.scalar(rows).toInt(), 4);
        QCOMPARE(told, 2);
        setReconnectNotice(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestLostServer)
#include "tst_lostserver.moc"
