// The program's one clock: stopped by a test, it gives its moment to the workstation's code on
// every thread and to the rows the database stamps on both backends, also on a connection that
// was open before, after a rolled-back transaction, and on one opened later.
#include "db/clock.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "db/transaction.h"
#include "testdb.h"

#include <QTest>
#include <QThread>

using namespace kelvora;
using namespace kelvora::db;

namespace {
const QDateTime kMorning(QDate(2014, 8, 5), QTime(10, 0));
const QDateTime kLater(QDate(2015, 1, 2), QTime(3, 4, 5));

// A row stamped by the server's clock, read back.
QDateTime stamp(Connection& c) {
    c.execute(QStringLiteral("INSERT INTO D_log (Idopont, Felhasznalo, Esemeny) VALUES (%1, 'x', 'y')")
                  .arg(c.dialect().now()));
    return c.scalar(QStringLiteral("SELECT Idopont FROM D_log ORDER BY id DESC LIMIT 1")).toDateTime();
}

QDate dayOf(const QVariant& v) {
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
}  // namespace

class TestClock : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        registerCoreSchema();
    }
    void cleanup() { clock::reset(); }

    void fixedOnEveryThread() {
        clock::Fixed fixed(kMorning);
        QCOMPARE(clock::today(), QDate(2014, 8, 5));
        QCOMPARE(clock::now(), kMorning);
        QDateTime seen;
        std::unique_ptr<QThread> t(QThread::create([&] { seen = clock::now(); }));
        t->start();
        t->wait();
        QCOMPARE(seen, kMorning);
        clock::setFixed(kLater);
        QCOMPARE(clock::today(), QDate(2015, 1, 2));
    }

    void runsAgainAfterReset() {
        {
            clock::Fixed fixed(kMorning);
            QVERIFY(clock::isFixed());
        }
        QVERIFY(!clock::isFixed());
        QVERIFY(qAbs(clock::now().secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(clock::fixedState().moment.isEmpty());
    }

    void databaseStampsCarryTheFixedMoment() {
        auto c = test::openFresh();
        // a connection that already spoke to its server before the clock was stopped
        QVERIFY(qAbs(stamp(*c).secsTo(QDateTime::currentDateTime())) < 120);
        clock::setFixed(kMorning);
        QCOMPARE(stamp(*c), kMorning);
        QCOMPARE(dayOf(c->scalar(QStringLiteral("SELECT ") + c->dialect().today())), QDate(2014, 8, 5));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM D_log WHERE Idopont >= %1 AND Idopont <= %2")
                               .arg(c->dialect().nowLessDays(7), c->dialect().now()))
                     .toInt(),
                 1);
        clock::setFixed(kLater);
        QCOMPARE(stamp(*c), kLater);
        // a connection opened while the clock stands
        Connection other;
        other.open(test::lastConnectionText());
        QCOMPARE(stamp(other), kLater);
        clock::reset();
        QVERIFY(qAbs(stamp(*c).secsTo(QDateTime::currentDateTime())) < 120);
        QVERIFY(qAbs(stamp(other).secsTo(QDateTime::currentDateTime())) < 120);
    }

    void stoppedInsideARolledBackTransaction() {
        auto c = test::openFresh();
        {
            Transaction t(*c);
            clock::setFixed(kMorning);
            QCOMPARE(stamp(*c), kMorning);
        }  // rolled back: the server's session forgets what it was told inside
        QCOMPARE(stamp(*c), kMorning);
        {
            Transaction t(*c);
            clock::setFixed(kLater);
            c->execute(QStringLiteral("SAVEPOINT before_stamp"));
            QCOMPARE(stamp(*c), kLater);
            c->execute(QStringLiteral("ROLLBACK TO SAVEPOINT before_stamp"));
            QCOMPARE(stamp(*c), kLater);
            t.commit();
        }
        QCOMPARE(stamp(*c), kLater);
    }
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
