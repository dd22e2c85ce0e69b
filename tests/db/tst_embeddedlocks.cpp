// The embedded database keeps its hold on its file whatever else the process does with the file or
// its folder: after the process read, sniffed, copied, showed or listed the file, another program
// (the sqlite3 tool) still sees the program's connection there, leaves the log in place and sees
// every row the program writes later; writes of other programs and of the process's own second
// workstation still wait for the program's transaction, and the program's for theirs.
#include "db/connection.h"
#include "db/connectiontext.h"
#include "db/embeddedlocks.h"
#include "sqlitetool.h"
#include "testdb.h"
#include "together.h"
#include "windowwaits.h"

#include <sys/stat.h>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace tst_embeddedlocks {

using Run = kelvora::test::Sqlite3Run;

// The sqlite3 tool on the file, its commands on the standard input, to its end (its texts trimmed).
Run runTool(const QString& file, const QByteArray& input) {
    Run r = kelvora::test::runSqlite3(file, input);
    r.out = r.out.trimmed();
    r.err = r.err.trimmed();
    return r;
}

// The rows as the sqlite3 tool reads them, in their order, separated by commas.
QString rowsSeenOutside(const QString& file) {
    const Run r =
        runTool(file, "SELECT group_concat(szoveg, ',') FROM (SELECT szoveg FROM sorok ORDER BY id);\n");
    return r.exitCode == 0 ? r.out : QStringLiteral("sqlite3: ") + r.err;
}

// The embedded database `name` in the data folder, made with one table.
std::unique_ptr<kelvora::db::Connection> openDatabase(const QString& name) {
    kelvora::db::ConnectionText ct;
    ct.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
    ct.set(QStringLiteral("Initial Catalog"), name);
    auto conn = std::make_unique<kelvora::db::Connection>();
    conn->open(ct.toString(), true);
    conn->execute(QStringLiteral("CREATE TABLE sorok (id INTEGER PRIMARY KEY, szoveg TEXT)"));
    return conn;
}

void store(kelvora::db::Connection& c, const QString& text) {
    c.execute(QStringLiteral("INSERT INTO sorok (szoveg) VALUES (?)"), {text});
}

