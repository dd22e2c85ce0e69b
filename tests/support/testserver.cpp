/*
 * Runs a PostgreSQL server for one test by calling initdb and pg_ctl as child processes. Setting
 * up creates the data folder once, then tries ports until a start succeeds. Later stops and starts
 * reuse that folder and port, so the data and the connection text outlast a restart.
 */
#include "testserver.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>

namespace kelvora::test {

namespace {
QString pgBin() {
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, since as text "16" would sort before "9" and the older version would be
    // taken.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? QString() : QStringLiteral("/usr/lib/postgresql/%1/bin").arg(versions.last());
}
}  // namespace

RestartableServer::~RestartableServer() {
    // Runs before the members are destroyed, so the server has been told to stop before dir_
    // removes its folder.
    if (started_) stop();
}

bool RestartableServer::available() {
    const QString bin = pgBin();
    return !bin.isEmpty() && QFile::exists(bin + QStringLiteral("/pg_ctl"));
}

// Runs a server tool (as the postgres user when the test runs as root), at most 60 seconds.
bool RestartableServer::tool(const QString& name, const QStringList& args) {
    QProcess p;
    QString program = bin_ + QLatin1Char('/') + name;
    QStringList all = args;
    // PostgreSQL's tools refuse to run as root. Prepending in reverse gives "runuser -u postgres
    // -- program args"; the "--" keeps runuser from reading options such as -D as its own.
    if (geteuid() == 0) {
        all.prepend(program);
        all.prepend(QStringLiteral("--"));
        all.prepend(QStringLiteral("postgres"));
        all.prepend(QStringLiteral("-u"));
        program = QStringLiteral("runuser");
    }
    p.setWorkingDirectory(dir_.path());  // a folder the server's user may enter
    p.start(program, all);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(name), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

bool RestartableServer::setUp() {
    bin_ = pgBin();
    if (bin_.isEmpty() || !dir_.isValid()) return false;
    data_ = dir_.filePath(QStringLiteral("pg"));
    if (!QDir().mkpath(data_)) return false;
    // Comes after mkpath so that the recursive chown covers the data folder too; initdb, run as
    // postgres, must write there.
    if (geteuid() == 0) {
        QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"), QStringLiteral("postgres:postgres"), dir_.path()});
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther);
    }
    if (!tool(QStringLiteral("initdb"),
              {QStringLiteral("-D"), data_, QStringLiteral("-U"), QStringLiteral("kelvora"),
               QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
               QStringLiteral("--locale=C.UTF-8")}))
        return false;
    // a port of this run's own, away from the shared server's 55432; another run on the machine
    // may hold it, so a few neighbours are tried
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Stays within 56000 to 56899: process 1000 tries 56100, 56311, 56522, then 56733.
        port_ = 56000 + int((getpid() + attempt * 211) % 900);
        if (start()) return true;
    }
    return false;
}

bool RestartableServer::start() {
    // -w waits until the server is ready, at most 30 seconds, which is within the 60 that tool()
    // allows.
    return started_ =
               tool(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), data_, QStringLiteral("-l"), data_ + QStringLiteral("/server.log"),
                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-o"),
                     QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                         .arg(port_)
                         .arg(data_),
                     QStringLiteral("start")});
}

bool RestartableServer::stop() {
    const bool ok =
        tool(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), data_, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
              QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("stop")});
    // A failed stop leaves started_ set, so the destructor tries once more.
    if (ok) started_ = false;
    return ok;
}

// Meaningful only after setUp() has chosen the port; until then port_ is 0.
QString RestartableServer::text() const {
    return QStringLiteral(
               "Provider=QPSQL;Data Source=127.0.0.1,%1;User ID=kelvora;Password=;Initial "
               "Catalog=postgres")
        .arg(port_);
}

}  // namespace kelvora::test
