// Connecting, authenticating and the login audit, on both backends.
#include "common/rules/passwords.h"
#include "db/dberror.h"
#include "logintestkit.h"
#include "scriptedprompter.h"
#include "services/httpkeres.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

// Runs Bejelentkezes::belep() against a newly made database and checks the outcome through the
// returned value, the messages caught by the scripted prompter and the rows in D_log and felhaszn.
// The backend rows repeat each test, and init() gives every run an emptied session, a new database
// and login fields that lead to it. A test adds its users, creates the prompter and logs in
// through login() or, where the two callbacks matter, through belep() directly. The address page
// setting is cleared by the tests that set it, since init() does not do so.
class TestLoginFlow : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> db_;
    BejelentkezesiAdatok fields_;

    // Passes empty callbacks, so neither an address lookup nor a profile save takes part. It
    // changes a copy, and fields_ keeps pointing at the test's database.
    BelepesEredmeny login(const QString& user, const QString& password) {
        BejelentkezesiAdatok a = fields_;
        a.felhasznalo = user;
        a.jelszo = password;
        return Bejelentkezes::belep(a, {});
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (dir.path() + "/ws.conf").toUtf8());
        test::freshDataFolder();
        db::registerCoreSchema();
    }
    void init() {
        // Nothing of the previous login may carry over into the new database. The fields come last
        // because they describe the database that openFresh() has just made.
        resetMunkamenet();
        db_ = test::openFresh();
        fields_ = test::fieldsForLastDatabase();
    }

    void wrongUserName() {
        test::addUser(*db_, 1, "anna", JelszoTaroltForma("jó"));
        test::ScriptedPrompter p;
        QCOMPARE(login("nincs", "jó"), BelepesEredmeny::NemLetezoFelhasznalo);
        QCOMPARE(p.texts(), QStringList{"Nem létező felhasználó!"});
        QCOMPARE(p.requests().first().title, QStringLiteral("Login"));
        const db::ResultSet rs = db_->query("SELECT Felhasznalo, FelhID, Esemeny, Idopont FROM D_log");
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("nincs"));
        // The typed name is logged although no row in felhaszn matches it, so there is no id to
        // store and FelhID is null, not 0.
        QVERIFY(rs.at(0, 1).isNull());
        QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("Sikertelen bejelentkezés (rossz felhasználónév)."));
        QVERIFY(qAbs(rs.at(0, 3).toDateTime().secsTo(QDateTime::currentDateTime())) < 120);
        QVERIFY(!munkamenet().fo().isOpen());
    }

    void wrongAndNullPasswords() {
        test::addUser(*db_, 1, "anna", JelszoTaroltForma("jó"));
        // A typed null, not an empty text: this user has no stored password, and an empty entry
        // must not match that. An empty stored text does match, as
        // legacyPasswordAcceptedOnceThenHashed() shows.
        test::addUser(*db_, 2, "béla", QVariant(QMetaType::fromType<QString>()));
        test::ScriptedPrompter p;
        QCOMPARE(login("anna", "Jó"), BelepesEredmeny::RosszJelszo);
        QCOMPARE(login("béla", ""), BelepesEredmeny::RosszJelszo);
        QCOMPARE(p.texts(),
                 (QStringList{"Érvénytelen jelszó! Próbálja újra!", "Érvénytelen jelszó! Próbálja újra!"}));
        QCOMPARE(test::logCount(*db_, "Sikertelen bejelentkezés (rossz jelszó)."), 2);
    }

    void userNameIgnoresLetterCaseNotAccents() {
        test::addUser(*db_, 7, "Árpád", JelszoTaroltForma("x"), 1, "Kis Árpád");
        test::ScriptedPrompter p;
        // Accented capitals are folded like plain ones, so "ÁRPÁD" finds "Árpád", while "Arpad" is
        // a different name. The log line takes the full name and the stored spelling, not the
        // typed one.
        QCOMPARE(login("ÁRPÁD", "x"), BelepesEredmeny::Sikeres);
        QCOMPARE(login("Arpad", "x"), BelepesEredmeny::NemLetezoFelhasznalo);
        const db::ResultSet rs =
            db_->query("SELECT Felhasznalo, FelhID FROM D_log WHERE Esemeny = 'Sikeres bejelentkezés.'");
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("Kis Árpád/Árpád"));
        QCOMPARE(rs.at(0, 1).toInt(), 7);
    }

    void legacyPasswordAcceptedOnceThenHashed() {
        test::addUser(*db_, 1, "anna", "Régi jelszó");
        test::ScriptedPrompter p;
        // The refused attempts come before the good one, so they also show that a failure leaves
        // the stored plain text usable. Another first letter or a trailing space makes it a
        // different password.
        QCOMPARE(login("anna", "régi jelszó"), BelepesEredmeny::RosszJelszo);
        QCOMPARE(login("anna", "Régi jelszó "), BelepesEredmeny::RosszJelszo);
        QCOMPARE(login("anna", "Régi jelszó"), BelepesEredmeny::Sikeres);
        const QString stored = db_->scalar("SELECT UkPSW FROM felhaszn WHERE FKODJA = 1").toString();
        QVERIFY(JelszoHashelt(stored));
        QCOMPARE(login("anna", "Régi jelszó"), BelepesEredmeny::Sikeres);
        QCOMPARE(login("anna", "régi jelszó"), BelepesEredmeny::RosszJelszo);
        // An empty stored text counts as a password, unlike null. It is also replaced by a hash at
        // the first login, and an empty entry still matches afterwards.
        test::addUser(*db_, 2, "üres", "");
        QCOMPARE(login("üres", ""), BelepesEredmeny::Sikeres);
        QVERIFY(JelszoHashelt(db_->scalar("SELECT UkPSW FROM felhaszn WHERE FKODJA = 2").toString()));
        QCOMPARE(login("üres", ""), BelepesEredmeny::Sikeres);
    }

    void unreachableOrUnknownDatabase() {
        test::addUser(*db_, 1, "anna", "x");
        test::ScriptedPrompter p;
        BejelentkezesiAdatok a = fields_;
        a.felhasznalo = "anna";
        a.jelszo = "x";
        // With no server the database is a file, so a path to a missing file is used; otherwise
        // the server is right and only the database name is unknown.
        a.adatbazis = a.szerver.isEmpty() ? dir.path() + "/nincs.sqlite" : QStringLiteral("nincs_ilyen_db");
        QCOMPARE(Bejelentkezes::belep(a, {}), BelepesEredmeny::Hiba);
        QVERIFY(p.lastText().startsWith("Hiba történt az adatbázishoz kapcsolódáskor.\nA hiba leírása: "));
        // The message must not reveal the database password. Every text contains the empty text,
        // so when there is no password a control character is looked for, and the check can still
        // pass.
        QVERIFY(!p.lastText().contains(a.adatbazisJelszo.isEmpty() ? "\x01" : a.adatbazisJelszo));
        a.adatbazis = fields_.adatbazis;
        a.szerver = QStringLiteral("127.0.0.1,1");  // nothing listens there
        QCOMPARE(Bejelentkezes::belep(a, {}), BelepesEredmeny::Hiba);
        QVERIFY(p.lastText().startsWith("Hiba történt az adatbázishoz kapcsolódáskor."));
        QCOMPARE(test::logCount(*db_, "Sikeres bejelentkezés."), 0);
    }

    void profileSavedBeforeThePasswordCheck() {
        test::addUser(*db_, 1, "anna", "x");
        test::ScriptedPrompter p;
        int saved = 0;
        BejelentkezesiAdatok a = fields_;
        a.felhasznalo = "anna";
        a.jelszo = "rossz";
        // The second callback runs although the password is then refused: saved becomes 1 while
        // the result is RosszJelszo.
        QCOMPARE(Bejelentkezes::belep(a, {{}, [&] { ++saved; }}), BelepesEredmeny::RosszJelszo);
        QCOMPARE(saved, 1);
        // a profile that cannot be written ends the attempt with the connection-failure message
        QCOMPARE(Bejelentkezes::belep(a, {{}, [] { throw std::runtime_error("írásvédett"); }}),
                 BelepesEredmeny::Hiba);
        QCOMPARE(p.lastText(),
                 QStringLiteral("Hiba történt az adatbázishoz kapcsolódáskor.\nA hiba leírása: írásvédett"));
    }

    void addressPageThatDoesNotAnswer() {
        // nothing listens on port 1: the plain request reports its failure, the login goes on outside the
        // office
        Workstation::setValue("NyilvanosCimOldal", "http://127.0.0.1:1/ip.php");
        Workstation::setValue("IrodaiNyilvanosCim", "198.51.100.7");
        test::addUser(*db_, 1, "anna", "x");
        test::ScriptedPrompter p;
        BejelentkezesiAdatok a = fields_;
        a.felhasznalo = "anna";
        a.jelszo = "x";
        const auto lookup = [](const QString& cim) { return HttpKeresKuld(cim, {}, {}, {}, {}); };
        QCOMPARE(Bejelentkezes::belep(a, {lookup, {}}), BelepesEredmeny::Sikeres);
        QCOMPARE(p.requests().size(), 1);
        QVERIFY(!p.lastText().isEmpty());
        Workstation::setValue("NyilvanosCimOldal", "");
    }

    void officeAddressDecidesTheSubstitution() {
        Workstation::setValue("NyilvanosCimOldal", "http://cim.example/ip");
        Workstation::setValue("IrodaiNyilvanosCim", "198.51.100.7");
        Workstation::setValue("OnlineSzerverKulso", "kulso.example,1433");
        Workstation::setValue("OnlineSzerverIrodai", "belso,1433");
        db_->execute(
            "INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\") VALUES (14, '0', 'Data "
            "Source=kulso.example,1433;Initial Catalog=web')");
        test::addUser(*db_, 1, "anna", "x");
        test::ScriptedPrompter p;
        BejelentkezesiAdatok a = fields_;
        a.felhasznalo = "anna";
        a.jelszo = "x";
        QString asked;
        // The office address is recognised inside a longer reply, so the page need not return the
        // bare address. It matches IrodaiNyilvanosCim, and kulso.example,1433 in the stored text
        // becomes belso,1433.
        QCOMPARE(Bejelentkezes::belep(a, {[&](const QString& url) {
                                              asked = url;
                                              return QStringLiteral("Az ön címe: 198.51.100.7");
                                          },
                                          {}}),
                 BelepesEredmeny::Sikeres);
        QCOMPARE(asked, QStringLiteral("http://cim.example/ip"));
        QCOMPARE(munkamenet().MasodlagosKapcsolatiSzoveg,
                 QStringLiteral("Data Source=belso,1433;Initial Catalog=web"));
        // An empty reply does not match the office address. The outside name is back, so the
        // second login does not build on the text changed by the first.
        QCOMPARE(Bejelentkezes::belep(a, {[](const QString&) { return QString(); }, {}}),
                 BelepesEredmeny::Sikeres);
        QCOMPARE(munkamenet().MasodlagosKapcsolatiSzoveg,
                 QStringLiteral("Data Source=kulso.example,1433;Initial Catalog=web"));
        Workstation::setValue("NyilvanosCimOldal", "");
    }
};

QTEST_MAIN(TestLoginFlow)
#include "tst_loginflow.moc"
