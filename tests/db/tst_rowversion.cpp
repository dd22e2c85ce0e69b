// A record stored back only over the version its editor read, on both backends: an older
// database gets the version column with its rows at a starting version; two workstations that
// read one row and store it one after the other: the later store is refused, names the record and
// keeps nothing, the earlier one's values stay; a workstation storing twice stores over its own.
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "testdb.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::db;

namespace {
const QString kTable = QStringLiteral("proba_verzio");

VersionedRow row(int key) {
    return {kTable, {QStringLiteral("kod")}, {key}, QStringLiteral("„%1” próbasor").arg(key)};
}

QString amount(Connection& c, int key) {
    return c.scalar(QStringLiteral("SELECT osszeg FROM proba_verzio WHERE kod = ?"), {key}).toString();
}
}  // namespace

class TestRowVersion : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        Schema::addTable({kTable,
                          {QStringLiteral("kod INTEGER NOT NULL"), QStringLiteral("osszeg INTEGER"),
                           QStringLiteral("megjegyzes VARCHAR(20)")}});
        versionTable(kTable);
    }
    void cleanupTestCase() { Schema::forgetTable(kTable); }

    void olderDatabaseGetsTheColumn() {
        test::freshDataFolder();
        auto c = test::openFresh(false);
        c->execute(
            QStringLiteral("CREATE TABLE proba_verzio (kod INTEGER NOT NULL, osszeg INTEGER, "
                           "megjegyzes VARCHAR(20))"));
        c->execute(QStringLiteral("INSERT INTO proba_verzio (kod, osszeg) VALUES (1, 120000)"));
        Schema::ensure(*c);
        Schema::ensure(*c);  // a second update finds the column there
        QCOMPARE(readRowVersion(*c, row(1)), 0);
        QCOMPARE(readRowVersion(*c, row(2)), -1);
        // a row written without naming the column starts at the same version
        c->execute(QStringLiteral("INSERT INTO proba_verzio (kod, osszeg) VALUES (2, 5)"));
        QCOMPARE(readRowVersion(*c, row(2)), 0);
        QVERIFY(isVersionedTable(QStringLiteral("PROBA_VERZIO")));
    }

    // Both workstations read version 0; the first stores the premium, the second a note over the
    // version it read: refused, the first one's premium kept, nothing of the second stored, even
    // the statements its transaction ran before the refusal.
    void laterStoreIsRefused_data() {
        QTest::addColumn<bool>("oneStatement");
        QTest::newRow("guarded update") << true;
        QTest::newRow("claim, then the store's own statements") << false;
    }
    void laterStoreIsRefused() {
        QFETCH(bool, oneStatement);
        test::freshDataFolder();
        auto setup = test::openFresh(false);
        Schema::ensure(*setup);
        setup->execute(
            QStringLiteral("INSERT INTO proba_verzio (kod, osszeg, megjegyzes) VALUES (1, 120000, "
                           "'régi')"));
        Connection first, second;
        first.open(test::lastConnectionText());
        second.open(test::lastConnectionText());
        const qint64 readFirst = readRowVersion(first, row(1));
        const qint64 readSecond = readRowVersion(second, row(1));

        auto store = [&](Connection& c, const QString& column, const QVariant& value, qint64 read) {
            Transaction tx(c);
            qint64 now = 0;
            if (oneStatement) {
                now = updateOverVersion(c, row(1), column + QStringLiteral(" = ?"), {value}, read);
            } else {
                now = claimRowVersion(c, row(1), read);
                c.execute(QStringLiteral("UPDATE proba_verzio SET %1 = ? WHERE kod = 1").arg(column),
                          {value});
            }
            tx.commit();
            return now;
        };
        const qint64 afterFirst = store(first, QStringLiteral("osszeg"), 140000, readFirst);
        QCOMPARE(afterFirst, readFirst + 1);
        try {
            store(second, QStringLiteral("megjegyzes"), QStringLiteral("új"), readSecond);
            QFAIL("the later store went through");
        } catch (const RowChanged& e) {
            QCOMPARE(e.record(), QStringLiteral("„1” próbasor"));
            QCOMPARE(e.description(),
                     QStringLiteral("A(z) „1” próbasor adatait közben egy másik munkaállomás "
                                    "módosította; a mentés nem történt meg."));
        }
        QCOMPARE(amount(*setup, 1), QStringLiteral("140000"));
        QCOMPARE(
            setup->scalar(QStringLiteral("SELECT megjegyzes FROM proba_verzio WHERE kod = 1")).toString(),
            QStringLiteral("régi"));
        QCOMPARE(readRowVersion(*setup, row(1)), afterFirst);

        // the first workstation goes on storing over the version its own store gave it
        const qint64 again = store(first, QStringLiteral("osszeg"), 150000, afterFirst);
        QCOMPARE(again, afterFirst + 1);
        // a row removed meanwhile refuses the store alike
        setup->execute(QStringLiteral("DELETE FROM proba_verzio WHERE kod = 1"));
        QVERIFY_THROWS_EXCEPTION(RowChanged, store(first, QStringLiteral("osszeg"), 1, again));
    }
};

QTEST_GUILESS_MAIN(TestRowVersion)
#include "tst_rowversion.moc"
