// Users, rights groups, the catalogue, the backups, the move and the export on both backends.
#include "../shell/logintestkit.h"
#include "admin/adminschema.h"
#include "admin/backupjobs.h"
#include "admin/databaseexport.h"
#include "admin/userstore.h"
#include "common/rules/listexport.h"
#include "common/rules/passwords.h"
#include "common/rules/session.h"
#include "db/databasebackup.h"
#include "db/paths.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "reports/reportlayout.h"
#include "reports/reportoutput.h"
#include "scriptedprompter.h"
#include "shell/afterlogin.h"
#include "shell/registration.h"
#include "shell/schemarights.h"
#include "together.h"

#include <sys/stat.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <latch>

using namespace kelvora;
using namespace kelvora::admin;

class TestAdminStore : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> db_;

    int count(const QString& sql, const QVariantList& values = {}) {
        return db_->scalar(sql, values).toInt();
    }
    void agent(int ukkod, const QString& name, const QString& code = QString()) {
        db_->execute(
            QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (?, ?, ?, ?)"),
            {ukkod, name, code.isEmpty() ? QVariant() : QVariant(code), QStringLiteral("dr.")});
    }
    UserFields fields(const QString& login, int group) {
        UserFields f;
        f.login = login;
        f.group = group;
        f.emailNev = QStringLiteral("Anna");
        f.emailCim = QStringLiteral("anna@example.com");
        return f;
    }
    // The user and the group as the window reads them, with the versions they were read at.
    db::Versioned<UserRow> userRow(int ukkod) {
        for (const auto& u : loadUsers(*db_))
            if (u.record.ukkod == ukkod) return u;
        return {};
    }
    db::Versioned<GroupRow> groupRow(int number) {
        for (const auto& g : loadGroups(*db_))
            if (g.record.number == number) return g;
        return {};
    }
    QStringList grantsOf(int group) {
        const db::ResultSet rs =
            db_->query(QStringLiteral("SELECT JOG FROM JOGALAP WHERE CSOPORT = ? ORDER BY JOG"), {group});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) out << rs.at(r, 0).toString();
        return out;
    }
    // Every file under a folder, as text.
    QString allText(const QString& folder) {
        QString all;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) all += QString::fromLatin1(f.readAll());
        }
        return all;
    }

    // A file's or folder's modes for its owner, its group and the others (0600, 0755...).
    static int modeOf(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    // Every file under the folders whose mode is not 0600, and every folder under them not 0700.
    static QStringList notPrivate(const QStringList& folders) {
        QStringList out;
        for (const QString& folder : folders) {
            QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const int want = QFileInfo(path).isDir() ? 0700 : 0600;
                if (modeOf(path) != want) out << QStringLiteral("%1 %2").arg(modeOf(path), 0, 8).arg(path);
            }
        }
        return out;
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (dir_.path() + "/ws.conf").toUtf8());
        programRegisztracio();
    }
    void init() {
        resetMunkamenet();
        test::freshDataFolder();
        db_ = test::openFresh();
    }

    // A new database has an entry marked "+" for every code the menus, buttons and controls carry,
    // and the administrator group's row; its first start grants that group every code.
    void catalogueOfANewDatabase() {
        db_ = test::openFresh(false);
        ujAdatbazisLetrehoz(*db_, QStringLiteral("jelszó"));
        for (const QString& code : osszesJogKod())
            QVERIFY2(
                count(QStringLiteral("SELECT COUNT(*) FROM JOG WHERE AZON = ? AND ENG = '+'"), {code}) == 1,
                qPrintable(code));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JOG WHERE AZON = '55' AND TIPUS = 'A'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JOG WHERE AZON = '1' AND TIPUS = 'A'")), 1);
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM JOG WHERE AZON = '10' AND TIPUS = 'M' AND HELY = '1'")),
                 1);
        QCOMPARE(loadGroups(*db_).size(), 1);
        QCOMPARE(loadGroups(*db_).first().record.number, -kAdministratorGroup);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM felhaszn WHERE UkJogSzint = ?"),
                       {kAdministratorGroup}),
                 1);
        const QStringList granted = grantsOf(-kAdministratorGroup);
        for (const char* code : {"55", "410501", "410103", "410101"})
            QVERIFY(granted.contains(QString::fromLatin1(code)));
    }

    // An older database gains the entries of codes registered later; the two codes the rights
    // window's buttons gained go to the groups holding 55, once.
    void updateAddsEntriesAndGrants() {
        db_->execute(QStringLiteral("DELETE FROM JOG WHERE AZON IN ('410501', '410103')"));
        db_->execute(QStringLiteral("INSERT INTO JOGALAP (CSOPORT, JOG) VALUES (-2, '55'), (-3, '10')"));
        db::Schema::ensure(*db_);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JOG WHERE AZON IN ('410501', '410103')")), 2);
        QCOMPARE(grantsOf(-2), (QStringList{"410103", "410501", "55"}));
        QCOMPARE(grantsOf(-3), QStringList{"10"});
        db_->execute(QStringLiteral("DELETE FROM JOGALAP WHERE CSOPORT = -2 AND JOG = '410501'"));
        db::Schema::ensure(*db_);
        QCOMPARE(grantsOf(-2), (QStringList{"410103", "55"}));
    }

    // A user created for an agent logs in with the typed password and holds what the group grants.
    void createdUserLogsIn() {
        agent(300, QStringLiteral("Kiss Anna"), QStringLiteral("KA"));
        const int group = saveGroup(*db_, std::nullopt, QStringLiteral("Üzletkötők"), {"10", "19"});
        insertUser(*db_, 300, QStringLiteral("Kiss Anna dr."), fields(QStringLiteral("anna"), -group),
                   QStringLiteral("Titok 1"));
        const QString stored =
            db_->scalar(QStringLiteral("SELECT UkPSW FROM felhaszn WHERE UKKOD = 300")).toString();
        QVERIFY(JelszoHashelt(stored));
        QVERIFY(!stored.contains(QStringLiteral("Titok")));
        QCOMPARE(count(QStringLiteral("SELECT FKODJA FROM felhaszn WHERE UKKOD = 300")), 300);
        const QVector<db::Versioned<UserRow>> users = loadUsers(*db_);
        QCOMPARE(users.size(), 1);
        QCOMPARE(users[0].record.nev, QStringLiteral("Kiss Anna"));
        QCOMPARE(users[0].record.fneve, QStringLiteral("Kiss Anna dr."));
        BejelentkezesiAdatok a = test::fieldsForLastDatabase();
        a.felhasznalo = QStringLiteral("anna");
        a.jelszo = QStringLiteral("Titok 1");
        test::ScriptedPrompter p;
        QCOMPARE(Bejelentkezes::belep(a, {}), BelepesEredmeny::Sikeres);
        QVariant lastMessage;
        QVERIFY(BejelentkezesUtan(nullptr, lastMessage));
        QCOMPARE(jogKodok(munkamenet().JogLista), (QStringList{"10", "19"}));
        QCOMPARE(munkamenet().JogSzint, -group);
    }

    // A login name is one user's; an agent has one user; the picker lists agents without one.
    void loginNamesAndAgents() {
        test::addUser(*db_, 1, QStringLiteral("admin"), JelszoTaroltForma(QStringLiteral("x")), 6);
        agent(301, QStringLiteral("Kiss Anna"));
        agent(302, QStringLiteral("Kiss Béla"));
        agent(1, QStringLiteral("Kiss Cecil"));  // the administrator's key, not an agent's user
        insertUser(*db_, 301, QStringLiteral("Kiss Anna dr."), fields(QStringLiteral("kiss"), 6),
                   QStringLiteral("a"));
        QVERIFY(loginTaken(*db_, QStringLiteral("KISS"), 302));
        QVERIFY(!loginTaken(*db_, QStringLiteral("kiss"), 301));
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, insertUser(*db_, 302, QStringLiteral("Kiss Béla"), fields(QStringLiteral("kiss"), 6),
                                    QStringLiteral("b")));
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, insertUser(*db_, 301, QStringLiteral("x"), fields(QStringLiteral("masik"), 6),
                                    QStringLiteral("b")));
        const db::ResultSet free = agentsWithoutUser(*db_, QStringLiteral("kiss"), true, false);
        QCOMPARE(free.recordCount(), 1);
        QCOMPARE(free.at(0, QStringLiteral("UKKOD")).toInt(), 302);
        const auto rows = agentPickerRows(free, true);
        QCOMPARE(rows[0][3].toString(), QStringLiteral("Kiss Béla dr."));
        QCOMPARE(rows[0][2].toInt(), 302);
        insertUser(*db_, 302, QStringLiteral("Kiss Béla dr."), fields(QStringLiteral("bela"), 6),
                   QStringLiteral("b"));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 updateUser(*db_, userRow(301), fields(QStringLiteral("BELA"), 6)));
        updateUser(*db_, userRow(301), fields(QStringLiteral("anna"), 7));
        QCOMPARE(loadUsers(*db_).first().record.group, 7);
    }

    // Two workstations giving two agents one login name in two letter cases at once, each having
    // checked the name before either stores it (on the server): one user gets it, the other is told
    // the name is taken.
    void oneLoginNameInTwoLetterCasesAtOnce() {
        agent(301, QStringLiteral("Kiss Ödön"));
        agent(302, QStringLiteral("Kiss Ödönné"));
        const QString text = test::lastConnectionText();
        std::latch checked(2);
        const auto workstation = [&](int ukkod, const QString& login) {
            return [&, ukkod, login] {
                db::Connection c;
                c.open(text);
                test::meetBefore(c, checked, QStringLiteral("INSERT INTO felhaszn"));
                insertUser(c, ukkod, QStringLiteral("Kiss Ödön"), fields(login, 6), QStringLiteral("x"));
            };
        };
        QStringList failures = test::runTogether(
            {workstation(301, QStringLiteral("ödön")), workstation(302, QStringLiteral("ÖDÖN"))});
        failures.removeAll(QString());
        QCOMPARE(failures, QStringList{QStringLiteral("A felhasználónév már foglalt!")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM felhaszn WHERE UKKOD IN (301, 302)")), 1);
    }

    // An older database holding two login names that differ in letter case only: each schema update
    // names both and keeps both users, without the unique key; once one is renamed the key is made.
    void loginNamesDifferingInCaseAtTheSchemaUpdate() {
        const auto hasKey = [this] {
            return count(db_->backend() == db::Backend::PostgreSQL
                             ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = "
                                              "current_schema() AND indexname = 'ux_felhaszn_login'")
                             : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                              "'ux_felhaszn_login'")) == 1;
        };
        QVERIFY(hasKey());
        db_->execute(QStringLiteral("DROP INDEX ux_felhaszn_login"));
        test::addUser(*db_, 401, QStringLiteral("Őrs"), QStringLiteral("x"), 6);
        test::addUser(*db_, 402, QStringLiteral("ŐRS"), QStringLiteral("x"), 6);
        test::addUser(*db_, 403, QStringLiteral("Ors"), QStringLiteral("x"), 6);  // another name
        for (int update = 0; update < 2; ++update) {
            test::ScriptedPrompter prompter;
            ensureSchemaAtLogin(*db_);
            QCOMPARE(prompter.requests().size(), 1);
            QVERIFY2(prompter.lastText().contains(QStringLiteral("„ŐRS” és „Őrs” felhasználónév")),
                     qPrintable(prompter.lastText()));
            QVERIFY(!prompter.lastText().contains(QStringLiteral("„Ors”")));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM felhaszn WHERE FKODJA IN (401, 402, 403)")),
                     3);
            QVERIFY(!hasKey());
        }
        db_->execute(QStringLiteral("UPDATE felhaszn SET UkUserID = 'Őrs2' WHERE FKODJA = 402"));
        test::ScriptedPrompter prompter;
        ensureSchemaAtLogin(*db_);
        QVERIFY(prompter.requests().isEmpty());
        QVERIFY(hasKey());
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 test::addUser(*db_, 404, QStringLiteral("őRS2"), QStringLiteral("x"), 6));
    }

    // A statement that moves the user's version between the list and the change: one that changed
    // none of the columns the change writes (a login's message mark, the password a login stores,
    // the e-mail name written back as it was) refuses nothing; one that changed such a column
    // refuses the change, and the user keeps what it wrote.
    void userChangedMeanwhile_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("stored");
        QTest::newRow("the login's message mark") << "uzenetid = 0" << true;
        QTest::newRow("the password") << "UkPSW = 'más'" << true;
        QTest::newRow("the e-mail name written back") << "EMailNev = 'Anna'" << true;
        QTest::newRow("the e-mail address") << "EmailCim = 'anna@masik.hu'" << false;
        QTest::newRow("the group") << "UkJogSzint = 5" << false;
    }
    void userChangedMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, stored);
        agent(301, QStringLiteral("Kiss Anna"));
        insertUser(*db_, 301, QStringLiteral("Kiss Anna dr."), fields(QStringLiteral("kiss"), 6),
                   QStringLiteral("a"));
        const db::Versioned<UserRow> listed = userRow(301);
        db::Connection other;
        other.open(db_->connectionText());
        other.execute(QStringLiteral("UPDATE felhaszn SET %1, %2 WHERE UKKOD = 301")
                          .arg(meanwhile, db::rowVersionBump()));
        UserFields typed = fields(QStringLiteral("kiss"), 6);
        typed.ctarifa = 1;
        if (stored) {
            updateUser(*db_, listed, typed);
        } else {
            QVERIFY_THROWS_EXCEPTION(db::RowChanged, updateUser(*db_, listed, typed));
        }
        QCOMPARE(userRow(301).record.ctarifa, stored ? 1 : 0);
    }

    // New groups number -1, then -2; a save that fails midway leaves the grants as they were.
    void groupsNumberedAndSavedWhole() {
        db_->execute(QStringLiteral("DELETE FROM felhaszn"));
        QCOMPARE(saveGroup(*db_, std::nullopt, QStringLiteral("Első"), {"1"}), -1);
        QCOMPARE(saveGroup(*db_, std::nullopt, QStringLiteral("Második"), {"2", "3"}), -2);
        db_->setStatementObserver([](const QString& sql, const QVariantList& values) {
            if (sql.startsWith(QStringLiteral("INSERT INTO JOGALAP")) &&
                values.value(1) == QStringLiteral("4"))
                throw db::DbError(QStringLiteral("a lemez megtelt"));
        });
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 saveGroup(*db_, groupRow(-2), QStringLiteral("Más név"), {"2", "4", "5"}));
        db_->setStatementObserver({});
        QCOMPARE(grantsOf(-2), (QStringList{"2", "3"}));
        QCOMPARE(loadGroups(*db_).last().record.name, QStringLiteral("Második"));
        QCOMPARE(saveGroup(*db_, groupRow(-2), QStringLiteral(" Más név "), {"4"}), -2);
        QCOMPARE(grantsOf(-2), QStringList{"4"});
        QCOMPARE(loadGroups(*db_).last().record.name, QStringLiteral(" Más név "));
    }

    // Two workstations making a group at once get two numbers.
    void newGroupsAtOnce() {
        db_->execute(QStringLiteral("DELETE FROM felhaszn"));
        const QString text = test::lastConnectionText();
        const auto job = [text](const QString& name) {
            return [text, name] {
                db::Connection c;
                c.open(text);
                saveGroup(c, std::nullopt, name, {"1"});
            };
        };
        const QStringList failures = test::runTogether({job(QStringLiteral("A")), job(QStringLiteral("B"))});
        QCOMPARE(failures, (QStringList{QString(), QString()}));
        const QVector<db::Versioned<GroupRow>> groups = loadGroups(*db_);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].record.number, -1);
        QCOMPARE(groups[1].record.number, -2);
    }

    void deletingAGroup() {
        agent(303, QStringLiteral("Nagy Ödön"));
        const int used = saveGroup(*db_, std::nullopt, QStringLiteral("Tagokkal"), {"1"});
        const int unused = saveGroup(*db_, std::nullopt, QStringLiteral("Üres"), {"1", "2"});
        insertUser(*db_, 303, QStringLiteral("Nagy Ödön"), fields(QStringLiteral("odon"), -used),
                   QStringLiteral("x"));
        QVERIFY(!deleteGroup(*db_, used));
        QCOMPARE(grantsOf(used), QStringList{"1"});
        QVERIFY(deleteGroup(*db_, unused));
        QCOMPARE(grantsOf(unused), QStringList());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM felhaszn WHERE UkJogSzint = ?"), {unused}), 0);
    }

    // The folder backup of 5 March, twice the same day: the second takes a running suffix.
    void folderBackups() {
        const QString folder = dir_.path() + QStringLiteral("/mentes_") + test::currentBackend();
        QDir().mkpath(folder);
        const QString first = folderBackup(*db_, folder, QDate(2026, 3, 5));
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("kelvora_202635.bak"));
        QVERIFY(QFileInfo(first).size() > 0);
        const QString second = folderBackup(*db_, folder, QDate(2026, 3, 5));
        QVERIFY(second != first);
        QVERIFY(QFileInfo(second).fileName().startsWith(QStringLiteral("kelvora_202635")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, folderBackup(*db_, folder + "/nincs", QDate(2026, 3, 5)));
    }

    // What the jobs write holds the client register: the data folder is its owner's only (also one
    // made before with wider modes), and every file written there or into a folder the user chose
    // is 0600: the embedded database (new, or made before), the backup window's and the closing's
    // backups, the database export, a list file, a PDF.
    void filesAreTheOwnersOnly() {
        const QString data = test::freshDataFolder();
        QFile::setPermissions(data, QFileDevice::Permissions(0x7755));
        QCOMPARE(modeOf(dataFolder()), 0700);
        QFile older(db::Connection::embeddedPath(QStringLiteral("Regi")));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.close();
        QFile::setPermissions(older.fileName(), QFileDevice::Permissions(0x6644));
        for (const char* name : {"Regi", "Uj"}) {
            db::Connection c;
            c.open(QStringLiteral("Provider=QSQLITE;Initial Catalog=%1").arg(QString::fromLatin1(name)),
                   true);
            c.execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
            c.execute(QStringLiteral("INSERT INTO t (a) VALUES (1)"));
            QCOMPARE(modeOf(db::Connection::embeddedPath(QString::fromLatin1(name))), 0600);
        }

        const QString chosen = dir_.path() + QStringLiteral("/valasztott_") + test::currentBackend();
        QDir(chosen).removeRecursively();
        QDir().mkpath(chosen + QStringLiteral("/export"));
        const QString bak = folderBackup(*db_, chosen, QDate(2026, 3, 5));
        const QString bkp = db::backupFilePath(db::dataBackupFolder(), QStringLiteral("Iroda"),
                                               QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
        db::backupDatabase(*db_, bkp);
        db_->execute(QStringLiteral("INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM) VALUES (1, 'K-1')"));
        QVERIFY(!exportDatabase(*db_, chosen + QStringLiteral("/export")).isEmpty());
        const QString list = ListaExportIr(
            ListRows({QStringLiteral("UGNEV")}, {{QStringLiteral("Kiss Anna")}}), QStringLiteral("ugyfelek"));
        const QString pdf = chosen + QStringLiteral("/lista.pdf");
        reports::writePdf(reports::ReportLayout{}, pdf, QStringLiteral("Lista"));
        for (const QString& f : {bak, bkp, list, pdf}) QCOMPARE(modeOf(f), 0600);
        QCOMPARE(modeOf(dataFolder()), 0700);
        QCOMPARE(notPrivate({dataFolder(), chosen + QStringLiteral("/export")}), QStringList());
    }

    // No setting 38: no move; the setting names the target.
    void moveTargetSetting() {
        QVERIFY(!moveTarget(*db_));
        db_->execute(QStringLiteral("INSERT INTO D_Set (ID, megj2) VALUES (38, ?)"),
                     {QStringLiteral(" masolat ")});
        QCOMPARE(*moveTarget(*db_), QStringLiteral("masolat"));
        QCOMPARE(moveCaption(QStringLiteral("masolat")),
                 QStringLiteral("Adatbázis áttétele a masolat adatbázisba."));
    }

    // The move into a fresh target, into one with rows, and one failing midway, which leaves the
    // target as it was.
    void moves() {
        const bool pg = test::currentBackend() == QLatin1String("postgresql");
        const QString target = QStringLiteral("kelvora_move_%1").arg(QCoreApplication::applicationPid());
        std::unique_ptr<db::Connection> server;
        if (pg) {
            server = std::make_unique<db::Connection>();
            server->open(db::siblingConnectionText(test::lastConnectionText(), QStringLiteral("postgres")));
            server->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target));
            server->execute(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(target));
        }
        const QString targetText = db::siblingConnectionText(test::lastConnectionText(), target);
        db_->execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (900, 'forras')"));
        db::moveDatabase(*db_, target);
        const auto targetValue = [&] {
            db::Connection t;
            t.open(targetText);
            return t.scalar(QStringLiteral("SELECT Ertek FROM D_Set WHERE ID = 900")).toString();
        };
        QCOMPARE(targetValue(), QStringLiteral("forras"));
        db_->execute(QStringLiteral("UPDATE D_Set SET Ertek = 'masodik' WHERE ID = 900"));
        db::moveDatabase(*db_, target);  // into a target with rows
        QCOMPARE(targetValue(), QStringLiteral("masodik"));
        {
            db::Connection t;
            t.open(targetText);
            QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM D_Set WHERE ID = 900")).toInt(), 1);
            // something in the target that the restore cannot replace makes the move fail midway
            if (pg) t.execute(QStringLiteral("CREATE VIEW akadaly AS SELECT ID FROM D_Set"));
        }
        if (!pg) QDir().mkpath(db::Connection::embeddedPath(target) + QStringLiteral(".partial/x"));
        db_->execute(QStringLiteral("UPDATE D_Set SET Ertek = 'harmadik' WHERE ID = 900"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::moveDatabase(*db_, target));
        QCOMPARE(targetValue(), QStringLiteral("masodik"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::moveDatabase(*db_, QStringLiteral("rossz;nev")));
        if (pg) server->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target));
    }

    // Every database but those skipped; a failed one is named, and the closing message says so.
    void allDatabases() {
        const auto now = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7)); };
        if (test::currentBackend() == QLatin1String("postgresql")) {
            const QString own = db::Connection::resolve(test::lastConnectionText()).database;
            QStringList skip = db::serverDatabases(*db_);
            skip.removeAll(own);
            const AllBackupsResult all = backupAllDatabases(*db_, skip, now, {});
            // Other test programs make and drop their own databases on the shared server meanwhile:
            // only this test's database is looked at.
            AllBackupsResult r;
            for (const QString& f : all.written)
                if (QFileInfo(f).fileName().startsWith(QStringLiteral("kelvora_%1_").arg(own)))
                    r.written << f;
            for (const QString& f : all.failed)
                if (f.contains(own)) r.failed << f;
            QCOMPARE(r.failed, QStringList());
            QCOMPARE(r.written.size(), 1);
            QCOMPARE(QFileInfo(r.written[0]).fileName(),
                     QStringLiteral("kelvora_%1_20260305_0907.bkp").arg(own));
            QCOMPARE(allBackupsMessage(r), QStringLiteral("Az adatbázisok mentése megtörtént."));
            return;
        }
        for (const char* name : {"Iroda", "Masik", "Kihagyott"}) {
            db::Connection c;
            c.open(db::siblingConnectionText(test::lastConnectionText(), QString::fromLatin1(name)), true);
            c.execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        }
        QFile bad(db::Connection::embeddedPath(QStringLiteral("Serult")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(
            "ez nem adatbázis, csak szöveg, elég hosszan ahhoz, hogy fejlécnek látsszon...............");
        bad.close();
        QStringList heard;
        const AllBackupsResult r = backupAllDatabases(*db_, {QStringLiteral("Kihagyott")}, now,
                                                      [&](const QString& n) { heard << n; });
        QCOMPARE(heard, (QStringList{"Iroda", "Kihagyott", "Masik", "Serult"}));
        QCOMPARE(r.written.size(), 2);
        QCOMPARE(QFileInfo(r.written[0]).fileName(), QStringLiteral("kelvora_Iroda_20260305_0907.bkp"));
        QVERIFY(QFileInfo(r.written[0]).absolutePath().endsWith(QStringLiteral("/Backups")));
        QCOMPARE(r.failed.size(), 1);
        QVERIFY(r.failed[0].startsWith(QStringLiteral("Serult: ")));
        QVERIFY(allBackupsMessage(r).contains(QStringLiteral("Serult")));
    }

    // Every table with rows as its own list file, numbered on; empty tables none; no secret.
    void exportTables() {
        db_ = test::openFresh(false);
        ujAdatbazisLetrehoz(*db_, QStringLiteral("Nagyon titkos jelszó"));
        db_->execute(
            QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (14, ?)"),
            {QStringLiteral("Provider=QPSQL;Data Source=szerver;User ID=iroda;Password=SzerverTitok;")});
        db_->execute(
            QStringLiteral("INSERT INTO szotar (TKOD, KOD, NEV) VALUES ('X', 'JELSZO', 'SzotarTitok')"));
        db_->execute(QStringLiteral("INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM) VALUES (1, 'K-1')"));
        const QString folder = dir_.path() + QStringLiteral("/export_") + test::currentBackend();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QStringList first = exportDatabase(*db_, folder);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Szerzek0.xls")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/felhaszn0.xls")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/D_log0.xls")));  // an empty table
        const QStringList second = exportDatabase(*db_, folder);
        QCOMPARE(second.size(), first.size());
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Szerzek1.xls")));
        const QString all = allText(folder);
        QVERIFY(all.contains(QStringLiteral("K-1")));
        for (const char* secret : {"argon2", "SzerverTitok", "SzotarTitok"})
            QVERIFY2(!all.contains(QString::fromLatin1(secret)), secret);
        // a folder that is not there stops the export with its reason
        QVERIFY_THROWS_EXCEPTION(ListaExportHiba, exportDatabase(*db_, folder + QStringLiteral("/nincs")));
    }
};

QTEST_MAIN(TestAdminStore)
#include "tst_adminstore.moc"
