#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kelvora::test {

// A PostgreSQL server of a test's own, on another loopback port in a folder of its own, that the
// test may stop and start again under open connections (a server restart). The shared test server
// is never touched. Needs the server binaries (/usr/lib/postgresql/<version>/bin).
class RestartableServer {
  public:
    RestartableServer() = default;
    ~RestartableServer();
    RestartableServer(const RestartableServer&) = delete;
    RestartableServer& operator=(const RestartableServer&) = delete;

    // Whether the server binaries are here (else the test skips).
    static bool available();
    // Makes the server's folder and starts it; false when that failed.
    bool setUp();
    bool start();
    bool stop();  // a fast shutdown: the server ends every session
    // The connection text of its "postgres" database as user kelvora.
    QString text() const;

  private:
    bool tool(const QString& name, const QStringList& args);

    QTemporaryDir dir_;
    QString bin_;
    QString data_;
    int port_ = 0;
    bool started_ = false;
};

}  // namespace kelvora::test
