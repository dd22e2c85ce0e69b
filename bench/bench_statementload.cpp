// Times the commission statement load: a 200,000-line tab-separated statement in Windows-1250
// loaded by its layout into D_BiztJutalek (reading, converting, the batched prepared inserts, one
// transaction), beside the same items stored by a hand-written program (a typed prepared insert of
// 64 rows on the embedded database, one COPY on PostgreSQL) in one transaction, once into the table
// as it is (its triggers keeping the summary's totals) and once without the kept totals (the items'
// triggers dropped for that store).
// Prints lines per second of the load and of both stores and the ratios, the load's retries
// (Connection::retries(): waits for a lock and transactions run again after a conflict), the growth of the
// resident memory during the load beside the file's size, and the load of half, the whole and double the
// lines with the time per line of each (linear cost: the same time per line). On the embedded database and,
// when KELVORA_TEST_PG holds a connection text, on PostgreSQL. Not a test.
#include "benchbackends.h"
#include "benchbare.h"
#include "benchsetup.h"
#include "commission/commissionregistration.h"
#include "commission/import/itemsink.h"
#include "commission/import/itemtotalsschema.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementload.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <ctime>
#include <string>
#include <vector>

using namespace kelvora;
using kelvora::bench::out;
using namespace kelvora::commission::import;

