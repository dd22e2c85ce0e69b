// A prepared starting state: written once, and each database handed out after it a copy of what was
// written, which no other holder of a copy sees changed.
#include "db/connection.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

class TestPreparedDatabases : public QObject {
    Q_OBJECT
    int prepared_ = 0;

    std::unique_ptr<db::Connection> open(const QString& name = QStringLiteral("két sor")) {
        return test::openPrepared(name, [this](db::Connection& c) {
            ++prepared_;
            c.execute(
                QStringLiteral("INSERT INTO proba_elokeszitett (KOD, NEV) VALUES (1, 'Ács'), (2, 'Éva')"));
        });
    }
    int rows(db::Connection& c) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM proba_elokeszitett")).toInt();
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        db::registerCoreSchema();
        db::Schema::addTable(
            {QStringLiteral("proba_elokeszitett"),
             {QStringLiteral("KOD INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("NEV VARCHAR(20)")}});
    }
    void init() { prepared_ = 0; }

    // A program of the run leaves its copy of the run's model, set back between its tests, to the next
    // program of the run under the same registrations, which sets it back in its turn instead of
    // copying the model again. First of the tests here, so that the other program, which runs this
    // test alone, has the same registrations.
    void copyPassedOnToTheNextProgram() {
        if (test::currentBackend() != QLatin1String("postgresql"))
            QSKIP("the embedded database is always a copy of the model file");
        const QString passing = qEnvironmentVariable("KELVORA_TEST_PASS_ON");
        const QString table =
            passing.isEmpty() ? QStringLiteral("proba_tovabbadott_%1").arg(QCoreApplication::applicationPid())
                              : passing;
        db::Schema::addTable({table, {QStringLiteral("KOD INTEGER")}});
        if (!passing.isEmpty()) {
            // the program that passes its copy on, with a row left behind
            test::openFresh().reset();
            test::openFresh()->execute(QStringLiteral("INSERT INTO %1 (KOD) VALUES (7)").arg(table));
            return;
        }
        if (qEnvironmentVariableIsEmpty("KELVORA_TEST_RUN")) QSKIP("a program run alone drops its databases");
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KELVORA_TEST_PASS_ON"), table);
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::MergedChannels);
        // a batch's first argument names the test, which sees its own name in place of the batch's
        const QString self = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
        QStringList args;
        if (QFileInfo(QCoreApplication::applicationFilePath()).fileName() != self) args << self;
        other.start(QCoreApplication::applicationFilePath(),
                    args << QStringLiteral("copyPassedOnToTheNextProgram"));
        QVERIFY(other.waitForStarted());
        const qint64 pid = other.processId();
        QVERIFY(other.waitForFinished(120000));
        QVERIFY2(other.exitCode() == 0, other.readAll().constData());
        auto server = test::openOutside();
        const QString passed =
            server
                ->scalar(
                    QStringLiteral("SELECT string_agg(oid::text, ',') FROM pg_database WHERE datname LIKE ?"),
                    {QStringLiteral("kelvora\\_model\\_%\\_q%1").arg(pid)})
                .toString();
        QVERIFY2(!passed.isEmpty() && !passed.contains(QLatin1Char(',')), qPrintable(passed));
        auto c = test::openFresh();
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT oid::text FROM pg_database WHERE datname = current_database()"))
                .toString(),
            passed);
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
        QCOMPARE(rows(*c), 0);
        c->execute(QStringLiteral("INSERT INTO %1 (KOD) VALUES (8)").arg(table));
        c.reset();
        QCOMPARE(test::openFresh()->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
    }

    void writtenOnceAndCopied() {
        auto first = open();
        QCOMPARE(prepared_, 1);
        QCOMPARE(rows(*first), 2);
        // the holder of a copy changes it; the next copy is the prepared state again
        first->execute(QStringLiteral("DELETE FROM proba_elokeszitett WHERE KOD = 1"));
        first->execute(QStringLiteral("INSERT INTO proba_elokeszitett (KOD, NEV) VALUES (3, 'Ödön')"));
        first.reset();
        auto second = open();
        QCOMPARE(prepared_, 1);
        QCOMPARE(
            second->scalar(QStringLiteral("SELECT NEV FROM proba_elokeszitett WHERE KOD = 1")).toString(),
            QStringLiteral("Ács"));
        QCOMPARE(rows(*second), 2);
        second.reset();
        // a fresh database holds none of it; another name is prepared of its own
        QCOMPARE(rows(*test::openFresh()), 0);
        auto other = open(QStringLiteral("más"));
        QCOMPARE(prepared_, 2);
        QCOMPARE(rows(*other), 2);
    }

    // A registration made after the state was prepared prepares it again under the new schema.
    void preparedAgainUnderNewRegistrations() {
        open().reset();
        const int before = prepared_;
        db::Schema::addTable({QStringLiteral("proba_kesobbi_%1").arg(test::currentBackend()),
                              {QStringLiteral("KOD INTEGER")}});
        auto c = open();
        QCOMPARE(prepared_, before + 1);
        QVERIFY(c->hasTable(QStringLiteral("proba_kesobbi_%1").arg(test::currentBackend())));
        QCOMPARE(rows(*c), 2);
    }

    // A fresh database with the schema is a copy of the run's model under the current registrations,
    // which the other programs of the run copy too: a row written into the model shows in the next
    // fresh database, so none is built again. The registrations here are this program's own, so the
    // model changed is no other program's.
    void freshDatabasesCopyTheSharedModel() {
        db::Schema::addTable({QStringLiteral("proba_modell_%1_%2")
                                  .arg(test::currentBackend())
                                  .arg(QCoreApplication::applicationPid()),
                              {QStringLiteral("KOD INTEGER")}});
        test::openFresh().reset();
        const QString model = test::modelConnectionText();
        QVERIFY(model != test::lastConnectionText());
        {
            db::Connection c;
            c.open(model);
            QCOMPARE(rows(c), 0);
            c.execute(QStringLiteral("INSERT INTO proba_elokeszitett (KOD, NEV) VALUES (9, 'Minta')"));
        }
        auto fresh = test::openFresh();
        QCOMPARE(rows(*fresh), 1);
        QCOMPARE(fresh->scalar(QStringLiteral("SELECT NEV FROM proba_elokeszitett")).toString(),
                 QStringLiteral("Minta"));
        // the name the model was made under while it was incomplete is gone
        if (test::currentBackend() == QLatin1String("sqlite")) {
            const QString file = db::Connection::resolve(model).database;
            QVERIFY(QFileInfo::exists(file));
            QVERIFY(
                !QFileInfo::exists(file + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid())));
        } else {
            const QString name = db::Connection::resolve(model).database;
            QCOMPARE(fresh
                         ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname LIKE ?"),
                                  {name + QLatin1Char('%')})
                         .toInt(),
                     1);
        }
    }

