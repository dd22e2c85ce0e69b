// A PostgreSQL server that restarts under an open connection: the connection reopens from its
// connection text at the next statement outside a transaction, and the user is told once. The
// test starts its own server on another loopback port in a folder of its own and stops it again;
// the shared test server is never touched.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/reconnect.h"

#include <unistd.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora::db;

namespace {
QString pgBin() {
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? QString() : QStringLiteral("/usr/lib/postgresql/%1/bin").arg(versions.last());
}
}  // namespace

class TestLostServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString bin_;
    QString data_;
    int port_ = 0;
    bool started_ = false;

    // Runs a server tool (as the postgres user when the test runs as root), at most 60 seconds.
    bool tool(const QString& name, const QStringList& args) {
        QProcess p;
        QString program = bin_ + QLatin1Char('/') + name;
        QStringList all = args;
        if (geteuid() == 0) {
            all.prepend(program);
            all.prepend(QStringLiteral("--"));
            all.prepend(QStringLiteral("postgres"));
            all.prepend(QStringLiteral("-u"));
            program = QStringLiteral("runuser");
        }
        p.setWorkingDirectory(dir_.path());  // a folder the server's user may enter
        p.start(program, all);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("%s: %s", qPrintable(name), p.readAllStandardError().constData());
            return false;
        }
        return true;
    }
    bool start() {
        return started_ = tool(
                   QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data_, QStringLiteral("-l"), data_ + QStringLiteral("/server.log"),
                    QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-o"),
                    QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                        .arg(port_)
                        .arg(data_),
                    QStringLiteral("start")});
    }
    bool stop() {
        const bool ok =
            tool(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), data_, QStringLiteral("-m"), QStringLiteral("fast"),
                  QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("stop")});
        if (ok) started_ = false;
        return ok;
    }
    QString text() const {
        return QStringLiteral(
                   "Provider=QPSQL;Data Source=127.0.0.1,%1;User ID=kelvora;Password=;Initial "
                   "Catalog=postgres")
            .arg(port_);
    }

  private slots:
    void initTestCase() {
        bin_ = pgBin();
        if (bin_.isEmpty() || !QFile::exists(bin_ + QStringLiteral("/pg_ctl")))
            QSKIP("no PostgreSQL server binaries here");
        QVERIFY(dir_.isValid());
        data_ = dir_.filePath(QStringLiteral("pg"));
        QVERIFY(QDir().mkpath(data_));
        if (geteuid() == 0) {
            QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("-R"), QStringLiteral("postgres:postgres"), dir_.path()});
            QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther);
        }
        QVERIFY(tool(QStringLiteral("initdb"),
                     {QStringLiteral("-D"), data_, QStringLiteral("-U"), QStringLiteral("kelvora"),
                      QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                      QStringLiteral("--locale=C.UTF-8")}));
        // a port of this run's own, away from the shared server's 55432; another run on the machine
        // may hold it, so a few neighbours are tried
        bool started = false;
        for (int attempt = 0; attempt < 4 && !started; ++attempt) {
            port_ = 56000 + int((getpid() + attempt * 211) % 900);
            started = start();
        }
        QVERIFY(started);
    }
    void cleanupTestCase() {
        setReconnectNotice(nullptr);
        if (started_) stop();
    }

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