// The file's identity on its device: a file deleted and made again is another one.
quint64 inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// What the process does with the database file or its folder by a route of its own.
void readWithFile(const QString& file) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(!f.read(4096).isEmpty());
    f.close();
}
void sniffType(const QString& file) {
    QVERIFY(QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchContent).isValid());
}
void copyFile(const QString& file) {
    static int copies = 0;
    QVERIFY(QFile::copy(file, file + QStringLiteral(".masolat%1").arg(++copies)));
}
// A list of the folder is loaded once its files are listed with their details (type, icon), which
// the model's own thread reads from the files.
void waitForFolder(QFileSystemModel* model, QSignalSpy& loaded, const QString& file) {
    QTRY_VERIFY(!loaded.isEmpty());
    const QModelIndex row = model->index(file);
    QVERIFY(row.isValid());
    QTRY_VERIFY(!model->type(row).isEmpty());
    model->data(row, Qt::DecorationRole);
    QCoreApplication::processEvents();
}
void showFileDialog(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    QFileDialog dialog(nullptr, QStringLiteral("Megnyitás"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* model = dialog.findChild<QFileSystemModel*>();
    QVERIFY(model);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.show();
    QVERIFY(kelvora::test::waitExposed(&dialog));
    waitForFolder(model, loaded, file);
    dialog.close();
}
void listFolder(const QString& file) {
    QFileSystemModel model;
    QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
    model.setRootPath(QFileInfo(file).absolutePath());
    waitForFolder(&model, loaded, file);
}

// How many descriptors of the process are open on the file.
int descriptorsOn(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    for (const QFileInfo& fd :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (!target.isEmpty() && fd.symLinkTarget() == target) ++n;
    return n;
}

struct Route {
    const char* name;
    void (*run)(const QString& file);
};
const Route routes[] = {
    {"read and closed with QFile", &readWithFile},
    {"type sniffed from the content", &sniffType},
    {"copied", &copyFile},
    {"file dialog on its folder", &showFileDialog},
    {"folder listed in a file system model", &listFolder},
};

}  // namespace tst_embeddedlocks

using namespace tst_embeddedlocks;

class TestEmbeddedLocks : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        kelvora::test::freshDataFolder();
        QVERIFY(kelvora::db::keepEmbeddedLocks());
        QVERIFY2(runTool(QStringLiteral(":memory:"), "SELECT 1;\n").exitCode == 0,
                 "the sqlite3 tool is needed");
    }

    // The program writes, the process goes at its file by the route, the sqlite3 tool reads the file
    // and ends, the program writes again: the tool sees that row too, the log the connection writes
    // is still the one in the folder, and all the while a write of the tool waits for the
    // program's transaction (busy at once, as the tool waits no time).
    void holdSurvivesTheProcessOwnUseOfTheFile_data() {
        QTest::addColumn<int>("route");
        for (int i = 0; i < int(std::size(routes)); ++i) QTest::newRow(routes[i].name) << i;
    }
    void holdSurvivesTheProcessOwnUseOfTheFile() {
        QFETCH(int, route);
        const QString name = QStringLiteral("iroda%1").arg(route);
        auto conn = openDatabase(name);
        const QString file = kelvora::db::Connection::embeddedPath(name);
        store(*conn, QStringLiteral("elso"));
        const quint64 log = inodeOf(file + QStringLiteral("-wal"));
        QVERIFY(log != 0);

        conn->begin();
        store(*conn, QStringLiteral("masodik"));
        routes[route].run(file);
        if (QTest::currentTestFailed()) return;
        const Run refused = runTool(file, "INSERT INTO sorok (szoveg) VALUES ('kivulrol');\n");
        QVERIFY2(refused.exitCode != 0 && refused.err.contains(QLatin1String("locked")),
                 qPrintable(refused.err));
        conn->commit();
        QCOMPARE(rowsSeenOutside(file), QStringLiteral("elso,masodik"));

        store(*conn, QStringLiteral("harmadik"));
        QCOMPARE(inodeOf(file + QStringLiteral("-wal")), log);
        QCOMPARE(rowsSeenOutside(file), QStringLiteral("elso,masodik,harmadik"));
        // and the route once more, now outside a transaction
        routes[route].run(file);
        QCOMPARE(rowsSeenOutside(file), QStringLiteral("elso,masodik,harmadik"));
        store(*conn, QStringLiteral("negyedik"));
        QCOMPARE(rowsSeenOutside(file), QStringLiteral("elso,masodik,harmadik,negyedik"));
        QCOMPARE(inodeOf(file + QStringLiteral("-wal")), log);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM sorok")).toInt(), 4);
    }

    // Two workstations of one process on the file, after the process read it by itself: the second
    // one's write waits for the first one's transaction and then sees its row; the first one's
    // transaction began IMMEDIATE, so the file stays locked for the tool as well.
    void workstationsOfOneProcessWaitForEachOther() {
        auto first = openDatabase(QStringLiteral("ketmunkahely"));
        const QString file = kelvora::db::Connection::embeddedPath(QStringLiteral("ketmunkahely"));
        readWithFile(file);
        int seenBySecond = -1;
        first->begin();
        store(*first, QStringLiteral("elso"));
        const QString failure = kelvora::test::runWhileHeld(
            first->connectionText(),
            [&](kelvora::db::Connection& second) {
                store(second, QStringLiteral("masodik"));
                seenBySecond = second.scalar(QStringLiteral("SELECT COUNT(*) FROM sorok")).toInt();
            },
            [&] {
                readWithFile(file);
                const Run refused = runTool(file, "INSERT INTO sorok (szoveg) VALUES ('kivulrol');\n");
                QVERIFY2(refused.exitCode != 0, qPrintable(refused.out));
                first->commit();
            });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(seenBySecond, 2);
        QCOMPARE(rowsSeenOutside(file), QStringLiteral("elso,masodik"));
    }

    // Once the program's connections to the file are closed, the process keeps nothing of it: no
    // descriptor of the file or its shared memory, no lock (the tool may take the file alone and
    // take it out of the log's mode); a file made again under the same name is held as the first.
    void nothingIsKeptAfterTheLastClose() {
        const QString name = QStringLiteral("lezart");
        const QString file = kelvora::db::Connection::embeddedPath(name);
        for (int round = 0; round < 2; ++round) {
            auto conn = openDatabase(name);
            auto second = std::make_unique<kelvora::db::Connection>();
            second->open(conn->connectionText());
            store(*conn, QStringLiteral("elso"));
            store(*second, QStringLiteral("masodik"));
            listFolder(file);
            QVERIFY(descriptorsOn(file) >= 2);
            QVERIFY(descriptorsOn(file + QStringLiteral("-shm")) >= 1);
            second->close();
            conn->close();
            QCOMPARE(descriptorsOn(file), 0);
            QCOMPARE(descriptorsOn(file + QStringLiteral("-shm")), 0);
            const Run alone = runTool(file, "PRAGMA journal_mode=DELETE;\n");
            QCOMPARE(alone.out, QStringLiteral("delete"));
            QCOMPARE(rowsSeenOutside(file), QStringLiteral("elso,masodik"));
            QVERIFY(QFile::remove(file));
        }
    }

    // The sqlite3 tool holds a write transaction: the program's write waits for it (the process
    // having read the file meanwhile) and goes through once the tool commits; both rows stay.
    void programWaitsForAnotherProcess() {
        auto conn = openDatabase(QStringLiteral("masikfolyamat"));
        const QString file = kelvora::db::Connection::embeddedPath(QStringLiteral("masikfolyamat"));
        store(*conn, QStringLiteral("elso"));
        QProcess tool;
        tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
        QVERIFY(tool.waitForStarted());
        tool.write("BEGIN IMMEDIATE;\nINSERT INTO sorok (szoveg) VALUES ('kivulrol');\nSELECT 'tartom';\n");
        while (!tool.readAllStandardOutput().contains("tartom")) QVERIFY(tool.waitForReadyRead(-1));
        readWithFile(file);
        const QString failure = kelvora::test::runWhileHeld(
            conn->connectionText(),
            [&](kelvora::db::Connection& second) { store(second, QStringLiteral("masodik")); },
            [&] {
                tool.write("COMMIT;\n");
                tool.closeWriteChannel();
                tool.waitForFinished(-1);
            });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(rowsSeenOutside(file), QStringLiteral("elso,kivulrol,masodik"));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM sorok")).toInt(), 3);
    }
};

QTEST_MAIN(TestEmbeddedLocks)
#include "tst_embeddedlocks.moc"