    // The run's setup and cleanup drop the models of their own run, on the server and in the files,
    // and no other run's.
    void cleanupDropsTheRunsModels() {
        const qint64 pid = QCoreApplication::applicationPid();
        const QString ours = QStringLiteral("zz%1").arg(pid);
        const QString others = QStringLiteral("zy%1").arg(pid);
        QTemporaryDir scratch;
        for (const QString& run : {ours, others}) {
            const QString folder = scratch.path() + QStringLiteral("/kelvora-models-") + run;
            QVERIFY(QDir().mkpath(folder));
            QFile f(folder + QStringLiteral("/model-0123456789abcdef.sqlite"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const bool postgres = test::currentBackend() == QLatin1String("postgresql");
        std::unique_ptr<db::Connection> server;
        const auto count = [&server](const QString& run) {
            return server
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname LIKE ?"),
                         {QStringLiteral("kelvora_model_%1_%").arg(run)})
                .toInt();
        };
        if (postgres) {
            server = test::openFresh(false);
            for (const QString& name : {QStringLiteral("kelvora_model_%1_0123456789abcdef").arg(ours),
                                        QStringLiteral("kelvora_model_%1_0123456789abcdef_m1").arg(ours),
                                        QStringLiteral("kelvora_model_%1_0123456789abcdef").arg(others)})
                server->execute(QStringLiteral("CREATE DATABASE %1").arg(name));
            QCOMPARE(count(ours), 2);
        }
        QProcess cleanup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KELVORA_TEST_RUN"), ours);
        env.insert(QStringLiteral("TMPDIR"), scratch.path());
        if (!postgres) env.remove(QStringLiteral("KELVORA_TEST_PG"));
        cleanup.setProcessEnvironment(env);
        cleanup.start(QStringLiteral(KELVORA_TEST_MODELS), {});
        QVERIFY(cleanup.waitForFinished(120000));
        QCOMPARE(cleanup.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(scratch.path() + QStringLiteral("/kelvora-models-") + ours));
        QVERIFY(QFileInfo::exists(scratch.path() + QStringLiteral("/kelvora-models-") + others +
                                  QStringLiteral("/model-0123456789abcdef.sqlite")));
        if (postgres) {
            QCOMPARE(count(ours), 0);
            QCOMPARE(count(others), 1);
            server->execute(QStringLiteral("DROP DATABASE kelvora_model_%1_0123456789abcdef").arg(others));
        }
    }
};

QTEST_GUILESS_MAIN(TestPreparedDatabases)
#include "tst_prepareddatabases.moc"
