// kelvora-setup: creates Kelvora's schema, starting rows and administrator in an empty database, or
// brings an existing database's schema up to the program's; with --setting, writes one installation
// setting of an existing database instead.
#include "common/rules/installationsettings.h"
#include "common/rules/prompt.h"
#include "db/connection.h"
#include "db/connectiontext.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "shell/firststart.h"
#include "shell/registration.h"
#include "shell/schemarights.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

// Parses the options, checks the program's own declarations, opens the database and then takes one
// of three ways: store a setting, update an existing schema, or create a new one. The exit code is
// 0 when the work is done, 1 on a failure or refusal, and 2 when a schema update without --setting
// left notices for the administrator.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvora-setup"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Létrehozza a Kelvora adatbázis szerkezetét és rendszergazdáját. Az SQL jelszót a "
                       "KELVORA_DB_PASSWORD "
                       "környezeti változó adja."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("server"),
                      QStringLiteral("PostgreSQL szerver: host vagy host,port (üres: beágyazott)"),
                      QStringLiteral("server")});
    parser.addOption({QStringLiteral("database"), QStringLiteral("Az adatbázis neve."),
                      QStringLiteral("name"), QStringLiteral("Kelvora")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("SQL felhasználó."), QStringLiteral("user"),
                      QStringLiteral("sa")});
    parser.addOption({QStringLiteral("setting"),
                      QStringLiteral("Egy telepítési beállítás sorszáma (D_Set ID): a meglévő adatbázisban "
                                     "ezt írja, a --value és a --note értékével."),
                      QStringLiteral("id")});
    parser.addOption(
        {QStringLiteral("value"), QStringLiteral("A beállítás értéke (Ertek)."), QStringLiteral("value")});
    parser.addOption({QStringLiteral("note"), QStringLiteral("A beállítás megjegyzése (Megjegyzés)."),
                      QStringLiteral("note")});
    parser.process(app);
    bool settingOk = false;
    const int setting = parser.value(QStringLiteral("setting")).toInt(&settingOk);
    // Without --setting the empty text fails to convert as well, so settingOk counts only when the
    // option was given. "12" passes; "0", "-3" and "x" are refused before any database is opened.
    if (parser.isSet(QStringLiteral("setting")) && (!settingOk || setting <= 0)) {
        std::fprintf(stderr, "Érvénytelen beállítás sorszám: %s\n",
                     qPrintable(parser.value(QStringLiteral("setting"))));
        return 1;
    }
    // These two run before the connection is opened, so their errors are printed as they are,
    // without the connection failure text used at the end.
    try {
        kelvora::programRegisztracio();
        kelvora::db::Schema::checkDeclarations();
    } catch (const kelvora::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    kelvora::db::ConnectionText ct;
    const QString server = parser.value(QStringLiteral("server"));
    // An empty server name selects Qt's SQLite driver and an embedded file; any other text selects
    // PostgreSQL. The same emptiness test sets embedded below, and the two must agree.
    ct.set(QStringLiteral("Provider"),
           server.isEmpty() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"));
    ct.set(QStringLiteral("User ID"), parser.value(QStringLiteral("user")));
    ct.set(QStringLiteral("Password"), qEnvironmentVariable("KELVORA_DB_PASSWORD"));
    ct.set(QStringLiteral("Initial Catalog"), parser.value(QStringLiteral("database")));
    ct.set(QStringLiteral("Data Source"), server);
    const bool embedded = server.isEmpty();
    const QString embeddedFile =
        embedded ? kelvora::db::Connection::embeddedPath(parser.value(QStringLiteral("database")))
                 : QString();
    // This must be asked before open, which may create the file; afterwards nothing would tell a
    // database of this run from one that was already there, and the cleanup at the end deletes on
    // this answer.
    const bool fileWasThere = embedded && QFileInfo::exists(embeddedFile);
    QString failure;
    try {
        // The connection lives inside the try block, so an exception destroys it before the
        // cleanup below removes the embedded files.
        kelvora::db::Connection conn;
        // a setting is written into an existing database only: a missing one is not made
        conn.open(ct.toString(), embedded && !parser.isSet(QStringLiteral("setting")));
        if (parser.isSet(QStringLiteral("setting"))) {
            // The table "alap" serves as the sign that the schema exists. Its absence ends the run
            // here, before the schema update or the store could write anything.
            if (!conn.hasTable(QStringLiteral("alap"))) {
                std::fprintf(stderr,
                             "Az adatbázisban még nincs Kelvora adatszerkezet; nem változott semmi.\n");
                return 1;
            }
            // an older database gets the keys the setting's store relies on first
            const QStringList notices = kelvora::updateExistingSchema(conn);
            // Notices do not stop this path: they are printed and the setting is still stored,
            // whereas the plain update below ends with 2.
            if (!notices.isEmpty())
                std::fprintf(stderr, "%s\n", qPrintable(kelvora::schemaNoticesText(notices)));
            const QString value = parser.value(QStringLiteral("value"));
            // An empty value is stored as a null of text type, so leaving --value out and giving
            // it as "" have the same effect.
            kelvora::InstallationSettings::store(
                conn, setting, value.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value),
                parser.value(QStringLiteral("note")));
            std::printf("A(z) %d. beállítás elmentve: %s\n", setting, qPrintable(ct.redacted()));
            return 0;
        }
        if (conn.hasTable(QStringLiteral("alap"))) {
            const QStringList notices = kelvora::updateExistingSchema(conn);
            if (!notices.isEmpty()) {
                // the rows stay as they are until the administrator settles them
                std::fprintf(stderr, "%s\n", qPrintable(kelvora::schemaNoticesText(notices)));
                // A code of its own lets a calling script tell notices that need a decision from a
                // plain failure, which gives 1.
                return 2;
            }
            std::printf("Az adatbázis szerkezete naprakész: %s\n", qPrintable(ct.redacted()));
            return 0;
        }
        const QString password =
            kelvora::ujAdatbazisLetrehoz(conn, qEnvironmentVariable("KELVORA_ADMIN_PASSWORD"));
        std::printf("Elkészült: %s\n", qPrintable(ct.redacted()));
        // An unset variable and an empty one both read as empty here, and then the password
        // returned by ujAdatbazisLetrehoz is shown. A password given through the environment is
        // not printed.
        if (qEnvironmentVariable("KELVORA_ADMIN_PASSWORD").isEmpty())
            std::printf("Első bejelentkezés: felhasználó \"admin\", egyszeri jelszó: %s\n",
                        qPrintable(password));
        return 0;
    } catch (const kelvora::Error& e) {
        failure = e.description();  // told below in the failure pattern
    }
    // an embedded database this run began and could not make is not left behind
    if (embedded && !fileWasThere) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(embeddedFile + QLatin1String(suffix));
    }
    std::fprintf(stderr, "%s\n",
                 qPrintable(kelvora::failureText(
                     QStringLiteral("Hiba történt az adatbázishoz kapcsolódáskor."), failure)));
    return 1;
}
