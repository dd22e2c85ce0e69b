// Start modes, login profiles, password form and the main connection text: no database needed.
#include "common/rules/passwords.h"
#include "common/rules/workstation.h"
#include "shell/loginflow.h"
#include "shell/loginprofile.h"
#include "shell/secretstore.h"
#include "shell/startmode.h"
#include "shell/startup.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

// Qt Test runs the private slots in declaration order on one object, and a slot named with _data
// feeds its rows to the slot of the same name. The temporary folder, the secrets and the
// workstation values carry over from one test to the next, so a new test has to set what it relies
// on.
class TestStartLogin : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Stands in for the protected password store, so the profile tests leave nothing in the store
    // of the machine they run on. The callbacks given to SecretStore capture this object and use
    // the map directly.
    QMap<QString, QString> secrets;

  private slots:
    void initTestCase() {
        // Both paths are set before the first test, and both lie in the temporary folder, which is
        // removed together with the test object.
        qputenv("KELVORA_DATA", (dir.path() + "/data").toUtf8());
        qputenv("KELVORA_SETTINGS", (dir.path() + "/ws.conf").toUtf8());
        SecretStore::setBackend({[this](const QString& k) -> std::optional<QString> {
                                     // A missing key gives an empty optional, which keeps "nothing
                                     // stored" apart from a stored empty password.
                                     if (!secrets.contains(k)) return std::nullopt;
                                     return secrets.value(k);
                                 },
                                 [this](const QString& k, const QString& v) {
                                     secrets[k] = v;
                                     return true;
                                 }});
    }

    // The first character after trimming is the mode, valid or not. The number is expected only
    // from three characters on: "312" gives 3 and 12, while the two-character "31" and "x2" give
    // no number. Text without digits in the number's place counts as 0, as in "3 a" and
    // "-platform".
    void startLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("szam");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << ""
                               << ""
                               << "" << true;
        QTest::newRow("blanks") << "    "
                                << ""
                                << "" << true;
        QTest::newRow("blanks around 3") << "  3  "
                                         << "3"
                                         << "" << true;
        QTest::newRow("312") << "312"
                             << "3"
                             << "12" << true;
        QTest::newRow("3 blank 12") << "3 12"
                                    << "3"
                                    << "12" << true;
        QTest::newRow("31") << "31"
                            << "3"
                            << "" << true;
        QTest::newRow("3 blank letter") << "3 a"
                                        << "3"
                                        << "0" << true;
        QTest::newRow("2 with 3") << "2 3"
                                  << "2"
                                  << "3" << true;
        QTest::newRow("4") << "4"
                           << "4"
                           << "" << false;
        QTest::newRow("letter") << "x2"
                                << "x"
                                << "" << false;
        QTest::newRow("dash") << "-platform"
                              << "-"
                              << "0" << false;
    }
    void startLine() {
        QFETCH(QString, line);
        QFETCH(QString, mod);
        QFETCH(QString, szam);
        QFETCH(bool, valid);
        const InditasiAdatok a = inditasiSorErtelmez(line);
        QCOMPARE(a.mod, mod);
        QCOMPARE(a.szam, szam);
        QCOMPARE(a.ervenyes(), valid);
    }

    // The mode is judged before any window is created: a start line with mode 4 makes Main return
    // false and leaves no top-level widget behind.
    void invalidModeShowsNothing() {
        QVERIFY(!Main(QStringLiteral("4abc")));
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void passwordForms() {
        const QString stored = JelszoTaroltForma(QStringLiteral("Titok 1"));
        QVERIFY(JelszoHashelt(stored));
        QVERIFY(!stored.contains(QStringLiteral("Titok")));
        QVERIFY(stored != JelszoTaroltForma(QStringLiteral("Titok 1")));  // salted anew each time
        QVERIFY(JelszoEgyezik(QStringLiteral("Titok 1"), stored));
        // Letter case and a trailing blank both count, in the hashed form as well as in the plain
        // values below.
        QVERIFY(!JelszoEgyezik(QStringLiteral("titok 1"), stored));
        QVERIFY(!JelszoEgyezik(QStringLiteral("Titok 1 "), stored));
        // legacy plain values: exact
        QVERIFY(JelszoEgyezik(QStringLiteral("abc"), QStringLiteral("abc")));
        QVERIFY(!JelszoEgyezik(QStringLiteral("ABC"), QStringLiteral("abc")));
        QVERIFY(!JelszoEgyezik(QStringLiteral("abc "), QStringLiteral("abc")));
        // A null typed text equals a stored empty one. What decides is whether the stored value is
        // null: the two null QVariants that follow, typed and untyped, refuse the same input.
        QVERIFY(JelszoEgyezik(QString(), QStringLiteral("")));
        // null never matches
        QVERIFY(!JelszoEgyezik(QString(), QVariant(QMetaType::fromType<QString>())));
        QVERIFY(!JelszoEgyezik(QString(), QVariant()));
        QVERIFY(JelszoEgyezik(QString(), JelszoTaroltForma(QString())));
        QCOMPARE(veletlenJelszo().size(), 12);
    }

    // The program hashes at libsodium's interactive work (64 MiB, two passes); the tests hash at the
    // least, and a hash of either work verifies, since its work is read from the hash itself.
    void hashWork_data() {
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QString>("parameters");
        // The m field of an Argon2 hash counts KiB, so 65536 is 64 MiB, and 8 is the smallest
        // amount the algorithm accepts for one lane.
        QTest::newRow("delivered") << true << QStringLiteral("$m=65536,t=2,p=1$");
        QTest::newRow("tests") << false << QStringLiteral("$m=8,t=1,p=1$");
    }
    void hashWork() {
        QFETCH(bool, delivered);
        QFETCH(QString, parameters);
        QVERIFY(passwordWork() != deliveredPasswordWork());  // lowered at the tests' start-up
        const QString stored = delivered
                                   ? JelszoTaroltForma(QStringLiteral("Titok 1"), deliveredPasswordWork())
                                   : JelszoTaroltForma(QStringLiteral("Titok 1"));
        // The work is read from the front of the stored text. The closing $ in the expected part
        // keeps p=1 from also matching a longer number such as p=10.
        QVERIFY2(stored.startsWith(QStringLiteral("$argon2id$v=19") + parameters), qPrintable(stored));
        QVERIFY(JelszoEgyezik(QStringLiteral("Titok 1"), stored));
        QVERIFY(!JelszoEgyezik(QStringLiteral("Titok 2"), stored));
    }

    // The fields are user, server, database and password, separated by ¤. An empty field between
    // separators is set to an empty text, while a field the line doesn't reach stays unset. A line
    // with no separator at all sets nothing, not even the user.
    void profileLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");  // "-" marks a field left unset
        QTest::newRow("complete") << "anna¤srv,1433¤Kelvora¤¤"
                                  << QStringList{"anna", "srv,1433", "Kelvora", ""};
        QTest::newRow("user and server") << "anna¤srv" << QStringList{"anna", "srv", "-", "-"};
        QTest::newRow("name only") << "anna" << QStringList{"-", "-", "-", "-"};
        QTest::newRow("old password field")
            << "anna¤srv¤db¤régi¤" << QStringList{"anna", "srv", "db", "régi"};
    }
    void profileLine() {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        const BejelentkezesiProfil p = ProfilTar::fajlSorErtelmez(line);
        const std::optional<QString> got[4] = {p.felhasznalo, p.szerver, p.adatbazis, p.jelszo};
        for (int i = 0; i < 4; ++i) {
            // An unset field where a value is expected shows up as "<unset>" in the failure
            // message instead of being read as an empty text.
            if (expected[i] == QLatin1String("-"))
                QVERIFY(!got[i].has_value());
            else
                QCOMPARE(got[i].value_or("<unset>"), expected[i]);
        }
    }

    void profileFileMovesPasswordToProtectedStore() {
        // an older file with the password in its fourth field, in the ANSI code page
        QFile f(ProfilTar::profilFajl());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The d of Árpád is written as \x64 because a hex escape takes every hex digit after it:
        // \xe1d would be read as one oversized character. In this code page \xf5 is ő and \xa4 is
        // the ¤ separator.
        f.write("K\xf5r\xf6si \xc1rp\xe1\x64\xa4srv\xa4Kelvora\xa4r\xe9gi\xa4\r\n");  // Kőrösi Árpád
        f.close();
        BejelentkezesiProfil p = ProfilTar::fajlOlvas();
        QCOMPARE(*p.felhasznalo, QStringLiteral("Kőrösi Árpád"));
        QCOMPARE(*p.jelszo, QStringLiteral("régi"));
        ProfilTar::fajlIr(*p.felhasznalo, *p.szerver, *p.adatbazis, *p.jelszo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        f.close();
        QVERIFY(!raw.contains("r\xe9gi"));
        // The rewritten line keeps its four separators with the fourth field empty, so it still
        // parses as a complete profile.
        QCOMPARE(QStringDecoder("Windows-1250")(raw), QStringLiteral("Kőrösi Árpád¤srv¤Kelvora¤¤\r\n"));
        p = ProfilTar::fajlOlvas();
        QCOMPARE(*p.jelszo, QStringLiteral("régi"));  // from the protected store now
    }

    void registryProfiles() {
        // Emptied first, because the three "0" values below are what reading gives when nothing
        // has been stored.
        userSettings().clear();
        BejelentkezesiProfil p = ProfilTar::startupOlvas();
        QCOMPARE(*p.felhasznalo, QStringLiteral("0"));
        QCOMPARE(*p.szerver, QStringLiteral("0"));
        QCOMPARE(*p.adatbazis, QStringLiteral("0"));
        ProfilTar::szamozottIr(1, "a", "s1", "d1", "p1");
        ProfilTar::szamozottIr(2, "b", "s2", "d2", "p2");
        // Number 3 is left out on purpose: the server list stops at the first gap, so s4 is stored
        // but not listed.
        ProfilTar::szamozottIr(4, "d", "s4", "d4", "p4");
        QCOMPARE(ProfilTar::szamozottSzerverek(), (QStringList{"s1", "s2"}));
        QCOMPARE(*ProfilTar::szamozottOlvas(2).jelszo, QStringLiteral("p2"));
        // The password read back just above didn't come from the settings, where its key holds no
        // text.
        QCOMPARE(userSettings().value("Felh2/jelszó").toString(), QString());
        ProfilTar::szamozottIr(3, "c", "0", "d3", "");
        QCOMPARE(ProfilTar::szamozottSzerverek().size(), 2);  // a "0" server ends the list
    }

    // The login is chosen in order: a database password equal to the shared word gives that word
    // as both user and password, then a server on the service list gives the service login, and
    // otherwise it is sa with the password as typed.
    void mainConnectionText() {
        BejelentkezesiAdatok a;
        a.szerver = QStringLiteral("SRV1,5432");
        a.adatbazis = QStringLiteral("Kelvora");
        a.adatbazisJelszo = QStringLiteral("közös");
        Workstation::setValue("KozosSqlBelepes", "közös");
        // Entries are separated by semicolons, so the comma before the port belongs to the entry
        // and "srv1,5432" is compared as a whole.
        Workstation::setValue("SzervizSzerverek", "srv1,5432;other");
        Workstation::setValue("SzervizFelhasznalo", "szerviz");
        // The semicolon and the equals sign would break up the connection text, so this password
        // must come out in quotes.
        Workstation::setValue("SzervizJelszo", "szj;=");
        QString t = foKapcsolatiSzoveg(a);  // the shared-login word wins over the service list
        QVERIFY(t.contains("User ID=közös;Password=közös;Initial Catalog=Kelvora;Data Source=SRV1,5432"));
        a.adatbazisJelszo = QStringLiteral("más");
        t = foKapcsolatiSzoveg(a);  // the service list ignores letter case
        QVERIFY2(t.contains("User ID=szerviz;Password=\"szj;=\""), qPrintable(t));
        a.szerver = QStringLiteral("harmadik");
        t = foKapcsolatiSzoveg(a);
        QVERIFY(t.contains("User ID=sa;Password=más;"));
        QVERIFY(t.startsWith("Provider=QPSQL;"));
        // The server name also picks the backend: with a name the provider is QPSQL, without one
        // it is the embedded QSQLITE.
        a.szerver.clear();
        QVERIFY(foKapcsolatiSzoveg(a).startsWith("Provider=QSQLITE;"));
        Workstation::setValue("KozosSqlBelepes", "");
        a.adatbazisJelszo.clear();
        QVERIFY(foKapcsolatiSzoveg(a).contains("User ID=sa;Password=;"));  // an absent word never matches
    }
};

// This main creates a QApplication, which the check for top-level widgets needs; a main without a
// GUI wouldn't do here.
QTEST_MAIN(TestStartLogin)
#include "tst_startlogin.moc"
