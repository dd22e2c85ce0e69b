// The rows that are updated or inserted by their key, on both backends: two workstations storing
// the same settings at once leave one row of each, and an older database that holds duplicates is
// upgraded keeping the latest row of a setting and giving a repeated code-table key a new number.
#include "common/invoicing/invoicingschema.h"
#include "common/rules/installationsettings.h"
#include "common/rules/session.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "testdb.h"
#include "together.h"

#include <QTest>

using namespace kelvora;

class TestSettingRows : public QObject {
    Q_OBJECT
    std::unique_ptr<db::Connection> db_;

    int count(const QString& sql, const QVariantList& values = {}) {
        return db_->scalar(sql, values).toInt();
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        invoicing::registerInvoicingSchema();
        db::registerCoreSchema();
    }
    void init() { resetMunkamenet(); }
    void cleanup() { db_.reset(); }

    void twoWorkstationsStoreOneRowPerSetting() {
        db_ = test::openFresh();
        const QString text = test::lastConnectionText();
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                for (int id = 1000; id < 1020; ++id)
                    InstallationSettings::store(c, id, QString::number(n), QStringLiteral("munkaállomás"));
            };
        };
        const QStringList failures = test::runTogether({workstation(1), workstation(2)});
        QCOMPARE(failures, (QStringList{QString(), QString()}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM D_Set WHERE ID >= 1000 AND ID < 1020")), 20);
        // a stored setting is changed in place
        InstallationSettings::store(*db_, 1000, QStringLiteral("3"), QStringLiteral("új"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Ertek FROM D_Set WHERE ID = 1000")).toString(),
                 QStringLiteral("3"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM D_Set WHERE ID = 1000")), 1);
    }

    // The tables as an older program left them: no unique keys, one setting and one code twice.
    void anOlderDatabaseKeepsTheLatestRow() {
        db_ = test::openFresh(false);
        db_->execute(QStringLiteral("CREATE TABLE D_Set (ID INTEGER NOT NULL, Ertek VARCHAR(255))"));
        db_->execute(QStringLiteral("CREATE INDEX ix_d_set_id ON D_Set (ID)"));
        db_->execute(
            QStringLiteral("CREATE TABLE \"Beállítások\" (\"Kód\" INTEGER NOT NULL, FelhID INTEGER NOT "
                           "NULL, \"Érték\" INTEGER)"));
        db_->execute(
            QStringLiteral("CREATE TABLE szotar (ID INTEGER, AZON INTEGER, TKOD VARCHAR(20), NEV "
                           "VARCHAR(255))"));
        for (const char* v : {"régi", "új"})
            db_->execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (7, ?)"),
                         {QString::fromUtf8(v)});
        db_->execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (8, 'egy')"));
        for (int v : {1, 2, 3})
            db_->execute(
                QStringLiteral("INSERT INTO \"Beállítások\" (\"Kód\", FelhID, \"Érték\") VALUES (1, 5, ?)"),
                {v});
        db_->execute(
            QStringLiteral("INSERT INTO szotar (ID, AZON, TKOD, NEV) VALUES (1, 40, '6', 'Első'), (2, "
                           "40, '3', 'Második'), (3, 41, '6', 'Harmadik')"));
        db::Schema::ensure(*db_);
        db::Schema::ensure(*db_);  // a second start finds nothing to mend
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM D_Set")), 2);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Ertek FROM D_Set WHERE ID = 7")).toString(),
                 QStringLiteral("új"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM \"Beállítások\"")), 1);
        QCOMPARE(count(QStringLiteral("SELECT \"Érték\" FROM \"Beállítások\"")), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT AZON) FROM szotar")), 3);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT NEV FROM szotar WHERE AZON = 40")).toString(),
                 QStringLiteral("Első"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM szotar WHERE AZON = 41")), 1);
        // the keys now hold: a second row of a setting or a code is refused
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 db_->execute(QStringLiteral("INSERT INTO D_Set (ID) VALUES (7)")));
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, db_->execute(QStringLiteral("INSERT INTO szotar (ID, AZON) VALUES (9, 41)")));
        InstallationSettings::store(*db_, 7, QStringLiteral("harmadik"), {});
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Ertek FROM D_Set WHERE ID = 7")).toString(),
                 QStringLiteral("harmadik"));
    }

    // The settings one user action reads together give what reading each row on its own gives (a
    // switch on, a number with blanks, a null, a text, a missing row), in one statement however
    // often they are asked for; an ID not read with them is read when asked.
    void rowsReadTogetherGiveWhatEachRowGives() {
        db_ = test::openFresh();
        db_->execute(
            QStringLiteral("INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\", megj2) VALUES (2001, '1', "
                           "'be', 'x'), (2002, ' 0 ', NULL, NULL), (2003, NULL, 'üres', NULL), "
                           "(2004, 'szöveg', NULL, 'y'), (2006, '2,5', NULL, NULL)"));
        const QList<int> ids{2001, 2002, 2003, 2004, 2005};
        int statements = 0;
        db_->setStatementObserver([&](const QString&, const QVariantList&) { ++statements; });
        const InstallationSettings together = InstallationSettings::ofRows(*db_, ids);
        QCOMPARE(statements, 1);
        const InstallationSettings each(*db_);
        for (const int id : ids) {
            for (int pass = 0; pass < 2; ++pass) {
                QCOMPARE(together.row(id).has_value(), each.row(id).has_value());
                QCOMPARE(together.value(id), each.value(id));
                QCOMPARE(together.isOn(id), each.isOn(id));
                QCOMPARE(together.number(id), each.number(id));
                QCOMPARE(together.note(id), each.note(id));
                QCOMPARE(together.note2(id), each.note2(id));
                QCOMPARE(together.singleRow(id).has_value(), each.singleRow(id).has_value());
            }
        }
        statements = 0;
        for (const int id : ids) together.text(id);
        QCOMPARE(statements, 0);
        QCOMPARE(together.number(2006), std::optional<double>(2.5));
        QCOMPARE(statements, 1);
        db_->setStatementObserver({});
    }
};

QTEST_GUILESS_MAIN(TestSettingRows)
#include "tst_settingrows.moc"
