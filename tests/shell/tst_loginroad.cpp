// The whole road under the offscreen platform: start, login window with the saved profile, login,
// main window with its caption, status bar and menus by rights, logout line on exit.
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/connectiontext.h"
#include "db/schema.h"
#include "fieldtablecheck.h"
#include "logintestkit.h"
#include "scriptedprompter.h"
#include "shell/firststart.h"
#include "shell/loginfields.h"
#include "shell/loginprofile.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/programexit.h"
#include "shell/registration.h"
#include "shell/secretstore.h"
#include "shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

// Starts the program through Main(), finds the login window among the top-level widgets, fills it
// in, presses its buttons and then reads the main window, the session and D_log. Except for the
// test of the field table, init() prepares the administrator of a first start and a second user
// with two rights. The exit hooks only raise the counter exits, so a test can observe an exit and
// carry on. cleanup() removes the main window and closes the other widgets, because loginWindow()
// searches the whole application and must not meet one from an earlier test.
class TestLoginRoad : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> db_;
    int exits = 0;
    QTemporaryDir firstStart_;  // the embedded data folder as the office's first start left it
    bool firstStartKept_ = false;

    // The database of a new office's first start with its administrator's first password. On the
    // embedded backend the first start runs once and each later test gets its data folder (the
    // database file and the login profile) as it left it; on PostgreSQL it runs for each test.
    std::unique_ptr<db::Connection> firstStart(const QString& data) {
        if (test::currentBackend() != QLatin1String("sqlite"))
            return test::firstStartDatabase(QStringLiteral("Első jelszó"));
        // Only files directly in the folder are copied, not subfolders. QFile::copy() does not
        // overwrite, so the target must not yet hold a file of the same name.
        const auto copy = [](const QString& from, const QString& to) {
            for (const QString& f : QDir(from).entryList(QDir::Files))
                QVERIFY(QFile::copy(QDir(from).filePath(f), QDir(to).filePath(f)));
        };
        if (!firstStartKept_) {
            // The connection is closed before the copy, because an open database can have changes
            // that have not reached its file yet.
            test::firstStartDatabase(QStringLiteral("Első jelszó"))->close();
            copy(data, firstStart_.path());
            firstStartKept_ = true;
        } else {
            copy(firstStart_.path(), data);
        }
        // Both embedded branches end with a new connection, so a test starts in the same way
        // whether the database was just made or copied in.
        auto db = std::make_unique<db::Connection>();
        db->open(QStringLiteral("Provider=QSQLITE;Initial Catalog=Kelvora"));
        return db;
    }

    // Returns null when no login window is visible, which a test can use as proof that the login
    // has closed. A hidden one does not count.
    frmLogin* loginWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmLogin*>(w); l && l->isVisible()) return l;
        return nullptr;
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // Both paths are set before the registration below, so that settings are already looked
        // for in the temporary folder when the program's own code first runs.
        qputenv("KELVORA_SETTINGS", (dir.path() + "/ws.conf").toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
        // This secret store finds nothing and refuses to store, so the tests do not depend on a
        // key service of the desktop, and the login has to manage without one.
        SecretStore::setBackend({[](const QString&) { return std::optional<QString>(); },
                                 [](const QString&, const QString&) { return false; }});
        programRegisztracio();
        // The main window and the program's general end have separate hooks. Both raise the same
        // counter, so a value of 1 also shows that one exit did not go through both.
        FoAblak::setExitHook([this] { ++exits; });
        setEndProgramHook([this] { ++exits; });
    }
    void init() {
        resetMunkamenet();
        const QString data = test::freshDataFolder();
        exits = 0;
        // the login window's make-up needs no database
        if (QByteArrayView(QTest::currentTestFunction()) == "loginWindowBuiltFromItsFieldTable") return;
        db_ = firstStart(data);
        // The user's level 2 leads to the rows with CSOPORT -2: the group is the negative of the
        // level. This user therefore holds just the codes 1 and 10. The password goes in as plain
        // text, which menusFollowTheGroupsRights() needs in order to see it replaced by a hash.
        db_->execute(
            "INSERT INTO felhaszn (FKODJA, UkUserID, UkPSW, FNEVE, UkJogSzint) VALUES (2, 'szűk', 'jj', "
            "'Szűk Szilvia', 2)");
        db_->execute("INSERT INTO JOGALAP (CSOPORT, JOG) VALUES (-2, '1'), (-2, '10')");
    }
    void cleanup() {
        // Deleted, not closed: closing would run the exit step, which writes a logout line and
        // calls the exit hook. Deleting null does nothing, so tests that never reach the main
        // window are covered too.
        delete FoAblak::instance();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
    }

    // One refused login, one accepted login, a tour of the windows and the exit. This order fixes
    // the three log rows read at the end: row 0 is the refusal, row 1 the login and row 2 the
    // logout.
    void administratorReachesTheMainWindow() {
        test::ScriptedPrompter p;
        QVERIFY(Main(QString()));
        frmLogin* login = loginWindow();
        QVERIFY(login);
        QCOMPARE(login->windowTitle(), QStringLiteral("Felhasználó azonosítás"));
        QCOMPARE(login->txtUserName->text(), QStringLiteral("admin"));
        QVERIFY(login->txtSzerver->isVisible());
        login->txtPassword->setText("rossz");
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Érvénytelen jelszó! Próbálja újra!"});
        QVERIFY(login->isVisible());
        login->txtPassword->setText("Első jelszó");
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(!loginWindow());
        FoAblak* main = FoAblak::instance();
        QVERIFY(main && main->isVisible());
        QCOMPARE(main->windowTitle(), FoAblak::designCaption() + " Verzió: 1.0.0");
        QCOMPARE(main->statusPanel(2), QStringLiteral("Bejelentkezett felhasználó: Rendszergazda"));
        // the first administrator may do everything: the top group (contracts are stored above 2)
        // with every rights code of the program
        QVERIFY(munkamenet().JogSzint > 2);
        QCOMPARE(munkamenet().JogLista.recordCount(), int(osszesJogKod().size()));
        QVERIFY(main->statusPanel(3).startsWith("Szerver: "));
        QVERIFY(main->statusPanel(3).endsWith(" - Adatbázis: " + munkamenet().AktAdatbazis));
        QVERIFY(main->menu("Szerződések")->menuAction()->isVisible());
        QVERIFY(main->menu("Jutalékok")->menuAction()->isVisible());
        QVERIFY(!main->entry("DokuScan")->isVisible());  // no scanning setting
        // the windows that exist are offered and open once; those not built yet are not offered
        const QList<QPair<QString, QString>> built{{"ÜgyfMódosító", "frmUjUgyfelModosito"},
                                                   {"Ugyfelpartalanito", "frmUgyfelPartalanito"},
                                                   {"ModRögz", "frmMódozatRögz"},
                                                   {"BRögz", "BiztRögz"},
                                                   {"ÜkMódosítás", "ÜkMódosít"},
                                                   {"FelulJut", "frmFelüljutalék"},
                                                   {"MNUJutKerKtvUj", "JutKerKtvUj"},
                                                   {"JutRögz", "Jutalékrögzítés"},
                                                   {"FszlaKez", "Folyószámlamegtekintő"},
                                                   {"JutKer", "JutKerKtv"},
                                                   {"ÁllListNyomt", "Állománylista"},
                                                   {"Finanszirozok", "FinanszRögz"},
                                                   {"jelszovalt", "JelszoValtFrm"},
                                                   {"Beállítások1", "Beállítások"},
                                                   {"mnuAllList", "frmAllListaParameterek_Uj"},
                                                   {"JutNelkSzerzek", "JutalekNelkuliSzerzodesek"},
                                                   {"UgyfSzerz", "frmUgyfelSzerzodesei"},
                                                   {"Modosito", "frmSzerzModosito"}};
        for (const auto& [control, form] : built) {
            QVERIFY2(main->isReachable(control), qPrintable(control));
            QWidget* w = main->openForm(form);
            QVERIFY2(w, qPrintable(form));
            // The second openForm() has to return the same pointer, which shows that an open
            // window is reused and not built again.
            QCOMPARE(main->openForm(form), w);
        }
        main->close();
        const db::ResultSet log = db_->query("SELECT Felhasznalo, Esemeny FROM D_log ORDER BY id");
        QCOMPARE(log.recordCount(), 3);
        QCOMPARE(log.at(1, 1).toString(), QStringLiteral("Sikeres bejelentkezés."));
        // The login line joins the full name and the user name with a slash, while the logout line
        // has the full name alone.
        QCOMPARE(log.at(1, 0).toString(), QStringLiteral("Rendszergazda/admin"));
        QCOMPARE(log.at(2, 1).toString(), QStringLiteral("Sikeres kijelentkezés."));
        QCOMPARE(log.at(2, 0).toString(), QStringLiteral("Rendszergazda"));
    }

    void menusFollowTheGroupsRights() {
        test::ScriptedPrompter p;
        QVERIFY(Main(QString()));
        frmLogin* login = loginWindow();
        // The name is stored in lower case, so this login also depends on the accented capital
        // being folded.
        login->txtUserName->setText("SZŰK");
        login->txtPassword->setText("jj");
        QVERIFY(login->cmdOK_Click());
        FoAblak* main = FoAblak::instance();
        // Codes 1 and 10 open this menu and its Modosito entry. Menus without a granted code are
        // hidden as a whole, while Kilépés and bkp show without any code.
        QVERIFY(main->menu("Szerződések")->menuAction()->isVisible());
        QVERIFY(main->entry("Modosito")->isVisible());
        QVERIFY(!main->entry("mnuFlotta")->isVisible());
        QVERIFY(!main->menu("Ügyfelek")->menuAction()->isVisible());
        QVERIFY(!main->menu("Jutalékok")->menuAction()->isVisible());
        QVERIFY(main->entry("Kilépés")->isVisible());
        QVERIFY(main->entry("bkp")->isVisible());
        main->kilepes();
        QCOMPARE(exits, 1);
        QCOMPARE(test::logCount(*db_, "Sikeres kijelentkezés."), 1);
        // the legacy password was replaced by its hash at this first login
        QVERIFY(
            db_->scalar("SELECT UkPSW FROM felhaszn WHERE FKODJA = 2").toString().startsWith("$argon2id$"));
    }

    void databaseAheadOfTheProgramStopsTheLogin() {
        // A new database has dbver2 215, so 216 is one step ahead of the program. The password is
        // right, which leaves the version as the reason for the refusal, and the program ends
        // once.
        db_->execute("UPDATE alap SET dbver2 = 216");
        test::ScriptedPrompter p;
        QVERIFY(Main(QString()));
        frmLogin* login = loginWindow();
        login->txtPassword->setText("Első jelszó");
        QVERIFY(!login->cmdOK_Click());
        QVERIFY(p.lastText().startsWith("Új verziót kell letölteni!\nA program nem indítható!"));
        QCOMPARE(exits, 1);
        QVERIFY(!FoAblak::instance() || !FoAblak::instance()->isVisible());
    }

    void newDatabaseHasItsStartingRows() {
        QCOMPARE(db_->scalar("SELECT DBVER FROM alap").toString(), QStringLiteral("v2.2.7"));
        QCOMPARE(db_->scalar("SELECT dbver2 FROM alap").toInt(), 215);
        // The starting rows hold one row per code for this group, so a code added to
        // osszesJogKod() must also reach the rows of a new database.
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM JOGALAP WHERE CSOPORT = -6").toInt(),
                 osszesJogKod().size());
        QVERIFY(osszesJogKod().contains("44") && osszesJogKod().contains("216"));
        QVERIFY(osszesJogKod().contains("220001"));  // a window's own control code
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM \"főbiztosító\"").toInt(), 21);
        QCOMPARE(db_->scalar("SELECT \"RövidNév\" FROM \"főbiztosító\" WHERE ID = 6").toString(),
                 QStringLiteral("ÁB"));
        QVERIFY(
            db_->scalar("SELECT UkPSW FROM felhaszn WHERE FKODJA = 1").toString().startsWith("$argon2id$"));
    }

    void enterInAFieldPressesOk() {
        test::ScriptedPrompter p;
        QVERIFY(Main(QString()));
        frmLogin* login = loginWindow();
        QSignalSpy ok(login->cmdOK, &QPushButton::clicked);
        // A wrong password keeps the window open, so the later key presses still have a login to
        // act on. Return and the keypad's Enter are separate key codes, and each must click OK
        // once.
        login->txtPassword->setText("rossz jelszó");
        QTest::keyClick(login->txtPassword, Qt::Key_Return);
        QCOMPARE(ok.count(), 1);
        QTest::keyClick(login->txtUserName, Qt::Key_Enter);
        QCOMPARE(ok.count(), 2);
        QTest::keyClick(login->txtPassword, Qt::Key_Escape);  // Esc leaves the login open
        QVERIFY(login->isVisible());
    }

    // Start mode 3: a picked profile is not written back; a server typed over a picked one is
    // another server and becomes a new numbered profile.
    // The login window is built from its field table: every field made, named and tagged inside
    // the window, Tab going through the fields in the table's order, and the typed server or the
    // profiles' list shown in the one place they share, by the start mode.
    void loginWindowBuiltFromItsFieldTable() {
        if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("the window is made without a database");
        const QStringList table = test::fieldTableCheck(loginWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        for (const QString& mod : {QString(), QStringLiteral("3")}) {
            frmLogin w(mod);
            const QStringList window = test::windowFieldProblems(&w, w.mezok());
            QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
            QCOMPARE(test::inFocusOrder(&w, test::controlsInTableOrder(w.mezok())),
                     test::controlsInTableOrder(w.mezok()));
            // The window is never shown in this test, so isVisible() would be false for every
            // field. isHidden() tells what the window itself has decided: in mode 3 the list takes
            // the place of the typed server.
            QCOMPARE(w.txtSzerver->isHidden(), mod == QLatin1String("3"));
            QCOMPARE(w.Szerver->isHidden(), mod != QLatin1String("3"));
            QCOMPARE(w.txtSzerver->parentWidget(), w.Szerver->parentWidget());
            QCOMPARE(w.txtPassword->echoMode(), QLineEdit::Password);
            QCOMPARE(w.Text2->echoMode(), QLineEdit::Password);
            QVERIFY(w.cmdOK->isDefault());
        }
    }

    // In the first row the profile already has the right server and the login adds nothing. In the
    // second, profile 1 has another server name, and the right one is typed over it after the
    // pick.
    void modeThreeSavesATypedServer_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("picked") << false;
        QTest::newRow("typed after a pick") << true;
    }
    void modeThreeSavesATypedServer() {
        QFETCH(bool, typed);
        BejelentkezesiAdatok a;
        if (test::currentBackend() == QLatin1String("sqlite"))
            a.adatbazis = QStringLiteral("Kelvora");
        else
            a = test::fieldsForLastDatabase();
        const QString elso = typed ? QStringLiteral("régi-szerver") : a.szerver;
        // User settings outlast a single run, so numbered profiles left by an earlier row would
        // change the numbers and the list checked below.
        for (const QString& g : userSettings().childGroups())
            if (g.startsWith(QLatin1String("Felh"))) userSettings().remove(g);
        ProfilTar::szamozottIr(1, "admin", elso, a.adatbazis, a.adatbazisJelszo);
        munkamenet().InditasiMod = QStringLiteral("3");
        test::ScriptedPrompter p;
        frmLogin login(QStringLiteral("3"));
        // Profile 1 exists, so the next free number is 2, and that is where a typed server is
        // stored.
        QCOMPARE(login.RegisztDB, 2);
        login.Szerver->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which belongs to a choice made by the user.
        // The test emits it, so that the window loads the picked profile.
        Q_EMIT login.Szerver->activated(0);
        QCOMPARE(login.txtUserName->text(), QStringLiteral("admin"));
        QCOMPARE(login.Szerver->currentText(), elso);
        if (typed) login.Szerver->setEditText(a.szerver);
        login.txtPassword->setText(QStringLiteral("Első jelszó"));
        QVERIFY2(login.cmdOK_Click(), qPrintable(p.texts().join(QLatin1Char('|'))));
        const QStringList expected = typed ? QStringList{elso, a.szerver} : QStringList{elso};
        QCOMPARE(ProfilTar::szamozottSzerverek(), expected);
        if (typed) {
            QCOMPARE(*ProfilTar::szamozottOlvas(2).felhasznalo, QStringLiteral("admin"));
            QCOMPARE(*ProfilTar::szamozottOlvas(2).adatbazis, a.adatbazis);
        }
    }

    void cancelEndsAtOnceWithoutALine() {
        int cancelled = 0;
        frmLogin::setCancelHook([&] { ++cancelled; });
        QVERIFY(Main(QString()));
        // Cancel goes through its own hook and not through a login attempt, so D_log must stay
        // empty.
        QTest::mouseClick(loginWindow()->cmdCancel, Qt::LeftButton);
        QCOMPARE(cancelled, 1);
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM D_log").toInt(), 0);
    }
};

QTEST_MAIN(TestLoginRoad)
#include "tst_loginroad.moc"
