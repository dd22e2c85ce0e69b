// A record stored back only over the version its editor read, on both backends: an older
// database gets the version column with its rows at a starting version; two workstations that
// read one row and store it one after the other: the later store is refused, names the record and
// keeps nothing, the earlier one's values stay; a workstation storing twice stores over its own.
// An editor that keeps the values it loaded of the columns it stores is refused only when one of
// those changed since: a job that changed another column of the row (and moved its version) lets
// the store through, also while that job's transaction is still open when the store begins.
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "testdb.h"
#include "together.h"

#include <QTest>
#include <type_traits>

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

// A record of two fields and a store that takes its versioned form by value.
struct Proba {
    QString nev;
    QString megjegyzes;
};
qint64 storedVersion(Versioned<Proba> v) {
    return v.version;
}

// A Versioned is made of a record with its version, or copied and moved whole, from any form of
// another (a non-const one too, as a loaded one is passed on to its store); never of the record
// alone, nor of a brace list of the record's fields.
using V = Versioned<Proba>;
static_assert(std::is_constructible_v<V, Proba, qint64>);
static_assert(std::is_constructible_v<V, V&>);
static_assert(std::is_constructible_v<V, const V&>);
static_assert(std::is_constructible_v<V, V&&>);
static_assert(std::is_constructible_v<V, const V&&>);
static_assert(std::is_copy_assignable_v<V> && std::is_move_assignable_v<V>);
static_assert(std::is_default_constructible_v<V>);
static_assert(!std::is_constructible_v<V, Proba>);
static_assert(!std::is_constructible_v<V, Proba&>);
static_assert(!std::is_constructible_v<V, QString, QString, qint64>);
static_assert(!std::is_constructible_v<V, QString>);
static_assert(!std::is_constructible_v<V, V&, qint64, qint64>);
}  // namespace

