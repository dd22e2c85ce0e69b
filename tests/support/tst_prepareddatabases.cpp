// A prepared starting state: written once, and each database handed out after it a copy of what was
// written, which no other holder of a copy sees changed.
#include "db/connection.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "testdb.h"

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
};

QTEST_GUILESS_MAIN(TestPreparedDatabases)
#include "tst_prepareddatabases.moc"