namespace {

// The statement's length; a first argument sets another (a profiler's shorter run).
int kLines = 200000;
// The rows of one INSERT, on the embedded database, of the load and of the bare store alike.
constexpr int kRowsPerStatement = 64;

// The processor time this process has used, in seconds (the load's own work, without the time
// it waits for a busy machine or for the database server).
double processCpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

qint64 residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

class NoPrompts final : public Prompter {
  public:
    Answer ask(const PromptRequest&) override { return Answer::No; }
};

class BenchUi final : public LoadUi {
  public:
    QString file;
    qint64 peakKb = 0;
    std::optional<QString> chooseFile(const QString&) override { return file; }
    QString chooseSheet(const QStringList& s) override { return s.value(0); }
    void progress(qint64 n) override {
        if (n % 5000 == 0) peakKb = std::max(peakKb, residentKb());
    }
};

const char* const kNames[] = {"Árvíztűrő Tükörfúrógép",
                              "Őszi Bálint",
                              "Kovács Ágnes",
                              "Nagy Ütő",
                              "Szűcs Gábor",
                              "Tóth Ödön",
                              "Fűz Örs",
                              "Éles Írisz"};

QString statementFile(const QString& folder, int lines = kLines) {
    const QString path = folder + QStringLiteral("/statement%1.txt").arg(lines);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the statement");
    QStringEncoder enc("windows-1250");
    f.write(enc.encode(QStringLiteral(
        "Kötvényszám\tÜgyfél\tAlap\tSzázalék\tJutalék\tTól\tIg\tKód\tÜK\tRendszám\tTermék\n")));
    for (int i = 0; i < lines; ++i) {
        const int base = 10000 + (i % 977) * 10;
        const QString line =
            QStringLiteral("%1\t%2\t%3\t15\t%4\t2014-01-01\t2014-12-31\t%5\tUK%6\tABC-%7\tCasco Őrző\n")
                .arg(1000000 + i, 9, 10, QLatin1Char('0'))
                .arg(QString::fromUtf8(kNames[i % 8]))
                .arg(base)
                .arg(base * 15 / 100)
                .arg(i % 3 ? QStringLiteral("F") : QStringLiteral("SZ"))
                .arg(i % 50)
                .arg(i % 1000, 3, 10, QLatin1Char('0'));
        f.write(enc.encode(line));
    }
    return path;
}

void layout(db::Connection& c) {
    const QStringList values{QStringLiteral("0"),
                             QStringLiteral("1"),
                             QStringLiteral("2"),
                             QStringLiteral("3"),
                             QStringLiteral("4"),
                             QStringLiteral("5"),
                             QStringLiteral("6"),
                             QStringLiteral("7"),
                             QStringLiteral("N"),
                             QStringLiteral("GEN"),
                             QStringLiteral("8"),
                             QStringLiteral("txt"),
                             QStringLiteral("SZ,K"),
                             QString(),
                             QStringLiteral("tab"),
                             QStringLiteral("0"),
                             QStringLiteral("-1"),
                             QStringLiteral("-1"),
                             QString(),
                             QString(),
                             QStringLiteral("9"),
                             QStringLiteral("-1"),
                             QStringLiteral("-1"),
                             QStringLiteral("-1"),
                             QStringLiteral("N"),
                             QStringLiteral("10"),
                             QStringLiteral("-1"),
                             QStringLiteral("I")};
    QStringList cols, marks;
    QVariantList params;
    for (int i = 0; i < kLayoutColumnCount; ++i) {
        cols << layoutColumns()[i].column;
        marks << QStringLiteral("?");
        params << (values[i].isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(values[i]));
    }
    c.execute(QStringLiteral("INSERT INTO D_BiztJutalek_Param (%1) VALUES (%2)")
                  .arg(cols.join(','), marks.join(',')),
              params);
}

// The stored items' values in their order, as one hash: the bare store must store what the load
// stores.
QByteArray storedItems(db::Connection& c) {
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.exec(QStringLiteral(
        "SELECT ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, ervtol, ervig, uzletkotokod, "
        "juttipus, feluljutalek, rendszam, modozat FROM D_BiztJutalek ORDER BY id"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    while (q.next())
        for (int i = 0; i < 13; ++i) {
            const QVariant v = q.value(i);
            h.addData(v.isNull() ? QByteArrayLiteral("\x01null") : v.toString().toUtf8());
            h.addData(QByteArrayView("\x1f", 1));
        }
    return h.result();
}

// Drops the triggers on the items' table (the summary's kept totals no longer follow its rows).
void dropItemTriggers(db::Connection& c) {
    const bool pg = c.backend() == db::Backend::PostgreSQL;
    const db::ResultSet rs = c.query(
        pg ? QStringLiteral("SELECT tgname FROM pg_trigger WHERE tgrelid = 'd_biztjutalek'::regclass AND NOT "
                            "tgisinternal")
           : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND lower(tbl_name) = "
                            "'d_biztjutalek'"));
    for (int i = 0; i < rs.recordCount(); ++i)
        c.execute(
            (pg ? QStringLiteral("DROP TRIGGER %1 ON D_BiztJutalek") : QStringLiteral("DROP TRIGGER %1"))
                .arg(rs.at(i, 0).toString()));
    if (rs.recordCount() == 0) qFatal("the items' table has no triggers to drop");
}

void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    db::Connection& c = bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    Munkamenet& s = munkamenet();
    layout(c);
    QTemporaryDir dir;
    BenchUi ui;
    ui.file = statementFile(dir.path());
    const qint64 fileKb = QFileInfo(ui.file).size() / 1024;

    LoadRequest req;
    req.insurerCode = QStringLiteral("GEN");
    bench::emptyBeforeStore(c, QStringLiteral("D_BiztJutalek"));
    const qint64 before = residentKb();
    QElapsedTimer t;
    t.start();
    const double cpuBefore = processCpuSeconds();
    const double serverBefore = bench::serverCpuSeconds(c);
    const int retriesBefore = c.retries();
    const auto o = loadStatement(c, req, ui);
    const int loadRetries = c.retries() - retriesBefore;
    const double loadServer = bench::serverCpuSeconds(c) - serverBefore;
    const double loadSec = t.elapsed() / 1000.0;
    const double loadCpu = processCpuSeconds() - cpuBefore;
    if (o.result != LoadOutcome::Loaded || o.stored != kLines) qFatal("the load stored %lld items", o.stored);
    const qint64 growth = std::max<qint64>(0, ui.peakKb - before);

    // The bare baseline: the same items, already in memory (their texts in UTF-8), stored as a
    // hand-written program stores them at its fastest: one prepared INSERT of 64 rows bound by type
    // on the embedded database, one COPY on PostgreSQL, in one transaction.
    struct BareItem {
        std::string ktvszam, ugnev, uzletkotokod, juttipus, rendszam, modozat;
        double jutalap = 0, jutszazal = 0, jutosszeg = 0;
    };
    std::vector<BareItem> items(kLines);
    for (int i = 0; i < kLines; ++i) {
        BareItem& it = items[i];
        // the texts as the load stores them from the file's line: the number without its leading
        // zeros (the layout's NemKellNulla), the plate with them
        it.ktvszam = QString::number(1000000 + i).toStdString();
        it.ugnev = kNames[i % 8];
        it.jutalap = 10000 + (i % 977) * 10;
        it.jutszazal = 15;
        it.jutosszeg = double(int(it.jutalap) * 15 / 100);
        it.uzletkotokod = "UK" + std::to_string(i % 50);
        it.juttipus = i % 3 ? "2" : "1";
        it.rendszam = QStringLiteral("ABC-%1").arg(i % 1000, 3, 10, QLatin1Char('0')).toStdString();
        it.modozat = "Casco Őrző";
    }
    const QByteArray loaded = storedItems(c);
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // Times the bare store into the emptied table; the server's processor time it took into `server`.
    const auto bareStore = [&](double* server) {
        bench::emptyBeforeStore(c, QStringLiteral("D_BiztJutalek"));
        const double serverBefore = bench::serverCpuSeconds(c);
        QElapsedTimer bt;
        bt.start();
        if (c.backend() == db::Backend::SQLite) {
            bench::bareEmbeddedRows(
                c,
                QStringLiteral("INSERT INTO D_BiztJutalek (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                    .arg(itemInsertColumns()),
                kLines,
                [&](int i, bench::BareRow& r) {
                    const BareItem& it = items[i];
                    r.text(1, it.ktvszam);
                    r.text(2, "GEN", 3);
                    r.text(3, it.ugnev);
                    r.real(4, it.jutalap);
                    r.real(5, it.jutszazal);
                    r.real(6, it.jutosszeg);
                    r.text(7, "2014-01-01", 10);
                    r.text(8, "2014-12-31", 10);
                    r.text(9, it.uzletkotokod);
                    r.text(10, it.juttipus);
                    r.null(11);
                    r.text(12, today);
                    r.text(13, it.rendszam);
                    r.text(14, it.modozat);
                    r.whole(15, 1);
                },
                kRowsPerStatement);
        } else {
            bench::bareServerCopy(
                c, QStringLiteral("COPY D_BiztJutalek (%1) FROM STDIN").arg(itemInsertColumns()), kLines,
                [&](int i, QByteArray& o) {
                    const BareItem& it = items[i];
                    const auto text = [&o](const std::string& s) {
                        o.append(s.data(), qsizetype(s.size()));
                        o.append('\t');
                    };
                    text(it.ktvszam);
                    o.append("GEN\t");
                    text(it.ugnev);
                    bench::appendNumber(o, qint64(it.jutalap));
                    o.append('\t');
                    bench::appendNumber(o, qint64(it.jutszazal));
                    o.append('\t');
                    bench::appendNumber(o, qint64(it.jutosszeg));
                    o.append("\t2014-01-01\t2014-12-31\t");
                    text(it.uzletkotokod);
                    text(it.juttipus);
                    o.append("\\N\t");
                    text(today);
                    text(it.rendszam);
                    text(it.modozat);
                    o.append("1\n");
                });
        }
        const double sec = bt.elapsed() / 1000.0;
        *server = bench::serverCpuSeconds(c) - serverBefore;
        if (storedItems(c) != loaded) qFatal("the bare store stored other items than the load");
        return sec;
    };
    double bareServer = 0, plainServer = 0;
    const double bareSec = bareStore(&bareServer);
    // The same store into the table without the summary's kept totals: the items' triggers
    // dropped for it and made again (and the totals filled) by the schema update after it.
    dropItemTriggers(c);
    const double plainSec = bareStore(&plainServer);
    db::Schema::ensure(c);
    if (!db::Schema::triggerSetInPlace(c, commission::import::itemTotalsTriggerSet()))
        qFatal("the summary's triggers were not made again");
    const double loadRate = kLines / loadSec, bareRate = kLines / bareSec;
    out() << QStringLiteral("  statement load: %1 lines in %2 s = %3 lines/s, %4 retries\n")
                 .arg(kLines)
                 .arg(loadSec, 0, 'f', 2)
                 .arg(loadRate, 0, 'f', 0)
                 .arg(loadRetries);
    out() << QStringLiteral(
                 "  processor time of the load in this process: %1 s = %2 lines per processor second\n")
                 .arg(loadCpu, 0, 'f', 2)
                 .arg(loadCpu > 0 ? kLines / loadCpu : 0.0, 0, 'f', 0);
    out() << QStringLiteral("  bare hand-written store (%4): %1 rows in %2 s = %3 rows/s\n")
                 .arg(kLines)
                 .arg(bareSec, 0, 'f', 2)
                 .arg(bareRate, 0, 'f', 0)
                 .arg(c.backend() == db::Backend::SQLite ? QStringLiteral("typed prepared insert of 64 rows")
                                                         : QStringLiteral("one COPY"));
    out() << QStringLiteral("  ratio load / bare: %1\n").arg(loadRate / bareRate, 0, 'f', 2);
    if (serverBefore >= 0) out() << bench::serverCpuLine(kLines, loadServer, bareServer);
    out() << QStringLiteral(
                 "  bare store without the kept totals (the items' triggers dropped): %1 rows in %2 s = %3 "
                 "rows/s\n")
                 .arg(kLines)
                 .arg(plainSec, 0, 'f', 2)
                 .arg(kLines / plainSec, 0, 'f', 0);
    out() << QStringLiteral("  time of the load / time of the store without the kept totals: %1\n")
                 .arg(loadSec / plainSec, 0, 'f', 2);
    if (serverBefore >= 0) out() << bench::serverCpuLine(kLines, loadServer, plainServer);
    out() << QStringLiteral("  resident memory growth during the load: %1 KB (file %2 KB, %3 x)\n")
                 .arg(growth)
                 .arg(fileKb)
                 .arg(fileKb ? double(growth) / fileKb : 0.0, 0, 'f', 2);
    out().flush();

    // The growth: half, the whole and double the lines, each loaded into an emptied table.
    double wholePerLine = 0;
    for (const int lines : {kLines / 2, kLines, kLines * 2}) {
        bench::emptyBeforeStore(c, QStringLiteral("D_BiztJutalek"));
        ui.file = statementFile(dir.path(), lines);
        t.restart();
        const auto g = loadStatement(c, req, ui);
        const double sec = t.elapsed() / 1000.0;
        if (g.result != LoadOutcome::Loaded || g.stored != lines)
            qFatal("the load stored %lld items", g.stored);
        QFile::remove(ui.file);
        const double perLine = sec * 1e6 / lines;
        if (lines == kLines) wholePerLine = perLine;
        out() << QStringLiteral("  growth: %1 lines in %2 s = %3 lines/s, %4 µs per line%5\n")
                     .arg(lines)
                     .arg(sec, 0, 'f', 2)
                     .arg(lines / sec, 0, 'f', 0)
                     .arg(perLine, 0, 'f', 2)
                     .arg(lines == kLines * 2 && wholePerLine > 0
                              ? QStringLiteral(" (%1 x the whole's)").arg(perLine / wholePerLine, 0, 'f', 2)
                              : QString());
        out().flush();
    }
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0) kLines = QByteArray(argv[1]).toInt();
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    NoPrompts prompts;
    setPrompter(&prompts);
    bench::registerInvoicingBase();
    commission::registerCommission();
    const int rc = bench::mindketAdatbazison(QStringLiteral("kelvora_bench_statement"), futtat);
    setPrompter(nullptr);
    return rc;
}
