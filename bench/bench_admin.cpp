// Times the administration's long work on both backends beside a bare copy or query of the same
// data: the backup of a database of 1,000,000 contracts (the target: under 30 s), the export of its
// tables (the target: at least 100,000 rows a second, the memory it adds at most 100 MB), and the
// rights window's opening with 1,000 users and the whole catalogue (the target: under 300 ms).
#include "admin/databaseexport.h"
#include "admin/grantwindow.h"
#include "admin/userstore.h"
#include "benchbackends.h"
#include "db/databasebackup.h"
#include "db/rowstream.h"
#include "db/transaction.h"
#include "shell/registration.h"

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>

using namespace kelvora;

namespace {

constexpr int kContracts = 1000000;
// fill() writes this many rows into each of two tables, Uzkot and felhaszn.
constexpr int kUsers = 1000;

// The program's own (anonymous) resident memory in kB: the pages of the embedded database's file,
// which the connection maps into memory, are not counted.
long anonymousRssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // From a line such as "RssAnon:  20480 kB" the 8 characters of the label are dropped and the
    // first word of the rest, 20480, is the result.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("RssAnon:")) return line.mid(8).trimmed().split(' ').value(0).toLong();
    // Without the file or the line the answer is 0, so the growth is then reported as 0 too.
    return 0;
}

