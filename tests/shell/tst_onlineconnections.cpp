// The online-sales connections of D_Set rows 14 and 140, on both backends.
#include "common/rules/installationsettings.h"
#include "db/connectiontext.h"
#include "logintestkit.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

// Each test writes D_Set rows through db_, runs the connecting phase of a login and reads the
// outcome from munkamenet(): the kind in TarifaSzorzo, the text in MasodlagosKapcsolatiSzoveg, and
// which connections are open. Values such as 5 or "előző" are put there first, so that an
// untouched field can be told from a written one.
class TestOnlineConnections : public QObject {
    Q_OBJECT
    // No "-" in the folder's name: the office-server retry takes "-x" out of the connection text.
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/onlineconnections_XXXXXX")};
    // A second connection to the session's database: the login reads the rows through another
    // connection than the one that wrote them.
    std::unique_ptr<db::Connection> db_;
    QString online1, online2, missing;

    static QString sqliteText(const QString& path) { return "Provider=QSQLITE;Initial Catalog=" + path; }
    void setRow(int id, const QString& ertek, const QString& megj, const QString& megj2 = {}) {
        db_->execute("INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\", megj2) VALUES (?, ?, ?, ?)",
                     {id, ertek, megj, megj2});
    }
    // Runs the connecting phase alone, without belep, so init must already have put a main
    // connection into the session. The session is not reset between calls: a second call in one
    // test meets what the first one left open.
    void connectPhase(const QString& user = "anna", const QString& pass = "x") {
        BejelentkezesiAdatok a;
        a.felhasznalo = user;
        a.jelszo = pass;
        InstallationSettings::forgetLogin();  // each phase is a login of its own
        Bejelentkezes::onlineKapcsolatok(a, false);
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (dir.path() + "/ws.conf").toUtf8());
        test::freshDataFolder();
        db::registerCoreSchema();
        online1 = dir.path() + "/online1.sqlite";
        online2 = dir.path() + "/online2.sqlite";
        // This path is only named. The other two files are created below by opening with true, so
        // that a later plain open finds them.
        missing = dir.path() + "/nincs.sqlite";
        for (const QString& p : {online1, online2}) {
            db::Connection c;
            c.open(sqliteText(p), true);
        }
    }
    // db_ first carries the fresh main connection into the session and then gets a connection of
    // its own from the same text. The move leaves it empty, hence the reset before the open.
    void init() {
        resetMunkamenet();
        db_ = test::openFresh();
        munkamenet().FoKapcsolat = std::move(db_);
        db_.reset(new db::Connection);
        db_->open(test::lastConnectionText());
    }

    // Without row 14 the kind drops from 5 to 0; two rows 14, even equal ones, count as none.
    void noOrTwoRows14() {
        test::ScriptedPrompter p;
        munkamenet().MasodlagosForras = "előző";
        munkamenet().TarifaSzorzo = 5;
        setRow(140, "1", sqliteText(online2), "forrás");
        connectPhase();
        QCOMPARE(munkamenet().TarifaSzorzo, 0);
        QCOMPARE(munkamenet().MasodlagosForras, QStringLiteral("előző"));  // row 140 not read
        // two rows of the setting, as a database from before the settings' unique key may hold
        db_->execute(QStringLiteral("DROP INDEX IF EXISTS ux_d_set_id"));
        setRow(14, "1", sqliteText(online1));
        setRow(14, "1", sqliteText(online1));
        connectPhase();
        QCOMPARE(munkamenet().TarifaSzorzo, 0);
        QVERIFY(!munkamenet().MasodikKapcsolat->isOpen());
        QVERIFY(!munkamenet().HarmadikKapcsolat->isOpen());
        QVERIFY(p.requests().isEmpty());
    }

    // code is the kind left in TarifaSzorzo: 12 comes out as 10, while 7 stays 7. textSet tells
    // whether the row's text reaches the session: for 0 it does although nothing is opened, for 12
    // and 7 the earlier text stays.
    void kindsThatDoNotOpen_data() {
        QTest::addColumn<QString>("ertek");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("textSet");
        QTest::newRow("0") << "0" << 0 << true;
        QTest::newRow("12") << "12" << 10 << false;
        QTest::newRow("7") << "7" << 7 << false;
    }
    void kindsThatDoNotOpen() {
        QFETCH(QString, ertek);
        QFETCH(int, code);
        QFETCH(bool, textSet);
        munkamenet().MasodlagosKapcsolatiSzoveg = "előző";
        setRow(14, ertek, sqliteText(online1));
        connectPhase();
        QCOMPARE(munkamenet().TarifaSzorzo, code);
        QVERIFY(!munkamenet().MasodikKapcsolat->isOpen());
        QCOMPARE(munkamenet().MasodlagosKapcsolatiSzoveg,
                 textSet ? sqliteText(online1) : QStringLiteral("előző"));
    }

    void row140WinsOnlyOnFirstPress() {
        setRow(14, "1", sqliteText(online1));
        setRow(140, "10", sqliteText(online2), "Broventa");
        connectPhase();
        QCOMPARE(munkamenet().TarifaSzorzo, 10);
        QCOMPARE(munkamenet().MasodlagosForras, QStringLiteral("Broventa"));
        QVERIFY(munkamenet().MasodikKapcsolat->isOpen());
        QVERIFY(munkamenet().HarmadikKapcsolat->isOpen());
        connectPhase();  // second press: the third connection is open, row 140 is skipped
        QCOMPARE(munkamenet().TarifaSzorzo, 1);
    }

    // The 3 set beforehand survives, because a failed opening does not store the row's kind 1.
    void unreachableGivesOneMessageAndGoesOn() {
        test::ScriptedPrompter p;
        setRow(14, "1", sqliteText(missing));
        munkamenet().TarifaSzorzo = 3;
        connectPhase();
        QCOMPARE(p.texts(),
                 QStringList{"A szervert nem sikerült elérni. Lehet hogy nem létezik, vagy le van állítva."});
        QCOMPARE(munkamenet().TarifaSzorzo, 3);
    }

    // The quote before titok is never closed, so the text already fails in parsing. The parser's
    // reason is shown to the user and must not quote the piece it failed on.
    void malformedTextIsReportedWithoutItsPassword() {
        test::ScriptedPrompter p;
        setRow(14, "1", "Provider=QPSQL;Password=\"titok;Data Source=x");
        connectPhase();
        QCOMPARE(p.requests().size(), 1);
        QVERIFY(p.lastText().startsWith("A szervert nem sikerült elérni."));
        QVERIFY(p.lastText().contains("Hibás kapcsolati szöveg"));
        QVERIFY(!p.lastText().contains("titok"));
    }

    // On the retry KULSO gives way to the folder's path and "-x" is dropped, so
    // KULSO/online1.sqlite-x becomes the full path of online1.
    void kind10RetriesQuietlyWithTheOfficeServer() {
        test::ScriptedPrompter p;
        Workstation::setValue("OnlineSzerverKulso", "KULSO");
        Workstation::setValue("OnlineSzerverIrodai", dir.path());
        Workstation::setValue("IrodaiKulsoSzerver", "-x");
        setRow(14, "10", "Provider=QSQLITE;Initial Catalog=KULSO/online1.sqlite-x");
        munkamenet().TarifaSzorzo = 4;
        connectPhase();  // outside the office: fails, retried with the office server and without "-x"
        QVERIFY(p.requests().isEmpty());
        QCOMPARE(munkamenet().MasodlagosKapcsolatiSzoveg, sqliteText(online1));
        QVERIFY(munkamenet().MasodikKapcsolat->isOpen());
        QCOMPARE(munkamenet().TarifaSzorzo, 4);  // the first opening failed
        // init does not clear workstation values, so these two are emptied for the tests that
        // follow.
        Workstation::setValue("OnlineSzerverKulso", "");
        Workstation::setValue("IrodaiKulsoSzerver", "");
    }

    // Only the user named in ForrasValasztoFelhasznalo is asked. Cancel keeps kind 11 and takes
    // the workstation's text (online2); Ok turns the kind into 10 and takes the row's own text
    // (online1).
    void kind11AsksTheChoosingUser() {
        Workstation::setValue("ForrasValasztoFelhasznalo", "valaszto");
        Workstation::setValue("ForrasValasztoJelszo", "jj");
        Workstation::setValue("MasodikForrasKapcsolatiSzoveg", sqliteText(online2));
        setRow(14, "11", sqliteText(online1));
        {
            test::ScriptedPrompter p;
            p.answer(Answer::Cancel);
            connectPhase("valaszto", "jj");
            QCOMPARE(p.texts(),
                     QStringList{"DWO-s szerződéseket akarsz betölteni? (ha nem akkor TZQA-esek jönnek!)"});
            QCOMPARE(munkamenet().TarifaSzorzo, 11);
            QCOMPARE(munkamenet().MasodlagosKapcsolatiSzoveg, sqliteText(online2));
        }
        {
            test::ScriptedPrompter p;
            p.answer(Answer::Ok);
            connectPhase("valaszto", "jj");
            QCOMPARE(munkamenet().TarifaSzorzo, 10);
            QCOMPARE(munkamenet().MasodlagosKapcsolatiSzoveg, sqliteText(online1));
        }
        {
            test::ScriptedPrompter p;
            connectPhase("anna", "jj");  // any other user is not asked
            QVERIFY(p.requests().isEmpty());
            QCOMPARE(munkamenet().TarifaSzorzo, 11);
        }
    }

    // Goes through the whole login, because the outcome checked is that of belep: "abc" cannot be
    // read as a kind, and the attempt ends in Hiba.
    void nonNumericKindFailsTheAttempt() {
        test::ScriptedPrompter p;
        setRow(14, "abc", sqliteText(online1));
        BejelentkezesiAdatok a = test::fieldsForLastDatabase();
        a.felhasznalo = "anna";
        QCOMPARE(Bejelentkezes::belep(a, {}), BelepesEredmeny::Hiba);
        QVERIFY(p.lastText().startsWith("Hiba történt az adatbázishoz kapcsolódáskor.\nA hiba leírása: "));
    }
};

QTEST_MAIN(TestOnlineConnections)
#include "tst_onlineconnections.moc"
