// Times the in-force lists and the arrears: a 200,000-line in-force list loaded into allomany
// beside the same rows stored by a hand-written program (a typed prepared insert of the load's rows
// to a statement on the embedded database, one COPY on PostgreSQL); each of the seventeen comparisons
// of 200,000 in-force rows with 1,000,000 contracts beside a bare join of the two; a 100,000-line
// arrears list loaded beside bare inserts; the arrears list's refill on 1,000,000 items beside a bare
// first-hundred query, and the arrears list of the filter button (its first 300 items) as the
// user sees it: its first screen painted in a shown grid, read in parts and read whole, beside the
// bare database reading one screen's rows of its statement and all of them; the in-force window's
// console grid showing the whole loaded table, to its first screen the same way. On the embedded
// database and, when KELVORA_TEST_PG holds a connection text, on PostgreSQL. A first argument
// scales every count (0.5 half, 2 double); a second, "inforce", times the in-force load alone, and
// then its growth: half, the whole and double the lines, with the time per line of each (linear
// cost: the same time per line), and the whole list once more into a table holding another
// insurer's million rows; a second "lists" times the arrears list alone on half, the whole
// and twice the items and shows how each figure grows; a second "console" the in-force load and
// its console grid alone. Not a test.
#include "benchbackends.h"
#include "benchbare.h"
#include "benchgrowth.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "commission/commissionregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/prompt.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "contracts/contractsregistration.h"
#include "db/coreschema.h"
#include "db/rowcursor.h"
#include "db/transaction.h"
#include "firstscreen.h"
#include "insurerlists/arrearsitems.h"
#include "insurerlists/arrearsload.h"
#include "insurerlists/inforcefields.h"
#include "insurerlists/inforceload.h"
#include "insurerlists/inforceupkeep.h"
#include "insurerlists/insurerlistsregistration.h"
#include "insurerlists/insurerlistsschema.h"
#include "insurerlists/reconciliation.h"
#include "masterdata/masterdataregistration.h"
#include "reports/reportsregistration.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <string>

using namespace kelvora;
using namespace kelvora::insurerlists;
using kelvora::bench::out;

namespace {

// The stored in-force rows' values (the folded copies among them on the embedded database) in the
// policy numbers' order, as one hash: the bare store must store what the load stores.
QByteArray storedInForce(db::Connection& c) {
    QString columns =
        QStringLiteral("fobiztkod, ktvszam, evesdij, rendszam, szerzkezdet, fizutem, szerzodoneve");
    if (c.backend() == db::Backend::SQLite) columns += QStringLiteral(", ktvszam_fold, szerzodoneve_fold");
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT %1 FROM allomany ORDER BY ktvszam").arg(columns));
    const int n = int(columns.count(QLatin1Char(','))) + 1;
    QCryptographicHash h(QCryptographicHash::Sha1);
    while (q.next())
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            h.addData(v.isNull() ? QByteArrayLiteral("\x01null") : v.toString().toUtf8());
            h.addData(QByteArrayView("\x1f", 1));
        }
    return h.result();
}

int kInForce = 200000;
bool onlyInForce = false;  // a second argument "inforce": the in-force load alone
bool onlyLists = false;    // a second argument "lists": the arrears list alone, and its growth
bool onlyConsole = false;  // a second argument "console": the in-force load and its console grid alone
double divisor = 1;        // the items are divided by this in the growth of the lists
bench::Growth growth;
bench::FirstPaintApp* app = nullptr;
int kContracts = 1000000;
int kArrears = 100000;
const int kInsurer = 9901;

class InForceUi final : public InForceLoadUi {
  public:
    QString file;
    std::optional<QString> chooseFile(const QString&, const QString&) override { return file; }
    QString chooseSheet(const QStringList& s) override { return s.value(0); }
    bool askYesNo(const QString&, bool) override { return true; }
    void message(const QString&, bool) override {}
    void log(const QString&) override {}
    void progress(qint64) override {}
    void setProgressVisible(bool) override {}
};

class ArrearsUi final : public ArrearsLoadUi {
  public:
    QString file;
    std::optional<QString> chooseFile(const QString&) override { return file; }
    QString chooseSheet(const QStringList& s) override { return s.value(0); }
    void message(const QString&, Icon) override {}
    bool askYesNo(const QString&) override { return true; }
    void progress(qint64) override {}
    void setProgressVisible(bool) override {}
};

