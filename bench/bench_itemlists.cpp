// Times the commission statement windows' item lists among many loaded items (KELVORA_BENCH_ITEMS,
// 500,000: five insurers, twenty agent codes, one load date; half of the items with a contract):
// the summary per insurer, agent code and load date (read from the totals the database keeps as
// the items, contracts and vehicle lines are written; beside it the grouping of every item that it
// replaces) beside the bare database reading the rows of the same statement, and the summary and the detail
// list of one summary row as the user sees them: each one's first screen painted in a shown grid, read in
// parts and read whole, beside the bare database reading one screen's rows of its statement and all of them.
// On the embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL; not a test. The argument "growth"
// runs half, the whole and twice the items in turn and shows how each figure grows.
#include "benchbackends.h"
#include "benchgrowth.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "commission/commissionregistration.h"
#include "commission/import/itemlists.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/widgets/gridfill.h"
#include "contracts/contractsregistration.h"
#include "db/coreschema.h"
#include "db/rowcursor.h"
#include "db/transaction.h"
#include "firstscreen.h"
#include "masterdata/masterdataregistration.h"
#include "reports/reportsregistration.h"

using namespace kelvora;
using namespace kelvora::commission::import;
using kelvora::bench::envOr;
using kelvora::bench::out;

namespace {

int kWholeItems = envOr("KELVORA_BENCH_ITEMS", 500000);
// The items are divided by this: 2 for half of them, 0.5 for twice as many ("growth").
double divisor = 1;
int items() {
    return int(kWholeItems / divisor);
}
const QDate kLoad(2014, 8, 5);
bench::Growth growth;
bench::FirstPaintApp* app = nullptr;

void fill(db::Connection& c) {
    QElapsedTimer t;
    t.start();
    db::Transaction tx(c);
    for (int i = 1; i <= 5; ++i)
        c.execute(QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) "
                                 "VALUES (?, ?, ?, 0)"),
                  {9900 + i, QStringLiteral("B%1").arg(i), QStringLiteral("Biztosító %1").arg(i)});
    for (int i = 1; i <= 20; ++i)
        c.execute(QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODJUTKPRI, MODFENPRI, MODJALPRI, "
                                 "ModKotUt, ModFentUt) VALUES (?, ?, 20, 10, 0, 0, 0)"),
                  {i, QStringLiteral("Módozat %1").arg(i)});
    // a contract for every second item
    c.execute(QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, AJSZAM, flotta, EDIJ, "
                             "MODOZAT, BIZTOSIT, SZERZODO, FIZUTEM, KEZDET) SELECT i, 'K' || CAST(i * 2 AS "
                             "VARCHAR(20)), 'A' || CAST(i AS VARCHAR(20)), 0, 36000 + i % 1000, 1 + i % 20, "
                             "1, 1, 12, ? FROM (%1) n")
                  .arg(bench::szamsor(c, items() / 2)),
              {QDate(2013, 1, 1)});
    c.execute(QStringLiteral(
                  "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, "
                  "ervtol, ervig, uzletkotokod, juttipus, betoltes, rendszam, modozat) SELECT 'K' || "
                  "CAST(i AS VARCHAR(20)), 'B' || CAST(1 + i % 5 AS VARCHAR(2)), 'Ügyfél ' || CAST(i % 1000 "
                  "AS VARCHAR(10)), 3000 + i % 500, 10, 300 + i % 50, ?, ?, 'U' || CAST(1 + (i / 5) % 20 AS "
                  "VARCHAR(3)), CAST(1 + i % 2 AS VARCHAR(1)), ?, '', 'Casco' FROM (%1) n")
                  .arg(bench::szamsor(c, items())),
              {QDate(2013, 1, 15), QDate(2013, 3, 15), kLoad});
    tx.commit();
    for (const char* table : {"szerzek", "D_BiztJutalek", "Modozat"}) c.refreshStatistics(table);
    out() << QStringLiteral("  %1 items and %2 contracts stored in %3 s\n")
                 .arg(items())
                 .arg(items() / 2)
                 .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    out().flush();
}

