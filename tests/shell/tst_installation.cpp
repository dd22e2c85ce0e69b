// The installation's own steps as an office takes them: the set-up program on a database that is
// not there, the first start on an empty database file, the server's roles of a shared office, and
// a backup restored into a fresh database and opened by the program.
#include "commission/import/itemdeletion.h"
#include "common/rules/installationsettings.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/modal.h"
#include "db/connection.h"
#include "db/connectiontext.h"
#include "db/databasebackup.h"
#include "db/dberror.h"
#include "db/paths.h"
#include "db/schema.h"
#include "insurerlists/inforceupkeep.h"
#include "schemaupdatekit.h"
#include "scriptedprompter.h"
#include "shell/afterlogin.h"
#include "shell/firststart.h"
#include "shell/loginmessages.h"
#include "shell/loginprofile.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/registration.h"
#include "shell/schemagate.h"
#include "shell/schemarights.h"
#include "shell/secretstore.h"
#include "shell/startup.h"
#include "testdb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>
#include <cstdio>

namespace tst_installation {

using namespace kelvora;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The connection text of the test server with another database and login.
QString serverText(const QString& database, const QString& user = {}, const QString& password = {}) {
    db::ConnectionText ct;
    db::ConnectionText::parse(qEnvironmentVariable("KELVORA_TEST_PG"), &ct, nullptr);
    ct.set(QStringLiteral("Provider"), QStringLiteral("QPSQL"));
    ct.set(QStringLiteral("Initial Catalog"), database);
    if (!user.isEmpty()) {
        ct.set(QStringLiteral("User ID"), user);
        ct.set(QStringLiteral("Password"), password);
    }
    return ct.toString();
}

db::ConnectionText serverParts() {
    db::ConnectionText ct;
    db::ConnectionText::parse(qEnvironmentVariable("KELVORA_TEST_PG"), &ct, nullptr);
    return ct;
}

// kelvora-setup on the test server's database as `user`.
Run setUp(const QString& database, const QString& user, const QStringList& more = {}) {
    const db::ConnectionText ct = serverParts();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELVORA_DB_PASSWORD"), user);
    env.insert(QStringLiteral("KELVORA_ADMIN_PASSWORD"), QStringLiteral("Elso-Jelszo-1"));
    return runProgram(QStringLiteral(KELVORA_SETUP_PROGRAM),
                      QStringList{QStringLiteral("--server"), ct.value(QStringLiteral("Data Source")),
                                  QStringLiteral("--database"), database, QStringLiteral("--user"), user} +
                          more,
                      env);
}

// What `work` writes on the standard output (the first start prints the administrator's password
// there).
QString standardOutputOf(const std::function<void()>& work) {
    QTemporaryFile out;
    if (!out.open()) return QStringLiteral("(no file for the output)");
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(out.handle(), STDOUT_FILENO);
    const auto restore = qScopeGuard([saved] {
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
    });
    work();
    std::fflush(stdout);
    out.seek(0);
    return QString::fromUtf8(out.readAll());
}

QString unique(const QString& what) {
    return QStringLiteral("kt_inst_%1_%2").arg(QCoreApplication::applicationPid()).arg(what);
}

int rows(db::Connection& c, const QString& sql, const QVariantList& p = {}) {
    return c.scalar(sql, p).toInt();
}

}  // namespace