void write(const QString& path, const QString& text) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QStringEncoder enc("windows-1250");
    f.write(enc.encode(text));
}

// The arrears list's refill among `items` further items, and its first screen.
void arrearsLists(const QString& title, db::Connection& c, int items) {
    {
        db::Transaction t(c);
        c.execute(
            QStringLiteral(
                "INSERT INTO d_intervencio (KtvSzam, DijHatralek, FoBiztKod, Betoltve, "
                "ElintezesStatusz, BeszamolasiHI) SELECT 'K' || CAST(i AS VARCHAR(20)), 100, 'BENCH', ?, "
                "0, ? FROM (%1) s")
                .arg(bench::szamsor(c, items)),
            {QDate::currentDate(), QDate::currentDate().addDays(20)});
        t.commit();
    }
    c.refreshStatistics("d_intervencio");
    const int all = c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt();
    ArrearsFilter f;
    f.status = 0;
    const auto refill = bench::mer(5, [&](int) { arrearsList(c, f); });
    const auto first = bench::mer(5, [&](int) {
        c.query(
            "SELECT I.KtvSzam, I.DijHatralek FROM d_intervencio I WHERE I.ElintezesStatusz = 0 ORDER BY "
            "I.KtvSzam "
            "LIMIT 100");
    });
    bench::sor(QStringLiteral("arrears list refill on %1 items").arg(all), refill, first,
               QStringLiteral("bare first hundred"));
    growth.keep(title + QStringLiteral(": arrears list refill"), refill.median, first.median);

    // the filter button's list in the window's grid
    ArrearsFilter button = f;
    button.filterButton = true;
    button.deadlineFrom = QDate::currentDate();
    const db::ResultSet whole = arrearsList(c, button);
    bench::FirstScreenCase k;
    k.name = QStringLiteral("arrears list of the filter button");
    k.columns = 14;
    k.rows = whole.recordCount();
    k.sql = bench::lastStatement(c, [&] { arrearsList(c, button); });
    k.inParts = [&](Racs& g) {
        RacsToltesReszenkent(4, g, arrearsListRows(c, button), arrearsGridFields(),
                             std::make_shared<db::ResultSet>(), [](int, int) {});
    };
    k.whole = [&](Racs& g) {
        db::ResultSet rs = arrearsList(c, button);
        RacsToltesRekordbol(4, g, rs, arrearsGridFields());
    };
    k.expected = [&](int r) { return whole.at(r, QStringLiteral("bktv")).toString(); };
    bench::firstScreen(*app, title, c, k, growth);
}

// The in-force window's console grid showing the whole loaded table (its button "the whole
// table") to its first screen: read in parts, as the window reads it, and read whole and written
// cell by cell first, as it read it before; beside the bare read of one screen's rows of the
// statement and of all of them.
void inForceConsoleGrid(const QString& title, db::Connection& c) {
    const db::ResultSet whole = wholeInForceTable(c);
    // the console grid's writing of the records from one on, as the window writes them
    const auto write = [](Racs& g, const db::ResultSet& rs, int from) {
        Racs::BulkUpdate bulk(g);
        if (from == 0) {
            g.setCols(rs.fieldCount());
            g.setRows(rs.recordCount() + 1);
            g.setHeadings(rs.fields());
        } else {
            g.setRows(rs.recordCount() + 1);
        }
        for (int r = from; r < rs.recordCount(); ++r)
            for (int col = 0; col < rs.fieldCount(); ++col)
                g.setTextMatrix(r + 1, col, differenceText(rs.at(r, col)));
    };
    bench::FirstScreenCase k;
    k.name = QStringLiteral("in-force console grid, the whole table");
    k.columns = whole.fieldCount();
    k.rows = whole.recordCount();
    k.sql = bench::lastStatement(c, [&] { wholeInForceTable(c); });
    const int policy = whole.fieldIndex(QStringLiteral("ktvszam"));
    k.checkColumn = policy;
    k.inParts = [&](Racs& g) {
        auto rows = std::make_shared<db::ResultSet>();
        RacsToltesReszenkent(g, wholeInForceTableRows(c), rows,
                             [&g, rows, write](int from) { write(g, *rows, from); });
    };
    k.whole = [&](Racs& g) { write(g, wholeInForceTable(c), 0); };
    k.expected = [&](int r) { return whole.at(r, policy).toString(); };
    bench::firstScreen(*app, title, c, k, growth, 3);
}