const QStringList& detailFields() {
    static const QStringList fields = [] {
        QStringList out;
        for (const ListColumn& col : detailColumns()) out << QString::fromUtf8(col.field);
        return out;
    }();
    return fields;
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    fill(c);

    // the summary: its statement groups every item before its first row
    int summaryRowsRead = 0;
    const bench::ListStatement summarySql =
        bench::lastStatement(c, [&] { summaryRowsRead = summaryRows(c, false).recordCount(); });
    const bench::Eredmeny summary = bench::mer(5, [&](int) { summaryRows(c, false); });
    const bench::Eredmeny bareSummary =
        bench::mer(5, [&](int) { bench::bareScreenRows(c, summarySql.sql, summarySql.values, 0); });
    bench::printPlan(c, QStringLiteral("item summary"), summarySql);
    growth.figure(title, QStringLiteral("item summary (%1 rows)").arg(summaryRowsRead), summary, bareSummary,
                  QStringLiteral("bare read of the same statement"));
    // what the summary's statement was before its totals were kept: every item grouped
    const bench::Eredmeny grouped = bench::mer(3, [&](int) { summaryRowsFromItems(c, false); });
    bench::sor(QStringLiteral("the same summary grouped from the items"), grouped, summary,
               QStringLiteral("read from the kept totals"));

    // the summary to its first screen in the window's grid: read whole, as the window reads it,
    // and read in parts by the same statement (which groups every item before its first row)
    const db::ResultSet summaryWhole = summaryRows(c, false);
    QStringList summaryFields;
    for (const ListColumn& col : summaryColumns()) summaryFields << QString::fromUtf8(col.field);
    bench::FirstScreenCase s;
    s.name = QStringLiteral("commission summary");
    s.columns = int(summaryFields.size());
    s.rows = summaryWhole.recordCount();
    s.sql = summarySql;
    s.inParts = [&](Racs& g) {
        RacsToltesReszenkent(4, g, std::make_shared<db::RowCursor>(c, summarySql.sql, summarySql.values),
                             summaryFields, std::make_shared<db::ResultSet>(), [](int, int) {});
    };
    s.whole = [&](Racs& g) {
        db::ResultSet rs = summaryRows(c, false);
        RacsToltesRekordbol(4, g, rs, summaryFields);
    };
    s.expected = [&](int r) { return summaryWhole.at(r, QStringLiteral("biztosítóneve")).toString(); };
    bench::firstScreen(*app, title, c, s, growth, 5);

    // the detail list of the first insurer's first agent code
    const QString insurer = QStringLiteral("Biztosító 1");
    const QVariant agent = QStringLiteral("U1");
    const db::ResultSet whole = detailRows(c, insurer, agent, kLoad, false);
    bench::FirstScreenCase k;
    k.name = QStringLiteral("commission detail list");
    k.columns = 10;
    k.rows = whole.recordCount();
    k.sql = bench::lastStatement(c, [&] { detailRows(c, insurer, agent, kLoad, false); });
    k.partsSql =
        bench::lastStatement(c, [&] { db::readAll(*detailItemRows(c, insurer, agent, kLoad, false)); });
    k.inParts = [&](Racs& g) {
        RacsToltesReszenkent(14, g, detailItemRows(c, insurer, agent, kLoad, false), detailFields(),
                             std::make_shared<db::ResultSet>(), [](int, int) {});
    };
    k.whole = [&](Racs& g) {
        db::ResultSet rs = detailRows(c, insurer, agent, kLoad, false);
        RacsToltesRekordbol(14, g, rs, detailFields());
    };
    k.expected = [&](int r) { return whole.at(r, QStringLiteral("ktvszam")).toString(); };
    bench::firstScreen(*app, title, c, k, growth);
    munkamenet().FoKapcsolat.reset();
}

// The duplicate list among the items ("duplicates": KELVORA_BENCH_ITEMS, 20,000, at half, the
// whole and twice): beside the fixture's contracts, every tenth item's number is carried by a
// vehicle line as well and every thirtieth item's by a second contract, so that the list has rows;
// on the embedded database also with its tables analysed.
void runDuplicates(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    fill(c);
    {
        db::Transaction tx(c);
        c.execute(
            QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, edij, b_ktvszam) SELECT i, 1, 500, 'K' || "
                           "CAST(i * 10 AS VARCHAR(20)) FROM (%1) n")
                .arg(bench::szamsor(c, items() / 10)));
        c.execute(QStringLiteral(
                      "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, AJSZAM, flotta, EDIJ, "
                      "MODOZAT, BIZTOSIT, SZERZODO, FIZUTEM, KEZDET) SELECT %1 + i, 'K' || CAST(i * 30 "
                      "AS VARCHAR(20)), 'B' || CAST(i AS VARCHAR(20)), 0, 1000, 1, 1, 1, 12, ? FROM (%2) n")
                      .arg(items())
                      .arg(bench::szamsor(c, items() / 30)),
                  {QDate(2013, 1, 1)});
        tx.commit();
    }
    for (const char* table : {"szerzek", "d_gepj_szerz", "D_BiztJutalek"}) c.refreshStatistics(table);
    const auto measure = [&](const QString& name) {
        int rows = 0;
        const bench::ListStatement sql =
            bench::lastStatement(c, [&] { rows = duplicateRows(c).recordCount(); });
        bench::printPlan(c, name, sql);
        const bench::Eredmeny list = bench::mer(3, [&](int) { duplicateRows(c); });
        const bench::Eredmeny bare =
            bench::mer(3, [&](int) { bench::bareScreenRows(c, sql.sql, sql.values, 0); });
        out() << QStringLiteral("  %1: %2 rows\n").arg(name).arg(rows);
        growth.figure(title, name, list, bare, QStringLiteral("bare read of the same statement"));
    };
    measure(QStringLiteral("duplicate list"));
    // The embedded database plans by the statistics of its tables where it has them (a file the
    // sqlite3 command line analysed): the list again with them.
    if (c.backend() == db::Backend::SQLite) {
        c.execute(QStringLiteral("ANALYZE"));
        measure(QStringLiteral("duplicate list, tables analysed"));
    }
    munkamenet().FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::FirstPaintApp application(argc, argv);
    app = &application;
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    bench::registerInvoicingBase();
    clients::registerClients();
    commission::registerCommission();
    contracts::registerContracts();
    reports::registerReports();
    RacsSzinekBeallit();
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("duplicates")) {
        kWholeItems = envOr("KELVORA_BENCH_ITEMS", 20000);
        growth.halfWholeDouble(divisor, [] {
            bench::mindketAdatbazison(QStringLiteral("kelvora_bench_itemlists"), runDuplicates);
        });
        return 0;
    }
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("growth")) {
        growth.halfWholeDouble(
            divisor, [] { bench::mindketAdatbazison(QStringLiteral("kelvora_bench_itemlists"), run); });
        return 0;
    }
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_itemlists"), run);
}
