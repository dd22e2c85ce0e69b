// The settings read at login and the after-login set-up (messages, user values), on both backends.
#include "common/widgets/modal.h"
#include "logintestkit.h"
#include "scriptedprompter.h"
#include "shell/afterlogin.h"
#include "shell/loginmessages.h"
#include "shell/loginsettings.h"
#include "shell/messagewindow.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

// Runs the code that fills the session at login and checks its effect, once for each backend row.
// Before each test the session is reset and given a fresh database, and db_ is opened on that same
// database by its connection text. A test writes rows through db_, puts the user into the session
// with loadUser, lets readSettings do the work and then looks at the session fields and at the
// names collected in hidden. The message tests answer the modal windows through a handler that
// cleanup takes away again.
class TestSettingsAfterLogin : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // A second connection to the session's database, so that a test can prepare and check rows
    // without going through the session.
    std::unique_ptr<db::Connection> db_;
    // The names handed to the callback during the last settings read. A name found here is an
    // entry to be hidden for the user.
    QStringList hidden;

    // Must run before readSettings: the settings depend on the user's record and code, and both
    // are placed in the session here.
    void loadUser(int id) {
        munkamenet().FelhasznaloRekord = db_->query("SELECT * FROM felhaszn WHERE FKODJA = ?", {id});
        munkamenet().FelhasznaloKod = id;
    }
    void readSettings() {
        // Several tests read twice. Without the clearing, the names hidden for the first user
        // would still be there when the second one is checked.
        hidden.clear();
        BeallitasokBeolvas([this](const QString& c) { hidden << c; });
    }
    // Inserts and nothing else. A test that needs another value later updates or deletes the row
    // itself, as is done with ID 17.
    void setRow(int id, const QVariant& ertek, const QString& megj = {}) {
        db_->execute("INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\") VALUES (?, ?, ?)", {id, ertek, megj});
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // Set ahead of the other steps, so that whatever looks up the variable finds a path in the
        // temporary folder.
        qputenv("KELVORA_SETTINGS", (dir.path() + "/ws.conf").toUtf8());
        test::freshDataFolder();
        db::registerCoreSchema();
    }
    void init() {
        resetMunkamenet();
        // openFresh has to come before lastConnectionText is asked for, since db_ must reach the
        // database just made and not that of the previous test.
        munkamenet().FoKapcsolat = test::openFresh();
        db_ = std::make_unique<db::Connection>();
        db_->open(test::lastConnectionText());
    }
    // The handler in broadcastMessages refers to local variables of the test, so it must not
    // outlive it.
    void cleanup() { setModalHandler({}); }

    void noSettingRowsAtAll() {
        test::addUser(*db_, 1, "a", "x", 9);
        test::addUser(*db_, 2, "b", "x", 1);
        loadUser(1);
        readSettings();
        const Munkamenet& m = munkamenet();
        QCOMPARE(m.SetErtek12, 0);
        QCOMPARE(m.CegKulcs, QString());
        QCOMPARE(m.SetErtek16, 1);
        // An untyped field. The real 0 is what hides DokuScan; a null would leave the entry in
        // place.
        QVERIFY(untypedEquals(m.SzkennelesMod, 0));
        QCOMPARE(m.SetErtek31, QStringLiteral("1"));
        QCOMPARE(m.FaxMappa, QString());
        QVERIFY(untypedEquals(m.AjanlatTovabbitasMod, 2));
        QCOMPARE(m.SetErtek22, 0);
        QCOMPARE(m.SetErtek25, 0);
        QCOMPARE(m.SetErtek26, 1);
        QCOMPARE(m.SetErtek28, 0);
        QVERIFY(untypedEquals(m.SetErtek32, 0));
        // Compared as sets, because the order in which the names arrive doesn't matter.
        QCOMPARE(QSet<QString>(hidden.begin(), hidden.end()),
                 (QSet<QString>{"MellKarbTart", "FelulJut", "Szla", "DokuScan"}));
        // With no row of their own the four personal settings get 1, 2, 1 and 1.
        QCOMPARE((QList<int>{m.Beallitas1, m.Beallitas2, m.Beallitas3}), (QList<int>{1, 2, 1}));
        QVERIFY(untypedEquals(m.Beallitas4, 1));
        resetMunkamenet();
        // Opened by text on the same database and not made fresh, because user 2 was added there
        // at the start.
        munkamenet().FoKapcsolat = std::make_unique<db::Connection>();
        munkamenet().FoKapcsolat->open(test::lastConnectionText());
        loadUser(2);
        readSettings();
        QCOMPARE(hidden, QStringList{"DokuScan"});
    }

    // Three cases of setting 17 against the start number: "1" with "3" gives "3", null with "0"
    // stays null, and no row with "4" gives 0.
    void scanningChoiceAndCommandLineNumber() {
        test::addUser(*db_, 1, "a", "x", 7);
        loadUser(1);
        setRow(17, "1");
        setRow(5, "2");
        munkamenet().InditasiSzam = "3";
        readSettings();
        QCOMPARE(munkamenet().SzkennelesMod.toString(), QStringLiteral("3"));
        QVERIFY(!hidden.contains("DokuScan"));
        QVERIFY(hidden.contains("MellKarbTart"));  // setting 5 is 2, group 7
        db_->execute("UPDATE D_Set SET Ertek = NULL WHERE ID = 17");
        // A start number of "0" doesn't replace the setting, otherwise the mode would not be null
        // below.
        munkamenet().InditasiSzam = "0";
        readSettings();
        QVERIFY(munkamenet().SzkennelesMod.isNull());  // null is not 0: the entry stays
        QVERIFY(!hidden.contains("DokuScan"));
        db_->execute("DELETE FROM D_Set WHERE ID = 17");
        munkamenet().InditasiSzam = "4";
        readSettings();
        QVERIFY(untypedEquals(munkamenet().SzkennelesMod, 0));  // the number needs the row
        QVERIFY(hidden.contains("DokuScan"));
    }

    void perUserSettingsAndOwnData() {
        // The three users differ in CsakSaját: 1 puts UKKOD 77 into CsakSajatAdat, 2 puts UKKOD 79
        // into SajatUkKod, and 5 leaves both empty.
        db_->execute(
            "INSERT INTO felhaszn (FKODJA, UkUserID, UkJogSzint, \"CsakSaját\", UKKOD) VALUES (1, 'a', 1, 1, "
            "77), "
            "(2, 'b', 1, 5, 78), (3, 'c', 1, 2, 79)");
        // Code 2 has a null value and code 3 has no row. The null is read as 0, the missing row as
        // the default 1.
        db_->execute(
            "INSERT INTO \"Beállítások\" (\"Kód\", FelhID, \"Érték\") VALUES (1, 1, 2), (2, 1, NULL), (4, 1, "
            "2)");
        loadUser(1);
        readSettings();
        QCOMPARE(munkamenet().Beallitas1, 2);
        QCOMPARE(munkamenet().Beallitas2, 0);
        QCOMPARE(munkamenet().Beallitas3, 1);
        QCOMPARE(munkamenet().Beallitas4.toInt(), 2);
        QCOMPARE(munkamenet().CsakSajatAdat.toInt(), 77);
        QVERIFY(untypedEquals(munkamenet().SajatUkKod, 0));
        resetMunkamenet();
        munkamenet().FoKapcsolat = std::make_unique<db::Connection>();
        munkamenet().FoKapcsolat->open(test::lastConnectionText());
        loadUser(2);
        readSettings();
        QVERIFY(isEmptyValue(munkamenet().CsakSajatAdat));
        QVERIFY(isEmptyValue(munkamenet().SajatUkKod));
        loadUser(3);
        readSettings();
        QCOMPARE(munkamenet().SajatUkKod.toInt(), 79);
    }

    void tariffCodeRule_data() {
        QTest::addColumn<int>("kod");
        QTest::addColumn<QVariant>("ctarifa");
        QTest::addColumn<int>("expected");
        const QVariant null(QMetaType::fromType<double>());
        // For codes 1 and 10 the result is the code times ctarifa, a null counting as 1: 10 with
        // 1.5 gives 15. Code 11 is kept with exactly 1, and 7 gives 0.
        QTest::newRow("1 null") << 1 << null << 1;
        QTest::newRow("1 with 3") << 1 << QVariant(3.0) << 3;
        QTest::newRow("10 null") << 10 << null << 10;
        QTest::newRow("10 with 1.5") << 10 << QVariant(1.5) << 15;
        QTest::newRow("11 with 1") << 11 << QVariant(1.0) << 11;
        QTest::newRow("11 with 2") << 11 << QVariant(2.0) << 0;
        QTest::newRow("11 null") << 11 << null << 0;
        QTest::newRow("7") << 7 << QVariant(1.0) << 0;
    }
    void tariffCodeRule() {
        QFETCH(int, kod);
        QFETCH(QVariant, ctarifa);
        QFETCH(int, expected);
        QCOMPARE(tarifaSzorzoFelhasznalora(kod, ctarifa), expected);
    }

    void broadcastMessages_data() {
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<QString>("clicks");  // per shown message: R = Elolvastam, L = later, X = close box
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // There are seven messages, shown from the newest down to the one after the confirmed
        // number. The number stored is the highest one confirmed: closing 7 and reading 6 stores
        // 6.
        QTest::newRow("read all") << 3 << "RRRR"
                                  << "7654" << 7;
        QTest::newRow("later on first") << 3 << "L"
                                        << "7" << 3;
        QTest::newRow("zero then later") << 0 << "L"
                                         << "7" << 0;
        QTest::newRow("close box goes on") << 5 << "XR"
                                           << "76" << 6;
    }
    void broadcastMessages() {
        QFETCH(int, confirmed);
        QFETCH(QString, clicks);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        db_->execute("INSERT INTO felhaszn (FKODJA, UkUserID, uzenetid) VALUES (1, 'a', ?)", {confirmed});
        for (int i = 1; i <= 7; ++i)
            db_->execute("INSERT INTO d_uzi (id, uzenet) VALUES (?, ?)", {i, QString("Üzenet %1").arg(i)});
        munkamenet().MasodlagosKapcsolatiSzoveg = test::lastConnectionText();
        munkamenet().FelhasznaloKod = 1;
        QString seen;
        int step = 0;
        // Called in place of waiting for the user. The cast holds because frmUzenet is the window
        // these calls open.
        setModalHandler([&](QDialog& d) {
            auto& w = static_cast<frmUzenet&>(d);
            // Takes the last digit of the text as the message number, which works while there are
            // fewer than ten messages.
            seen += w.lblUzenet->text().right(1);
            // Past the end of the script a message is confirmed, so a window too many shows up in
            // seen and fails the comparison.
            const QChar c = step < clicks.size() ? clicks[step] : QChar('R');
            ++step;
            if (c == 'R') w.cmbGomb[0]->click();
            if (c == 'L') w.cmbGomb[1]->click();
            if (c == 'X') w.reject();
        });
        QVariant maxUzId;
        UzenetekMutatasa(maxUzId);
        QCOMPARE(seen, shown);
        QCOMPARE(db_->scalar("SELECT uzenetid FROM felhaszn WHERE FKODJA = 1").toInt(), stored);
    }

    // The mark of the last message read, as the login reads it without a window: an older
    // felhaszn table gets the column, only the user's own row is marked 0.
    void lastReadMark_data() {
        QTest::addColumn<bool>("column");
        QTest::addColumn<QVariant>("mark");
        QTest::addColumn<int>("expected");
        QTest::newRow("marked") << true << QVariant(4) << 4;
        QTest::newRow("never marked") << true << QVariant() << 0;
        QTest::newRow("older table without the column") << false << QVariant() << 0;
    }
    void lastReadMark() {
        QFETCH(bool, column);
        QFETCH(QVariant, mark);
        QFETCH(int, expected);
        db_->execute("INSERT INTO felhaszn (FKODJA, UkUserID, uzenetid) VALUES (1, 'a', ?), (2, 'b', NULL)",
                     {mark});
        // Dropped after the insert, so user 1 has a row but no mark, as in an older database.
        if (!column) db_->execute("ALTER TABLE felhaszn DROP COLUMN uzenetid");
        QCOMPARE(lastReadMessage(*db_, 1).toInt(), expected);
        QVERIFY(db_->hasColumn("felhaszn", "uzenetid"));
        // Reading alone has already written the 0 for a user without a mark.
        QCOMPARE(db_->scalar("SELECT uzenetid FROM felhaszn WHERE FKODJA = 1").toInt(), expected);
        QVERIFY(db_->scalar("SELECT uzenetid FROM felhaszn WHERE FKODJA = 2").isNull());
        markMessagesRead(*db_, 9, 1);
        QCOMPARE(lastReadMessage(*db_, 1).toInt(), 9);
        QVERIFY(db_->scalar("SELECT uzenetid FROM felhaszn WHERE FKODJA = 2").isNull());
    }

    void messagesWithoutColumnOrDatabase() {
        db_->execute("INSERT INTO felhaszn (FKODJA, UkUserID) VALUES (1, 'a')");
        db_->execute("INSERT INTO d_uzi (id, uzenet) VALUES (1, 'egy'), (2, 'kettő')");
        db_->execute("ALTER TABLE felhaszn DROP COLUMN uzenetid");
        munkamenet().MasodlagosKapcsolatiSzoveg = test::lastConnectionText();
        munkamenet().FelhasznaloKod = 1;
        int count = 0;
        setModalHandler([&](QDialog& d) {
            ++count;
            static_cast<frmUzenet&>(d).cmbGomb[0]->click();
        });
        QVariant maxUzId;
        UzenetekMutatasa(maxUzId);
        QVERIFY(db_->hasColumn("felhaszn", "uzenetid"));
        // The new column starts user 1 at 0, so both messages are above the mark.
        QCOMPARE(count, 2);
        QCOMPARE(db_->scalar("SELECT uzenetid FROM felhaszn").toInt(), 2);
        // no online-sales database: skipped silently
        test::ScriptedPrompter p;
        // The test creates no such file, so the connection can't find a database. The prompter was
        // set up just before and records what this second call asks.
        munkamenet().MasodlagosKapcsolatiSzoveg =
            "Provider=QSQLITE;Initial Catalog=" + dir.path() + "/nincs.sqlite";
        UzenetekMutatasa(maxUzId);
        QVERIFY(p.requests().isEmpty());
    }
};

// The tests open dialogs, so the program needs the widget application this macro creates.
QTEST_MAIN(TestSettingsAfterLogin)
#include "tst_settingsafterlogin.moc"