// The arrears list alone: the items only.
void listsOnly(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    arrearsLists(title, c, int(kContracts / divisor));
    resetMunkamenet();
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    QTemporaryDir dir;
    c.execute(
        QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES (?, "
                       "'BENCH', 'Mérő Biztosító', 0)"),
        {kInsurer});
    c.execute("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (77, 'Mérő', 'BENCH')");

    // the in-force list
    QStringList cols{"fobiztkod", "fobiztkod_rsz"}, marks{"?", "?"};
    QVariantList params{kInsurer, QString()};
    const QMap<QString, QString> mapped{
        {"ktvszam", "0"},         {"evesdij", "1"},          {"rendszam", "2"},
        {"szerzkezdet", "3"},     {"fizutem", "4"},          {"szerzodoneve", "5"},
        {"FajlTipus_rsz", "txt"}, {"Elvalaszto_rsz", "tab"}, {"elsosor_rsz", "0"}};
    for (const InForceField& f : inForceFields()) {
        cols << db::Schema::quoteIdent(f.column);
        marks << "?";
        params << mapped.value(f.column, QString());
    }
    c.execute(
        QStringLiteral("INSERT INTO allomany_param (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')),
        params);
    const auto listFile = [&](int lines) {
        QString list;
        list.reserve(lines * 48);
        for (int i = 0; i < lines; ++i)
            list += QStringLiteral("K%1\t%2\tABC-%3\t2014.01.01\t12\tSzerződő Neve %1\n")
                        .arg(i)
                        .arg(1000 + i % 5000)
                        .arg(i % 1000);
        const QString path = dir.filePath(QStringLiteral("allomany%1.txt").arg(lines));
        write(path, list);
        return path;
    };
    const QString inForceFile = listFile(kInForce);
    bench::emptyBeforeStore(c, QStringLiteral("allomany"));
    const double serverBefore = bench::serverCpuSeconds(c);
    const auto load = bench::mer(1, [&](int) {
        InForceUi ui;
        ui.file = inForceFile;
        InForceLoadRequest r;
        r.insurer = kInsurer;
        loadInForceList(c, r, ui);
    });
    const double loadServer = bench::serverCpuSeconds(c) - serverBefore;
    inForceConsoleGrid(title, c);
    if (onlyConsole) {
        resetMunkamenet();
        return;
    }
    const QByteArray loaded = storedInForce(c);
    bench::emptyBeforeStore(c, QStringLiteral("allomany"));
    // The bare baseline: the same rows stored as a hand-written program stores them at its
    // fastest (a typed prepared insert on the embedded database, one COPY on PostgreSQL), their
    // texts made as it goes.
    const QString bareColumns =
        QStringLiteral("fobiztkod, ktvszam, evesdij, rendszam, szerzkezdet, fizutem, szerzodoneve");
    const double bareServerBefore = bench::serverCpuSeconds(c);
    const auto bare = bench::mer(1, [&](int) {
        if (c.backend() == db::Backend::SQLite) {
            std::string number, plate, name;
            // the embedded file's folded copies of the number and the name written beside them, as
            // every program that writes the table keeps them, in statements of as many rows as the
            // load's
            bench::bareEmbeddedRows(
                c,
                QStringLiteral(
                    "INSERT INTO allomany (%1, ktvszam_fold, szerzodoneve_fold) VALUES (?, ?, ?, ?, ?, "
                    "?, ?, hu_fold(?), hu_fold(?))")
                    .arg(bareColumns),
                kInForce,
                [&](int i, bench::BareRow& r) {
                    number = "K" + std::to_string(i);
                    plate = "ABC-" + std::to_string(i % 1000);
                    name = "Szerződő Neve " + std::to_string(i);
                    r.whole(1, kInsurer);
                    r.text(2, number);
                    r.whole(3, 1000 + i % 5000);
                    r.text(4, plate);
                    r.text(5, "2014-01-01", 10);
                    r.text(6, "12", 2);
                    r.text(7, name);
                    r.text(8, number);
                    r.text(9, name);
                },
                1000 / 9);
            return;
        }
        bench::bareServerCopy(c, QStringLiteral("COPY allomany (%1) FROM STDIN").arg(bareColumns), kInForce,
                              [&](int i, QByteArray& o) {
                                  bench::appendNumber(o, kInsurer);
                                  o.append("\tK");
                                  bench::appendNumber(o, i);
                                  o.append('\t');
                                  bench::appendNumber(o, 1000 + i % 5000);
                                  o.append("\tABC-");
                                  bench::appendNumber(o, i % 1000);
                                  o.append("\t2014-01-01\t12\tSzerződő Neve ");
                                  bench::appendNumber(o, i);
                                  o.append('\n');
                              });
    });
    const double bareServer = bench::serverCpuSeconds(c) - bareServerBefore;
    if (storedInForce(c) != loaded) qFatal("the bare store stored other rows than the load");
    bench::sor(QStringLiteral("in-force load of %1 lines").arg(kInForce), load, bare);
    out() << QStringLiteral("    %1 lines/s (bare %2 lines/s)\n")
                 .arg(int(kInForce / (load.median / 1000)))
                 .arg(int(kInForce / (bare.median / 1000)));
    if (serverBefore >= 0) out() << bench::serverCpuLine(kInForce, loadServer, bareServer);
    out().flush();
    if (onlyInForce) {
        // one timed load of a list of `lines` lines, which must store every line
        const auto timedLoad = [&](int lines) {
            const QString path = listFile(lines);
            InForceLoadOutcome o;
            const auto e = bench::mer(1, [&](int) {
                InForceUi ui;
                ui.file = path;
                InForceLoadRequest r;
                r.insurer = kInsurer;
                o = loadInForceList(c, r, ui);
            });
            if (o.result != InForceLoadOutcome::Loaded || o.stored != lines)
                qFatal("the load stored %lld rows", o.stored);
            QFile::remove(path);
            return e;
        };
        double wholePerLine = 0;
        for (const int lines : {kInForce / 2, kInForce, kInForce * 2}) {
            bench::emptyBeforeStore(c, QStringLiteral("allomany"));
            const auto e = timedLoad(lines);
            const double perLine = e.median * 1000 / lines;
            if (lines == kInForce) wholePerLine = perLine;
            out()
                << QStringLiteral("  growth: %1 lines in %2 ms = %3 lines/s, %4 µs per line%5\n")
                       .arg(lines)
                       .arg(e.median, 0, 'f', 0)
                       .arg(int(lines / (e.median / 1000)))
                       .arg(perLine, 0, 'f', 2)
                       .arg(lines == kInForce * 2 && wholePerLine > 0
                                ? QStringLiteral(" (%1 x the whole's)").arg(perLine / wholePerLine, 0, 'f', 2)
                                : QString());
            out().flush();
        }
        // the whole list beside another insurer's rows, as many as the contracts (a million), three
        // times over a table filled anew, as one load alone varies widely
        QVector<double> besideMs;
        for (int run = 0; run < 3; ++run) {
            bench::emptyBeforeStore(c, QStringLiteral("allomany"));
            {
                db::Transaction t(c);
                c.execute(QStringLiteral(
                              "INSERT INTO allomany (fobiztkod, ktvszam, szerzodoneve, evesdij) SELECT ?, "
                              "'M' || CAST(i AS VARCHAR(20)), 'Más Szerződő ' || CAST(i AS VARCHAR(20)), "
                              "1 FROM (%1) s")
                              .arg(bench::szamsor(c, kContracts)),
                          {kInsurer + 1});
                t.commit();
            }
            c.refreshStatistics("allomany");
            besideMs << timedLoad(kInForce).median;
        }
        std::sort(besideMs.begin(), besideMs.end());
        out() << QStringLiteral(
                     "  beside %1 rows of another insurer: %2 lines in %3 ms = %4 lines/s (median of "
                     "3; slowest %5 ms)\n")
                     .arg(kContracts)
                     .arg(kInForce)
                     .arg(besideMs[1], 0, 'f', 0)
                     .arg(int(kInForce / (besideMs[1] / 1000)))
                     .arg(besideMs.last(), 0, 'f', 0);
        out().flush();
        resetMunkamenet();
        return;
    }

    // the comparisons: the in-force rows against a million contracts
    {
        db::Transaction t(c);
        c.execute(QStringLiteral(
                      "INSERT INTO Szerzek (KTVSZAM, AJSZAM, BIZTOSIT, SZERZODO, EDIJ, RENDSZAM, FIZUTEM, "
                      "FIZMOD, KEZDET) SELECT 'K' || CAST(i - 1 AS VARCHAR(20)), 'A' || CAST(i AS "
                      "VARCHAR(20)), 77, 1, 1000, 'ABC-1', 1, 2, ? FROM (%1) s")
                      .arg(bench::szamsor(c, kContracts)),
                  {QDate(2014, 1, 2)});
        t.commit();
    }
    c.refreshStatistics("Szerzek");
    c.refreshStatistics("allomany");
    const auto join = bench::mer(3, [&](int) {
        c.scalar(
            "SELECT COUNT(*) FROM allomany A JOIN Szerzek S ON S.KTVSZAM = A.ktvszam WHERE A.fobiztkod = ? "
            "AND "
            "S.EDIJ <> A.evesdij",
            {kInsurer});
    });
    for (int f = 0; f < kComparedFields; ++f) {
        int rows = 0;
        const auto e = bench::mer(1, [&](int) { rows = compareField(c, f, kInsurer).recordCount(); });
        bench::sor(
            QStringLiteral("comparison %1 (%2, %3 rows)").arg(f).arg(comparedField(f).option).arg(rows), e,
            join, QStringLiteral("bare join"));
        out().flush();
    }

    // the arrears list
    c.execute(
        "INSERT INTO D_intervencio_param (KtvSzam, EDij, DijFizetveIg, NemFizNapok, DijHatralek, SzerzNeve, "
        "FoBiztKod_rsz, FajlTipus_rsz, Elvalaszto_rsz, elsosor_rsz) VALUES ('0', '1', '2', '3', '4', '5', "
        "'BENCH', "
        "'txt', 'tab', '-1')");
    QString arrears;
    for (int i = 0; i < kArrears; ++i)
        arrears += QStringLiteral("AHB %1\t12 345,67\t2014.05.31\t30\t1234,60\tÜgyfél %1\n").arg(i);
    const QString arrearsFile = dir.filePath("hatralek.txt");
    write(arrearsFile, arrears);
    const QString deadline = QDate::currentDate().addDays(20).toString("yyyy.MM.dd");
    const auto arrearsLoad = bench::mer(1, [&](int) {
        ArrearsUi ui;
        ui.file = arrearsFile;
        loadArrearsList(c, {QStringLiteral("BENCH"), deadline}, ui);
    });
    const auto arrearsBare = bench::mer(1, [&](int) {
        db::Transaction t(c);
        for (int i = 0; i < kArrears; ++i)
            c.execute(
                "INSERT INTO d_intervencio (KtvSzam, EDij, DijFizetveIg, NemFizNapok, DijHatralek, "
                "SzerzNeve, "
                "FoBiztKod, Betoltve, ElintezesStatusz, BeszamolasiHI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)",
                {QString::number(i), 12345.0, QDate(2014, 5, 31), QStringLiteral("30"), 1234.0,
                 QStringLiteral("Ügyfél %1").arg(i), QStringLiteral("BENCH"), QDate::currentDate(),
                 QDate::currentDate().addDays(20)});
        t.rollback();
    });
    bench::sor(QStringLiteral("arrears load of %1 lines").arg(kArrears), arrearsLoad, arrearsBare);
    out() << QStringLiteral("    %1 lines/s (bare %2 lines/s)\n")
                 .arg(int(kArrears / (arrearsLoad.median / 1000)))
                 .arg(int(kArrears / (arrearsBare.median / 1000)));

    arrearsLists(title, c, kContracts - kArrears);
    out().flush();
    resetMunkamenet();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::FirstPaintApp application(argc, argv);
    app = &application;
    if (argc > 1) {
        const double scale = QString::fromLatin1(argv[1]).toDouble();
        kInForce = int(kInForce * scale);
        kContracts = int(kContracts * scale);
        kArrears = int(kArrears * scale);
    }
    onlyInForce = argc > 2 && QByteArray(argv[2]) == "inforce";
    onlyLists = argc > 2 && QByteArray(argv[2]) == "lists";
    onlyConsole = argc > 2 && QByteArray(argv[2]) == "console";
    bench::registerInvoicingBase();
    clients::registerClients();
    commission::registerCommission();
    contracts::registerContracts();
    reports::registerReports();
    insurerlists::registerInsurerLists();
    RacsSzinekBeallit();
    if (onlyLists) {
        growth.halfWholeDouble(
            divisor, [] { bench::mindketAdatbazison(QStringLiteral("bench_insurerlists"), listsOnly); });
        return 0;
    }
    return bench::mindketAdatbazison(QStringLiteral("bench_insurerlists"), run);
}