class TestRowVersion : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        Schema::addTable({kTable,
                          {QStringLiteral("kod INTEGER NOT NULL"), QStringLiteral("osszeg INTEGER"),
                           QStringLiteral("megjegyzes VARCHAR(20)"), QStringLiteral("jel INTEGER")}});
        versionTable(kTable);
    }
    void cleanupTestCase() { Schema::forgetTable(kTable); }

    // What the checks above say at compile time, run: a loaded record passed on by value keeps its
    // version, whichever form it is passed from.
    void versionedIsCopiedWhole() {
        V loaded{{QStringLiteral("Régi"), QStringLiteral("Megjegyzés")}, 7};
        V copy = loaded;
        QCOMPARE(copy.version, 7);
        QCOMPARE(copy.record.nev, QStringLiteral("Régi"));
        QCOMPARE(storedVersion(loaded), 7);
        const V fixed = loaded;
        QCOMPARE(storedVersion(fixed), 7);
        QCOMPARE(storedVersion(std::move(loaded)), 7);
        QCOMPARE(V().version, -1);
    }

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

    // The editor stores the note, and loaded the note and the amount (its base). Between its load
    // and its store another statement changed one column (or removed the row).
    void baseDecidesOverAMovedVersion_data() {
        QTest::addColumn<bool>("oneStatement");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("stored");
        const struct {
            const char* name;
            const char* meanwhile;
            bool stored;
        } cases[] = {
            {"a job's column", "UPDATE proba_verzio SET jel = 7, %1", true},
            {"the editor's column written back unchanged", "UPDATE proba_verzio SET osszeg = 120000, %1",
             true},
            {"the editor's other column", "UPDATE proba_verzio SET osszeg = 130000, %1", false},
            {"the editor's own column, to null", "UPDATE proba_verzio SET megjegyzes = NULL, %1", false},
            {"the row removed", "DELETE FROM proba_verzio", false},
        };
        for (const bool one : {false, true})
            for (const auto& c : cases)
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(one ? "guarded update" : "claim", c.name)))
                    << one << QString::fromUtf8(c.meanwhile) << c.stored;
    }
    void baseDecidesOverAMovedVersion() {
        QFETCH(bool, oneStatement);
        QFETCH(QString, meanwhile);
        QFETCH(bool, stored);
        auto setup = seeded();
        Connection editor;
        editor.open(test::lastConnectionText());
        const ResultSet loaded = editor.query(QStringLiteral("SELECT * FROM proba_verzio WHERE kod = 1"));
        const qint64 read = loaded.at(0, rowVersionColumn()).toLongLong();
        const LoadedValues base = loadedValuesOf(
            loaded, 0, {QStringLiteral("osszeg"), QStringLiteral("megjegyzes"), QStringLiteral("nincs")});
        QCOMPARE(base.columns, (QStringList{QStringLiteral("osszeg"), QStringLiteral("megjegyzes")}));
        QCOMPARE(readLoadedValues(editor, row(1), base.columns).values.size(), 2);

        if (meanwhile.contains(QLatin1String("%1"))) meanwhile = meanwhile.arg(rowVersionBump());
        setup->execute(meanwhile + QStringLiteral(" WHERE kod = 1"));
        const QStringList changed = changedSinceLoaded(editor, row(1), base);
        QCOMPARE(changed.isEmpty(), stored);
        try {
            Transaction tx(editor);
            qint64 now = 0;
            if (oneStatement) {
                now = updateOverVersion(editor, row(1), QStringLiteral("megjegyzes = ?"),
                                        {QStringLiteral("új")}, read, base);
            } else {
                now = claimRowVersion(editor, row(1), read, base);
                editor.execute(QStringLiteral("UPDATE proba_verzio SET megjegyzes = 'új' WHERE kod = 1"));
            }
            tx.commit();
            QVERIFY2(stored, "the store went through over a change of its own columns");
            QCOMPARE(now, read + 2);
            QCOMPARE(readRowVersion(*setup, row(1)), now);
            QCOMPARE(note(*setup), QStringLiteral("új"));
        } catch (const RowChanged& e) {
            QVERIFY2(!stored, "refused over a change of no column it stores");
            QCOMPARE(e.record(), QStringLiteral("„1” próbasor"));
            QVERIFY(!editor.inTransaction());
        }
        if (!stored && !meanwhile.startsWith(QLatin1String("DELETE"))) {
            QCOMPARE(readRowVersion(*setup, row(1)), read + 1);  // the refused claim left nothing
            QVERIFY(note(*setup) != QStringLiteral("új"));
        }
        // the job's column stays as the job left it
        if (meanwhile.contains(QLatin1String("jel")))
            QCOMPARE(setup->scalar(QStringLiteral("SELECT jel FROM proba_verzio WHERE kod = 1")).toInt(), 7);
    }

    // The job has changed the row and not ended yet when the editor stores: the store waits for it
    // and then compares what the job left, never what stood before.
    void baseIsComparedAfterAJobStillRunning_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("stored");
        QTest::newRow("a job's column") << "jel" << true;
        QTest::newRow("the editor's column") << "osszeg" << false;
    }
    void baseIsComparedAfterAJobStillRunning() {
        QFETCH(QString, column);
        QFETCH(bool, stored);
        auto setup = seeded();
        const ResultSet loaded = setup->query(QStringLiteral("SELECT * FROM proba_verzio WHERE kod = 1"));
        const qint64 read = loaded.at(0, rowVersionColumn()).toLongLong();
        const LoadedValues base =
            loadedValuesOf(loaded, 0, {QStringLiteral("osszeg"), QStringLiteral("megjegyzes")});
        Connection job;
        job.open(test::lastConnectionText());
        Transaction held(job);
        job.execute(
            QStringLiteral("UPDATE proba_verzio SET %1 = 9, %2 WHERE kod = 1").arg(column, rowVersionBump()));
        const QString failure = test::runWhileHeld(
            test::lastConnectionText(),
            [&](Connection& editor) {
                Transaction tx(editor);
                claimRowVersion(editor, row(1), read, base);
                editor.execute(QStringLiteral("UPDATE proba_verzio SET megjegyzes = 'új' WHERE kod = 1"));
                tx.commit();
            },
            [&] { held.commit(); });
        QCOMPARE(failure.isEmpty(), stored);
        if (!stored) QCOMPARE(failure, rowChangedText(QStringLiteral("„1” próbasor")));
        QCOMPARE(note(*setup), stored ? QStringLiteral("új") : QStringLiteral("régi"));
        QCOMPARE(
            setup->scalar(QStringLiteral("SELECT %1 FROM proba_verzio WHERE kod = 1").arg(column)).toInt(),
            9);
    }

  private:
    static std::unique_ptr<Connection> seeded() {
        test::freshDataFolder();
        auto setup = test::openFresh(false);
        Schema::ensure(*setup);
        setup->execute(QStringLiteral(
            "INSERT INTO proba_verzio (kod, osszeg, megjegyzes, jel) VALUES (1, 120000, 'régi', 0)"));
        return setup;
    }
    static QString note(Connection& c) {
        return c.scalar(QStringLiteral("SELECT megjegyzes FROM proba_verzio WHERE kod = 1")).toString();
    }
};

QTEST_GUILESS_MAIN(TestRowVersion)
#include "tst_rowversion.moc"
