#pragma once

// The sqlite3 command line run on an embedded database file, as another program of the office
// would write or read it.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace kelvora::test {

// What the tool gave: its exit code (-1 when it did not start or did not end by itself), its
// standard output and its standard error.
struct Sqlite3Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the commands `input` (on its standard input) on `file`, to the tool's end.
inline Sqlite3Run runSqlite3(const QString& file, const QByteArray& input) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
    if (!p.waitForStarted()) return {-1, {}, QStringLiteral("sqlite3 did not start")};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The same for statements that write: the tool's standard error, with its exit code when it
// failed; empty when all went through.
inline QString sqlite3Tool(const QString& file, const QByteArray& input) {
    const Sqlite3Run r = runSqlite3(file, input);
    return r.exitCode == 0 ? r.err : r.err + QStringLiteral(" (exit %1)").arg(r.exitCode);
}

}  // namespace kelvora::test
