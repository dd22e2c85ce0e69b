#pragma once

// Shared set-up of the schema update tests: a temporary installation folder and settings file, the
// update script written there in the Windows-1250 code page, and the version row of alap.
#include "db/connection.h"
#include "db/resultset.h"
#include "shell/programexit.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace kelvora::test {

class SchemaUpdateKit {
  public:
    SchemaUpdateKit() {
        QDir(dir_.path()).mkpath(QStringLiteral("install"));
        qputenv("KELVORA_INSTALL", installFolder().toUtf8());
        qputenv("KELVORA_SETTINGS", (dir_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
    }
    ~SchemaUpdateKit() { setEndProgramHook(nullptr); }

    QString installFolder() const { return dir_.path() + QStringLiteral("/install"); }
    QString scriptPath() const { return installFolder() + QStringLiteral("/Dbupdt.udt"); }
    QString tempPath(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    // Writes the script with Windows line ends in the Windows-1250 code page.
    void writeScript(const QStringList& lines) const {
        QStringEncoder enc("Windows-1250");
        QFile f(scriptPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = enc(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QVERIFY(!enc.hasError());
        f.write(bytes);
    }
    void removeScript() const { QFile::remove(scriptPath()); }

    // Counts endProgram() calls instead of ending the test.
    void watchProgramEnd() {
        ended = 0;
        setEndProgramHook([this] { ++ended; });
    }
    int ended = 0;

  private:
    QTemporaryDir dir_;
};

inline void setVersionRow(db::Connection& c, const QVariant& dbver, const QVariant& dbver2) {
    c.execute(QStringLiteral("DELETE FROM alap"));
    c.execute(QStringLiteral("INSERT INTO alap (DBVER, dbver2) VALUES (?, ?)"), {dbver, dbver2});
}

inline QString storedDbver(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT DBVER FROM alap")).toString();
}

inline bool tableExists(db::Connection& c, const QString& table) {
    return c.tables().contains(table);
}

}  // namespace kelvora::test