// The highest anonymous resident memory while it lives, sampled every 10 ms.
class MemorySampler {
  public:
    MemorySampler() : start_(anonymousRssKb()), peak_(start_) {
        // Started in the body, not in the initialiser list, because the thread reads stop_ and
        // peak_, which must be built before it runs.
        thread_ = std::thread([this] {
            while (!stop_) {
                // Only this thread writes peak_ once it runs, so a separate load and store lose
                // nothing. A peak that comes and goes between two samples is missed.
                peak_ = std::max(peak_.load(), anonymousRssKb());
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    // A std::thread destroyed while still joinable ends the program, so it is joined here if
    // grownKb() was never called.
    ~MemorySampler() { stopNow(); }
    long grownKb() {
        // Sampling ends for good here, which makes the peak final. The result is never negative,
        // as the peak starts at start_.
        stopNow();
        return peak_ - start_;
    }

  private:
    void stopNow() {
        stop_ = true;
        // The check lets the destructor call this again after grownKb() has already joined.
        if (thread_.joinable()) thread_.join();
    }
    long start_;
    std::atomic<long> peak_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

void fill(db::Connection& c) {
    const bool pg = c.backend() == db::Backend::PostgreSQL;
    db::Transaction tx(c);
    // One statement makes all the rows from the number series: i = 12345 gives K12345, modozat 2,
    // client 2346 and agent 46. SQLite has no DATE literal, so it gets the plain text.
    c.execute(
        QStringLiteral("INSERT INTO szerzek (KTVSZAM, RENDSZAM, AJSZAM, modozat, biztosit, SZERZODO, "
                       "UZKOTO1, JUTSZAZ1, KEZDET) SELECT 'K' || CAST(i AS VARCHAR(10)), 'R' || "
                       "CAST(i AS VARCHAR(10)), 'A' || CAST(i AS VARCHAR(10)), 1 + i % 2, 1, 1 + i % 5000, "
                       "1 + i % 100, 100, %1 FROM (%2) n")
            .arg(pg ? QStringLiteral("DATE '2026-01-15'") : QStringLiteral("'2026-01-15'"),
                 bench::szamsor(c, kContracts)));
    c.execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, UKTITULUS) SELECT 1000 + i, 'Üzletkötő ' || "
                             "CAST(i AS VARCHAR(10)), '' FROM (%1) n")
                  .arg(bench::szamsor(c, kUsers)));
    // Each user takes the same code as the Uzkot row inserted above: i = 5 gives user u5 with 1005
    // in both columns. The contracts use agents 1 to 100, so none belongs to these users.
    c.execute(
        QStringLiteral("INSERT INTO felhaszn (FKODJA, UKKOD, FNEVE, UkUserID, UkJogSzint) SELECT 1000 + i, "
                       "1000 + i, 'Üzletkötő ' || CAST(i AS VARCHAR(10)), 'u' || CAST(i AS VARCHAR(10)), 6 "
                       "FROM (%1) n")
            .arg(bench::szamsor(c, kUsers)));
    tx.commit();
    // Gives the planner statistics on the new rows now, rather than whenever autovacuum gets to
    // them in the middle of a measurement.
    if (pg) c.execute(QStringLiteral("ANALYZE"));
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    fill(c);
    QTemporaryDir dir;
    const bool pg = c.backend() == db::Backend::PostgreSQL;

    // Gives each backup a file name of its own, whatever index the timer passes.
    int n = 0;
    const bench::Eredmeny backup =
        bench::mer(3, [&](int) { db::backupDatabase(c, dir.filePath(QStringLiteral("b%1.bak").arg(n++))); });
    const bench::Eredmeny bareCopy = bench::mer(3, [&](int i) {
        // On PostgreSQL the bare copy is made inside the server, and dropping it is part of the
        // measured time. On the embedded database it is a plain copy of the file.
        if (pg) {
            c.execute(QStringLiteral("CREATE TABLE bench_copy_%1 AS SELECT * FROM szerzek").arg(i));
            c.execute(QStringLiteral("DROP TABLE bench_copy_%1").arg(i));
        } else {
            QFile::copy(db::Connection::resolve(text).database,
                        dir.filePath(QStringLiteral("c%1.sqlite").arg(i)));
        }
    });
    bench::sor(QStringLiteral("backup of %1 contracts").arg(kContracts), backup, bareCopy,
               QStringLiteral("bare copy"));
    if (!pg) {
        // the backup's file is flushed to the disk once it is whole; so is this copy
        const bench::Eredmeny syncedCopy = bench::mer(3, [&](int i) {
            // QFile::copy doesn't overwrite an existing file, so each run needs a new name.
            const QString copy = dir.filePath(QStringLiteral("s%1.sqlite").arg(i));
            QFile::copy(db::Connection::resolve(text).database, copy);
            QFile f(copy);
            // fsync flushes the file's data whichever handle wrote it, so opening the copy again
            // is enough; the flush falls within the measured time.
            if (f.open(QIODevice::ReadWrite)) ::fsync(f.handle());
        });
        bench::sor(QStringLiteral("backup of %1 contracts").arg(kContracts), backup, syncedCopy,
                   QStringLiteral("bare copy flushed to the disk"));
        bench::out() << QStringLiteral("  database file: %1 MB\n")
                            .arg(QFileInfo(db::Connection::resolve(text).database).size() / 1048576.0, 0, 'f',
                                 1);
        // the copy the embedded backup made before: every page rebuilt by VACUUM INTO
        const bench::Eredmeny vacuum = bench::mer(3, [&](int i) {
            // VACUUM INTO fails if its target already has content, hence a name per run, and it
            // can't run inside an open transaction.
            c.execute(QStringLiteral("VACUUM INTO ?"), {dir.filePath(QStringLiteral("v%1.sqlite").arg(i))});
        });
        bench::sor(QStringLiteral("VACUUM INTO of the same file"), vacuum, bareCopy,
                   QStringLiteral("bare copy"));
    }

    // Created only now, so what the backups left resident belongs to the starting figure and not
    // to the growth.
    MemorySampler memory;
    // The contracts plus the two tables of users, 1,002,000 if szerzek holds just the filled rows.
    // Rows in other tables aren't counted.
    const int rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek")).toInt() + 2 * kUsers;
    const bench::Eredmeny exp = bench::mer(1, [&](int i) {
        const QString folder = dir.filePath(QStringLiteral("export%1").arg(i));
        QDir().mkpath(folder);
        admin::exportDatabase(c, folder);
    });
    // Read before the bare query runs, so that query's memory stays out of the export's figure.
    const long grown = memory.grownKb();
    const bench::Eredmeny bareQuery = bench::mer(1, [&](int) {
        qint64 seen = 0;
        // Uses the export's own chunk size but reads only the contracts, without the 2,000 rows of
        // users.
        db::streamRows(c, QStringLiteral("SELECT * FROM szerzek"), {}, admin::kExportChunkRows,
                       [&](const QStringList&, const QVector<QVector<QVariant>>& r) { seen += r.size(); });
    });
    bench::sor(QStringLiteral("export (%1 rows)").arg(rows), exp, bareQuery, QStringLiteral("bare query"));
    const int columns = int(c.columns(QStringLiteral("szerzek")).size());
    // The median is in milliseconds: 1,002,000 rows in 5,000 ms make 200,400 rows/s. The cells
    // count the contracts alone.
    bench::out() << QStringLiteral(
                        "  export: %1 rows/s (the contracts have %2 columns: %3 cells/s), peak memory "
                        "grew by %4 MB\n")
                        .arg(qRound(rows / (exp.median / 1000.0)))
                        .arg(columns)
                        .arg(qRound(double(kContracts) * columns / (exp.median / 1000.0)))
                        .arg(grown / 1024.0, 0, 'f', 1);

    // Times the window's construction and its destruction; it isn't shown here, so no painting is
    // included.
    const bench::Eredmeny open = bench::mer(5, [&](int) { admin::FrmGrant w; });
    const bench::Eredmeny bareRead = bench::mer(5, [&](int) {
        admin::loadUsers(c);
        admin::loadCatalogue(c);
    });
    bench::sor(QStringLiteral("rights window with %1 users").arg(kUsers), open, bareRead,
               QStringLiteral("bare reads"));
    // Closes the session's connection before the next backend's run; anything that uses c belongs
    // above this line.
    munkamenet().FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    // Set before the registration and the runs, so the program's data goes to a temporary folder
    // that is removed when main returns.
    qputenv("KELVORA_DATA", data.path().toUtf8());
    programRegisztracio();
    return bench::mindketAdatbazison(QStringLiteral("bench_admin"), run);
}
