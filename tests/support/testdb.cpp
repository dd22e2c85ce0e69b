#include "testdb.h"

#include "db/connectiontext.h"
#include "db/error.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace kelvora::test {

namespace {
QString lastText;

QTemporaryDir& tempRoot() {
    static QTemporaryDir dir;
    return dir;
}

QString pgBaseText() {
    return qEnvironmentVariable("KELVORA_TEST_PG");
}

QString pgDatabaseName() {
    static const QString name =
        QStringLiteral("kt_%1_%2")
            .arg(QCoreApplication::applicationName().toLower().remove(QLatin1Char('-')))
            .arg(QCoreApplication::applicationPid());
    return name;
}

QString pgTextFor(const QString& database) {
    db::ConnectionText ct;
    QString error;
    if (!db::ConnectionText::parse(pgBaseText(), &ct, &error))
        qFatal("KELVORA_TEST_PG: %s", qPrintable(error));
    ct.set(QStringLiteral("Initial Catalog"), database);
    ct.set(QStringLiteral("Provider"), QStringLiteral("QPSQL"));
    return ct.toString();
}

// The database this test program made on the server goes when the program ends: a run leaves
// nothing behind on the shared server. Sessions still attached to it are ended by the drop.
void dropPgDatabase() {
    try {
        db::Connection admin;
        admin.open(pgTextFor(QStringLiteral("postgres")));
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabaseName()));
    } catch (const Error& e) {
        qWarning("Test database %s not dropped: %s", qPrintable(pgDatabaseName()),
                 qPrintable(e.description()));
    }
}

void ensurePgDatabase() {
    static bool created = false;
    if (created) return;
    db::Connection admin;
    admin.open(pgTextFor(QStringLiteral("postgres")));
    const bool exists =
        admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {pgDatabaseName()})
            .toInt() > 0;
    if (!exists)
        admin.execute(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(pgDatabaseName()));
    created = true;
    std::atexit(dropPgDatabase);
}
}  // namespace

void addBackendRows() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    if (!pgBaseText().isEmpty())
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    else if (!qEnvironmentVariable("CI").isEmpty())
        qFatal("CI is set but KELVORA_TEST_PG is not: the PostgreSQL tests cannot run");
}

QString currentBackend() {
    QFETCH_GLOBAL(QString, backend);
    return backend;
}

QString freshDataFolder() {
    const QString path = tempRoot().path() + QStringLiteral("/data");
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    qputenv("KELVORA_DATA", path.toUtf8());
    return path;
}

std::unique_ptr<db::Connection> openFresh(bool withSchema) {
    auto conn = std::make_unique<db::Connection>();
    if (currentBackend() == QLatin1String("postgresql")) {
        ensurePgDatabase();
        lastText = pgTextFor(pgDatabaseName());
        conn->open(lastText);
        conn->execute(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE"));
        conn->execute(QStringLiteral("CREATE SCHEMA public"));
    } else {
        static int counter = 0;
        const QString file = tempRoot().path() + QStringLiteral("/db%1.sqlite").arg(++counter);
        QFile::remove(file);
        db::ConnectionText ct;
        ct.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
        ct.set(QStringLiteral("Initial Catalog"), file);
        lastText = ct.toString();
        conn->open(lastText, true);
    }
    if (withSchema) db::Schema::createNew(*conn);
    return conn;
}

QString lastConnectionText() {
    return lastText;
}

}  // namespace kelvora::test
