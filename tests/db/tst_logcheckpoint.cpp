// The embedded database's log copied into its file after the commits: a commit that takes the log
// past its length leaves the copy to the checkpointer's thread and returns, the thread copies it
// all, the committing connection copies it itself once the log has grown too long, the log is cut
// back when it starts over, and once the connections close the file alone holds every row.
#include "db/logcheckpoint.h"

#include <sqlite3.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora::db;

namespace tst_logcheckpoint {

// A database file in WAL mode with one table, on a raw connection.
struct LoggedFile {
    QTemporaryDir dir;
    QString path;
    sqlite3* db = nullptr;
    LoggedFile() {
        path = dir.filePath(QStringLiteral("naplo.sqlite"));
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) qFatal("open");
        run("PRAGMA journal_mode=WAL");
        run("CREATE TABLE sorok (id INTEGER PRIMARY KEY, adat BLOB)");
    }
    ~LoggedFile() {
        if (db) sqlite3_close(db);
    }
    void run(const char* sql) const {
        char* why = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &why) != SQLITE_OK) qFatal("%s: %s", sql, why);
    }
    // One transaction of `rows` rows of a page each.
    void write(int rows) const {
        run("BEGIN");
        const QByteArray sql =
            "INSERT INTO sorok (adat) SELECT randomblob(4000) FROM (WITH RECURSIVE n(i) AS "
            "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            QByteArray::number(rows) + ") SELECT i FROM n)";
        run(sql.constData());
        run("COMMIT");
    }
    qint64 fileSize() const { return QFileInfo(path).size(); }
    qint64 logSize() const { return QFileInfo(path + QStringLiteral("-wal")).size(); }
};

int rowsIn(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sorok", -1, &s, nullptr);
    const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

}  // namespace tst_logcheckpoint

using namespace tst_logcheckpoint;

class TestLogCheckpoint : public QObject {
    Q_OBJECT
  private slots:
    // Who copies a log of 2000 pages after its commit, by the limits: the thread (the commit only
    // wakes it), or the committing connection once the log is past the writer's length; a log
    // short of both stays as it is. Either way the file holds the rows once the copy is settled.
    void whoCopiesTheLog_data() {
        QTest::addColumn<int>("wakePages");
        QTest::addColumn<int>("writerPages");
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("writer");
        QTest::newRow("the thread") << 500 << 100000 << 1 << 0;
        QTest::newRow("the committing connection") << 100000 << 500 << 0 << 1;
        QTest::newRow("nobody yet") << 100000 << 100000 << 0 << 0;
    }
    void whoCopiesTheLog() {
        QFETCH(int, wakePages);
        QFETCH(int, writerPages);
        QFETCH(int, background);
        QFETCH(int, writer);
        LoggedFile f;
        const qint64 before = f.fileSize();
        LogCheckpointer cp(f.db, f.path, {wakePages, writerPages, 64LL * 1024 * 1024});
        f.write(2000);
        QCOMPARE(cp.writerCheckpoints(), writer);
        cp.settle();
        QCOMPARE(cp.backgroundCheckpoints(), background);
        const bool copied = background + writer > 0;
        QCOMPARE(f.fileSize() >= before + 2000LL * 4000, copied);
        QVERIFY(f.logSize() >= 2000LL * 4000);  // the log is kept for reuse until it starts over
    }

    // A large transaction's log is cut back to the kept length when the log starts over after the
    // thread has copied it, and the thread's copies go on after each further large commit.
    void logIsCutBackWhenItStartsOver() {
        LoggedFile f;
        constexpr qint64 kKept = 64 * 1024;
        LogCheckpointer cp(f.db, f.path, {100, 100000, kKept});
        f.write(1000);
        cp.settle();
        QVERIFY(f.logSize() > kKept);
        f.write(1);
        QVERIFY(f.logSize() <= kKept);
        f.write(1000);
        cp.settle();
        QCOMPARE(cp.backgroundCheckpoints(), 2);
        QCOMPARE(cp.writerCheckpoints(), 0);
    }

    // Once the checkpointer and then the connection are closed, no log is left beside the file
    // and the file alone holds every row, also when the close comes right after a commit whose copy
    // the thread may still be making.
    void fileAloneHoldsEveryRowAfterTheClose() {
        LoggedFile f;
        {
            LogCheckpointer cp(f.db, f.path, {100, 100000, 64LL * 1024 * 1024});
            f.write(1500);
            f.write(700);
        }
        sqlite3_close(f.db);
        f.db = nullptr;
        QVERIFY(!QFileInfo::exists(f.path + QStringLiteral("-wal")));
        QCOMPARE(rowsIn(f.path), 2200);
    }
};

QTEST_GUILESS_MAIN(TestLogCheckpoint)
#include "tst_logcheckpoint.moc"