class TestInstallation : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", (config_.path() + "/config").toUtf8());
        SecretStore::setBackend({[](const QString&) { return std::optional<QString>(); },
                                 [](const QString&, const QString&) { return false; }});
        FoAblak::setExitHook([] {});
        programRegisztracio();
    }
    void init() {
        kit_ = std::make_unique<test::SchemaUpdateKit>();
        kit_->watchProgramEnd();
        test::freshDataFolder();
        resetMunkamenet();
    }
    void cleanup() {
        resetMunkamenet();
        kit_.reset();
        if (test::currentBackend() == QLatin1String("postgresql")) dropServerLeftovers();
    }

    // A setting written into a database that is not there says so and makes no empty file that
    // the next first start would take for the office's database.
    void settingIntoAMissingDatabaseLeavesNothing() {
        if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("the embedded database's file");
        const QString file = db::Connection::embeddedPath(QStringLiteral("Kelvora"));
        const Run r =
            runProgram(QStringLiteral(KELVORA_SETUP_PROGRAM),
                       {QStringLiteral("--setting"), QStringLiteral("20"), QStringLiteral("--value"),
                        QStringLiteral("1"), QStringLiteral("--note"), QStringLiteral("faxok")},
                       QProcessEnvironment::systemEnvironment());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Nem létező adatbázis: Kelvora")), qPrintable(r.err));
        const QStringList left = QDir(dataFolder()).entryList({QStringLiteral("Kelvora*")}, QDir::Files);
        QCOMPARE(left, QStringList());
        QVERIFY(!QFileInfo::exists(file));
    }

    // The first start makes the embedded database only where the login leads to it: a workstation
    // of a shared office, whose profile names its server, makes none and prints no administrator's
    // password; a profile of another embedded database gets that one.
    void firstStartMakesOnlyTheDatabaseTheLoginLeadsTo_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("store");  // where the workstation's profile is: file, startup, numbered
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("made");  // the embedded database made, or empty
        QTest::newRow("a new office") << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "Kelvora";
        QTest::newRow("the office's server in the profile file") << ""
                                                                 << "file"
                                                                 << "dbhost,5432"
                                                                 << "kelvora"
                                                                 << "";
        QTest::newRow("the office's server in the settings") << "2"
                                                             << "startup"
                                                             << "dbhost"
                                                             << "kelvora"
                                                             << "";
        QTest::newRow("numbered servers") << "3"
                                          << "numbered"
                                          << "dbhost"
                                          << "kelvora"
                                          << "";
        QTest::newRow("another embedded database") << ""
                                                   << "file"
                                                   << ""
                                                   << "Iroda"
                                                   << "Iroda";
    }
    void firstStartMakesOnlyTheDatabaseTheLoginLeadsTo() {
        if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("the workstation's files");
        QFETCH(QString, mode);
        QFETCH(QString, store);
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, made);
        for (const char* g : {"STARTUP", "Felh1", "Felh2"}) userSettings().remove(QString::fromLatin1(g));
        if (store == QLatin1String("file"))
            ProfilTar::fajlIr(QStringLiteral("admin"), server, database, QString());
        if (store == QLatin1String("startup"))
            ProfilTar::startupIr(QStringLiteral("admin"), server, database, QString());
        if (store == QLatin1String("numbered"))
            ProfilTar::szamozottIr(1, QStringLiteral("admin"), server, database, QString());
        QCOMPARE(elsoInditasBeagyazott(mode), made.isEmpty() ? std::nullopt : std::optional<QString>(made));
        qputenv("KELVORA_ADMIN_PASSWORD", "Elso-Jelszo-1");
        elsoInditasEllenoriz(mode);
        qunsetenv("KELVORA_ADMIN_PASSWORD");
        for (const QString& name : {QStringLiteral("Kelvora"), QStringLiteral("Iroda")})
            QCOMPARE(QFileInfo::exists(db::Connection::embeddedPath(name)), name == made);
        for (const char* g : {"STARTUP", "Felh1", "Felh2"}) userSettings().remove(QString::fromLatin1(g));
    }

    // A workstation of a shared office set up as the README says: a fresh home and data folder, the
    // settings file the README shows (the shared login alone), the office's database made on the
    // server with the roles script and kelvora-setup. Its first start makes no embedded database and
    // prints no administrator's password; the clerk then logs in to the office's server through the
    // login window with the shared login's word.
    void officeWorkstationsFirstStartMakesNothing() {
        const bool server = test::currentBackend() == QLatin1String("postgresql");
        const QString database = unique(QStringLiteral("ws"));
        const QString owner = unique(QStringLiteral("wsowner"));
        const QString login = unique(QStringLiteral("wslogin"));
        if (server) {
            makeOffice(database, owner, login);
            if (QTest::currentTestFailed()) return;
        }
        QFile conf(kit_->tempPath(QStringLiteral("Kelvora.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(
            QStringLiteral("[General]\n; the clerks type this word as the database password and log in "
                           "as this role\nKozosSqlBelepes=%1\n")
                .arg(login)
                .toUtf8());
        conf.close();
        Workstation::sync();
        for (const char* g : {"STARTUP", "Felh1"}) userSettings().remove(QString::fromLatin1(g));
        QVERIFY(!ProfilTar::profilFajlLetezik());

        QCOMPARE(elsoInditasBeagyazott(QString()), std::nullopt);
        const QString printed = standardOutputOf([] { elsoInditasEllenoriz(QString()); });
        QCOMPARE(printed, QString());
        QCOMPARE(QDir(dataFolder()).entryList(QDir::Files), QStringList());  // no database, no profile
        if (!server) return;

        // the login window as the README has the clerk fill it
        test::ScriptedPrompter prompts;
        QVERIFY(Main(QString()));
        frmLogin* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmLogin*>(w); l && l->isVisible()) window = l;
        QVERIFY(window);
        window->txtUserName->setText(QStringLiteral("admin"));
        window->txtPassword->setText(QStringLiteral("Elso-Jelszo-1"));
        window->txtSzerver->setText(serverParts().value(QStringLiteral("Data Source")));
        window->Text1->setText(database);
        window->Text2->setText(login);
        QVERIFY2(window->cmdOK_Click(), qPrintable(prompts.texts().join(u'|')));
        QVERIFY(FoAblak::instance() && FoAblak::instance()->isVisible());
        QCOMPARE(db::Connection::resolve(munkamenet().fo().connectionText()).user, login);
        delete FoAblak::instance();
        resetMunkamenet();
        QCOMPARE(QDir(dataFolder()).entryList({QStringLiteral("*.sqlite")}, QDir::Files), QStringList());
    }

    // A first start that finds the database's file without a table in it makes the schema and
    // the administrator as for a missing file.
    void firstStartFillsAnEmptyDatabaseFile_data() {
        QTest::addColumn<bool>("zeroBytes");
        QTest::newRow("zero bytes") << true;
        QTest::newRow("a database without tables") << false;
    }
    void firstStartFillsAnEmptyDatabaseFile() {
        if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("the embedded database's file");
        QFETCH(bool, zeroBytes);
        const QString text = QStringLiteral("Provider=QSQLITE;Initial Catalog=Kelvora");
        if (zeroBytes) {
            QFile f(db::Connection::embeddedPath(QStringLiteral("Kelvora")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            db::Connection c;
            c.open(text, true);
            QVERIFY(c.tables().isEmpty());
        }
        qputenv("KELVORA_ADMIN_PASSWORD", "Elso-Jelszo-1");
        elsoInditasEllenoriz();
        qunsetenv("KELVORA_ADMIN_PASSWORD");
        db::Connection c;
        c.open(text);
        QVERIFY(c.hasTable(QStringLiteral("alap")));
        QCOMPARE(rows(c, QStringLiteral("SELECT COUNT(*) FROM felhaszn WHERE UkUserID = 'admin'")), 1);
    }

    // A login that may not create in the schema (PostgreSQL 15's default for a role that does not
    // own the database) is told the server's cause, not the aborted transaction's that follows it,
    // both by the set-up program and by a transaction of the program itself.
    void missingRightIsNamedNotTheAbortedTransaction() {
        if (test::currentBackend() != QLatin1String("postgresql")) QSKIP("a server's roles");
        db::Connection admin;
        admin.open(serverText(QStringLiteral("postgres")));
        const QString database = unique(QStringLiteral("norights"));
        const QString role = unique(QStringLiteral("clerk"));
        admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(database));
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%1'").arg(role));
        made_ << database;
        roles_ << role;

        const Run r = setUp(database, role);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("nincs joga a művelethez (séma: public)")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("25P02")), qPrintable(r.err));

        db::Connection clerk;
        clerk.open(serverText(database, role, role));
        clerk.begin();
        QVERIFY_THROWS_EXCEPTION(db::DbError, clerk.execute(QStringLiteral("CREATE TABLE t (a INTEGER)")));
        try {
            clerk.scalar(QStringLiteral("SELECT 1"));
            QFAIL("a broken transaction ran a statement");
        } catch (const db::DbError& e) {
            QCOMPARE(e.nativeCode(), QStringLiteral("42501"));
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, clerk.commit());
        QCOMPARE(clerk.scalar(QStringLiteral("SELECT 1")).toInt(), 1);  // the next transaction is whole
    }

    // The shared office as the installation describes it: the server's roles made by the script,
    // the schema made by the owner with the set-up program, the workstations' login role working
    // with the rows but changing no table; an update that login may not make is left to the
    // administrator, who runs it with the set-up program.
    void officeRolesShareTheWork() {
        if (test::currentBackend() != QLatin1String("postgresql")) QSKIP("a server's roles");
        const QString database = unique(QStringLiteral("office"));
        const QString owner = unique(QStringLiteral("owner"));
        const QString login = unique(QStringLiteral("login"));
        const QString source = serverParts().value(QStringLiteral("Data Source"));
        makeOffice(database, owner, login);
        if (QTest::currentTestFailed()) return;

        // a clerk's login through the login window with the shared login reaches the main window
        Workstation::setValue(QStringLiteral("KozosSqlBelepes"), login);
        ProfilTar::fajlIr(QStringLiteral("admin"), source, database, QString());
        {
            test::ScriptedPrompter prompts;
            QVERIFY(Main(QString()));
            frmLogin* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* l = qobject_cast<frmLogin*>(w); l && l->isVisible()) window = l;
            QVERIFY(window);
            window->txtPassword->setText(QStringLiteral("Elso-Jelszo-1"));
            window->Text2->setText(login);
            QVERIFY2(window->cmdOK_Click(), qPrintable(prompts.texts().join(u'|')));
            QVERIFY(FoAblak::instance() && FoAblak::instance()->isVisible());
            QCOMPARE(db::Connection::resolve(munkamenet().fo().connectionText()).user, login);
            QVERIFY(prompts.requests().isEmpty());
            delete FoAblak::instance();
            resetMunkamenet();
        }

        auto clerk = std::make_unique<db::Connection>();
        clerk->open(serverText(database, login, login));
        QVERIFY(!db::Schema::mayChangeSchema(*clerk));
        ensureSchemaAtLogin(*clerk);  // nothing to add: nothing the login may not do
        clerk->execute(QStringLiteral("INSERT INTO D_log (Esemeny) VALUES (?)"), {QStringLiteral("belépés")});
        clerk->execute(QStringLiteral("UPDATE felhaszn SET FNEVE = ? WHERE UkUserID = 'admin'"),
                       {QStringLiteral("Iroda Rendszergazda")});
        QCOMPARE(rows(*clerk, QStringLiteral("SELECT COUNT(*) FROM D_log WHERE Esemeny = ?"),
                      {QStringLiteral("Sikeres bejelentkezés.")}),
                 1);
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 clerk->execute(QStringLiteral("CREATE TABLE sajat (a INTEGER)")));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 clerk->execute(QStringLiteral("ALTER TABLE D_log ADD b INTEGER")));
        munkamenet().FoKapcsolat = std::move(clerk);
        {
            test::ScriptedPrompter prompts;
            QVERIFY(SemaVerzioKapu(SemaKapuAblakok{}));
            QVERIFY(prompts.requests().isEmpty());
        }

        db::Connection ownerConn;
        ownerConn.open(serverText(database, owner, owner));
        QVERIFY(db::Schema::mayChangeSchema(ownerConn));
        ownerConn.execute(QStringLiteral("DROP INDEX ix_felhaszn_user"));
        try {
            ensureSchemaAtLogin(munkamenet().fo());
            QFAIL("the login role changed the schema");
        } catch (const db::DbError& e) {
            QVERIFY2(e.description().startsWith(administratorUpdateText()), qPrintable(e.description()));
        }
        const QString dbver = test::storedDbver(ownerConn);
        test::setVersionRow(ownerConn, QStringLiteral("v2.2.6"), db::kUpdateLevel);
        {
            test::ScriptedPrompter prompts;
            QVERIFY(!SemaVerzioKapu(SemaKapuAblakok{}));
            QCOMPARE(prompts.texts(),
                     QStringList{administratorUpdateText() + QStringLiteral("\nA program nem indítható!")});
            QCOMPARE(kit_->ended, 1);
        }
        // the administrator's run of the set-up program: the update script's block still due, the
        // row-based update's row (kept in the database that setting 14 names), the index
        kit_->writeScript({QStringLiteral("&227"), QStringLiteral("CREATE TABLE t_szkriptbol (a INTEGER)"),
                           QStringLiteral("&&227")});
        test::setVersionRow(ownerConn, QStringLiteral("v2.2.6"), db::kUpdateLevel - 1);
        ownerConn.execute(QStringLiteral("INSERT INTO dbupdt (ID, sql) VALUES (?, ?)"),
                          {db::kUpdateLevel, QStringLiteral("CREATE TABLE t_sorbol (a INTEGER)")});
        InstallationSettings::store(ownerConn, 14, 0, serverText(database, owner, owner));
        const Run updated = setUp(database, owner);
        QVERIFY2(updated.exitCode == 0, qPrintable(updated.err));
        QCOMPARE(test::storedDbver(ownerConn), dbver);
        QCOMPARE(rows(ownerConn, QStringLiteral("SELECT dbver2 FROM alap")), db::kUpdateLevel);
        QVERIFY(ownerConn.hasTable(QStringLiteral("t_szkriptbol")) &&
                ownerConn.hasTable(QStringLiteral("t_sorbol")));
        ensureSchemaAtLogin(munkamenet().fo());
        QCOMPARE(rows(ownerConn,
                      QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'ix_felhaszn_user'")),
                 1);

        // the office's backup restored by the owner into a fresh database: the login role's rights
        // come with it
        const QString backup = kit_->tempPath(QStringLiteral("iroda.bkp"));
        db::backupDatabase(ownerConn, backup);
        const QString restored = unique(QStringLiteral("officecopy"));
        made_.prepend(restored);
        db::Connection admin;
        admin.open(serverText(QStringLiteral("postgres")));
        admin.execute(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 ENCODING 'UTF8'")
                          .arg(restored, owner));
        const Run r = runProgram(QStringLiteral("pg_restore"),
                                 {QStringLiteral("-h"), source.section(u',', 0, 0), QStringLiteral("-p"),
                                  source.section(u',', 1, 1), QStringLiteral("-U"), owner,
                                  QStringLiteral("--no-owner"), QStringLiteral("-d"), restored, backup},
                                 QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        db::Connection copy;
        copy.open(serverText(restored, login, login));
        ensureSchemaAtLogin(copy);
        copy.execute(QStringLiteral("INSERT INTO D_log (Esemeny) VALUES (?)"),
                     {QStringLiteral("másolatban")});
        QCOMPARE(rows(copy, QStringLiteral("SELECT COUNT(*) FROM D_log WHERE Esemeny IN (?, ?)"),
                      {QStringLiteral("belépés"), QStringLiteral("másolatban")}),
                 2);
        QVERIFY_THROWS_EXCEPTION(db::DbError, copy.execute(QStringLiteral("CREATE TABLE sajat (a INTEGER)")));
    }

    // The work that once changed the schema as it went, done by the office's login role: the full
    // deletion of the loaded commission items with its dated copy, the mark of the broadcast
    // messages read at login. A column that only the schema's update may add is left to the
    // administrator, and the login role is refused the row-based update before it is asked.
    void loginRoleWorksWithoutChangingTheSchema() {
        if (test::currentBackend() != QLatin1String("postgresql")) QSKIP("a server's roles");
        const QString database = unique(QStringLiteral("work"));
        const QString owner = unique(QStringLiteral("workowner"));
        const QString login = unique(QStringLiteral("worklogin"));
        makeOffice(database, owner, login);
        if (QTest::currentTestFailed()) return;
        db::Connection ownerConn;
        ownerConn.open(serverText(database, owner, owner));
        auto clerk = std::make_unique<db::Connection>();
        clerk->open(serverText(database, login, login));

        const QString ins = QStringLiteral(
            "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg, betoltve) VALUES (?, 'GEN', 1, ?)");
        clerk->execute(ins, {QStringLiteral("K-1"), 0});
        clerk->execute(ins, {QStringLiteral("K-2"), 3});
        const auto r = commission::import::deleteAllWithCopy(*clerk, QDate(2014, 8, 5));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.deleted, 2);
        QCOMPARE(rows(ownerConn,
                      QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek_copy_item WHERE copy_name = ?"),
                      {QStringLiteral("D_BiztJutalek_201485")}),
                 2);
        QCOMPARE(rows(ownerConn, QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek")), 0);
        const auto again = commission::import::deleteAllWithCopy(*clerk, QDate(2014, 8, 5));
        QVERIFY2(again.error.contains(QStringLiteral("D_BiztJutalek_201485 másolat már létezik")),
                 qPrintable(again.error));
        // the in-force console's statement runs as the console's role that the office's set-up made
        QCOMPARE(insurerlists::runConsoleStatement(*clerk, QStringLiteral("select count(*) from allomany"))
                     .at(0, 0)
                     .toInt(),
                 0);

        const QVariant admin =
            clerk->scalar(QStringLiteral("SELECT FKODJA FROM felhaszn WHERE UkUserID = 'admin'"));
        // the login's broadcast messages, read and marked by the login role
        ownerConn.execute(QStringLiteral("INSERT INTO d_uzi (id, uzenet) VALUES (6, 'hat'), (7, 'hét')"));
        munkamenet().MasodlagosKapcsolatiSzoveg = serverText(database, login, login);
        munkamenet().FelhasznaloKod = admin;
        QStringList shown;
        setModalHandler([&](QDialog& d) {
            auto& w = static_cast<frmUzenet&>(d);
            shown << w.lblUzenet->text();
            w.cmbGomb[0]->click();
        });
        munkamenet().FoKapcsolat = std::move(clerk);
        QVariant maxUzId;
        UzenetekMutatasa(maxUzId);
        setModalHandler({});
        clerk = std::move(munkamenet().FoKapcsolat);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(rows(ownerConn, QStringLiteral("SELECT uzenetid FROM felhaszn WHERE FKODJA = ?"), {admin}),
                 7);
        ownerConn.execute(QStringLiteral("ALTER TABLE felhaszn DROP COLUMN uzenetid"));
        try {
            lastReadMessage(*clerk, admin);
            QFAIL("the login role read a mark that has no column");
        } catch (const db::DbError& e) {
            QVERIFY2(e.description().startsWith(administratorUpdateText()), qPrintable(e.description()));
        }
        QVERIFY(!ownerConn.hasColumn(QStringLiteral("felhaszn"), QStringLiteral("uzenetid")));
        QCOMPARE(lastReadMessage(ownerConn, admin).toInt(), 0);  // the owner's login adds it
        QVERIFY(ownerConn.hasColumn(QStringLiteral("felhaszn"), QStringLiteral("uzenetid")));

        // rows of the row-based update still due: the login role is told before the question
        test::setVersionRow(ownerConn, test::storedDbver(ownerConn), db::kUpdateLevel - 1);
        munkamenet().FoKapcsolat = std::move(clerk);
        test::ScriptedPrompter prompts;
        QVERIFY(!SemaVerzioKapu(SemaKapuAblakok{}));
        QCOMPARE(prompts.texts(),
                 QStringList{administratorUpdateText() + QStringLiteral("\nA program nem indítható!")});
        QCOMPARE(kit_->ended, 1);
    }

    // A backup restores as the installation describes it: the embedded one is a copy put in the
    // place of the database's file, the server's a pg_dump file given to pg_restore in a fresh
    // database. The program opens what was restored, with its rows, past the schema gate.
    void backupRestoresIntoAFreshDatabase() {
        std::unique_ptr<db::Connection> source = test::openFresh();
        source->execute(QStringLiteral("INSERT INTO D_log (Esemeny) VALUES (?)"),
                        {QStringLiteral("mentés előtt")});
        const QString backup = kit_->tempPath(QStringLiteral("kelvora.bkp"));
        db::backupDatabase(*source, backup);
        source.reset();

        QString restoredText;
        if (test::currentBackend() == QLatin1String("sqlite")) {
            const QString file = db::Connection::embeddedPath(QStringLiteral("Visszatoltott"));
            QVERIFY(QFile::copy(backup, file));
            restoredText = QStringLiteral("Provider=QSQLITE;Initial Catalog=Visszatoltott");
        } else {
            const QString database = unique(QStringLiteral("restored"));
            made_ << database;
            db::Connection admin;
            admin.open(serverText(QStringLiteral("postgres")));
            admin.execute(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(database));
            const db::ConnectionText ct = serverParts();
            const QString server = ct.value(QStringLiteral("Data Source"));
            const Run r =
                runProgram(QStringLiteral("pg_restore"),
                           {QStringLiteral("--no-owner"), QStringLiteral("-h"), server.section(u',', 0, 0),
                            QStringLiteral("-p"), server.section(u',', 1, 1), QStringLiteral("-U"),
                            ct.value(QStringLiteral("User ID")), QStringLiteral("-d"), database, backup},
                           QProcessEnvironment::systemEnvironment());
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            restoredText = serverText(database);
        }
        auto restored = std::make_unique<db::Connection>();
        restored->open(restoredText);
        QCOMPARE(rows(*restored, QStringLiteral("SELECT COUNT(*) FROM D_log WHERE Esemeny = ?"),
                      {QStringLiteral("mentés előtt")}),
                 1);
        munkamenet().FoKapcsolat = std::move(restored);
        test::ScriptedPrompter prompts;
        QVERIFY(SemaVerzioKapu(SemaKapuAblakok{}));
        ensureSchemaAtLogin(munkamenet().fo());
        QVERIFY(prompts.requests().isEmpty());
        munkamenet().fo().execute(QStringLiteral("INSERT INTO D_log (Esemeny) VALUES (?)"),
                                  {QStringLiteral("visszatöltés után")});
        QCOMPARE(rows(munkamenet().fo(), QStringLiteral("SELECT COUNT(*) FROM D_log")), 2);
    }

  private:
    // A shared office on the test server as the installation makes it: the roles and the database
    // by the roles script, the schema by the owner with the set-up program.
    void makeOffice(const QString& database, const QString& owner, const QString& login) {
        made_ << database;
        roles_ << login << owner;
        const db::ConnectionText ct = serverParts();
        const QString source = ct.value(QStringLiteral("Data Source"));
        const Run roles = runProgram(
            QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"),
             QStringLiteral("-h"), source.section(u',', 0, 0),
             QStringLiteral("-p"), source.section(u',', 1, 1),
             QStringLiteral("-U"), ct.value(QStringLiteral("User ID")),
             QStringLiteral("-d"), QStringLiteral("postgres"),
             QStringLiteral("-v"), QStringLiteral("dbname=") + database,
             QStringLiteral("-v"), QStringLiteral("owner=") + owner,
             QStringLiteral("-v"), QStringLiteral("owner_password=") + owner,
             QStringLiteral("-v"), QStringLiteral("login=") + login,
             QStringLiteral("-f"), QStringLiteral(KELVORA_SOURCE_ROOT "/scripts/office-roles.sql")},
            QProcessEnvironment::systemEnvironment());
        QVERIFY2(roles.exitCode == 0, qPrintable(roles.err));
        const Run made = setUp(database, owner);
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    }

    // The databases and roles a test made on the shared server go with it.
    void dropServerLeftovers() {
        try {
            db::Connection admin;
            admin.open(serverText(QStringLiteral("postgres")));
            for (const QString& d : std::as_const(made_))
                admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d));
            for (const QString& r : std::as_const(roles_))
                admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(r));
        } catch (const Error& e) {
            qWarning("%s", qPrintable(e.description()));
        }
        made_.clear();
        roles_.clear();
    }

    QTemporaryDir config_;
    std::unique_ptr<test::SchemaUpdateKit> kit_;
    QStringList made_;
    QStringList roles_;
};

}  // namespace tst_installation

QTEST_MAIN(tst_installation::TestInstallation)
#include "tst_installation.moc"
