#pragma once

// The sqlite3 command line run on an embedded database file, as another program of the office
// would write or read it.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace kelvora::test {

// Runs the statements `input` on `file`: the tool's standard error, with its exit code when it
// failed, or what a failure to start it says; empty when all went through.
inline QString sqlite3Tool(const QString& file, const QByteArray& input) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
    if (!p.waitForStarted()) return QStringLiteral("sqlite3 did not start");
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode() == 0 ? err : err + QStringLiteral(" (exit %1)").arg(p.exitCode());
}

}  // namespace kelvora::test
