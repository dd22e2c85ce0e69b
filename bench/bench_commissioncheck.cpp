// Times the check of loaded commission: 200,000 loaded items against 1,000,000 contracts (one in a
// hundred a fleet with its vehicle line) and their modes, with every list of the check window:
// the summary, the detail of every summary row, the comparison list, the error list and the
// duplicate list. Beside it a bare baseline: the rows those five lists show, read in full by
// plain statements over the same tables without the check's calculations. Prints both and their
// ratio, and the processor time the check took in this process (on the embedded database all of
// its work, whatever else the machine runs). On the embedded database and, when KELVORA_TEST_PG
// holds a connection text, on PostgreSQL. Two arguments set other counts of items and contracts.
// Not a test.
#include "benchbackends.h"
#include "commission/commissionregistration.h"
#include "commission/entry/entryregistration.h"
#include "commission/import/itemlists.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "contracts/core/contractschema.h"
#include "db/coreschema.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "masterdata/masterdataregistration.h"
#include "reports/reportsregistration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <ctime>

using namespace kelvora;
using kelvora::bench::out;
using namespace kelvora::commission::import;

namespace {

int kItems = 200000;
int kContracts = 1000000;

// The numbers 1..n as a row source named n(i).
QString numbers(const db::Connection& c, int n) {
    return c.dialect().isPostgres()
               ? QStringLiteral("(SELECT generate_series(1, %1) AS i) n").arg(n)
               : QStringLiteral(
                     "(WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < %1) "
                     "SELECT i FROM r) n")
                     .arg(n);
}

QString text(const db::Connection& c, const QString& expr) {
    return c.dialect().isPostgres() ? QStringLiteral("CAST(%1 AS VARCHAR)").arg(expr)
                                    : QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
}

// A bound date; PostgreSQL is told its type where the statement gives none.
QString date(const db::Connection& c) {
    return c.dialect().isPostgres() ? QStringLiteral("CAST(? AS DATE)") : QStringLiteral("?");
}

void seed(db::Connection& c) {
    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET FloppyLista = 1 WHERE \"RövidNév\" = 'GEN'"));
    c.execute(QStringLiteral(
        "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (5, 'Generali', 'GEN')"));
    for (int m = 0; m < 5; ++m)
        c.execute(QStringLiteral(
                      "INSERT INTO Modozat (ModKod, MODNEVE, MODJUTKPRI, MODFENPRI) VALUES (?, ?, ?, ?)"),
                  {10 + m, QStringLiteral("Mód %1").arg(m), 10 + m, 5 + m});
    // Contracts: P<i>, every hundredth a fleet whose vehicle line carries V<i> (one line in ten the
    // number of the next contract, so that the number is carried twice).
    c.execute(QStringLiteral(
                  "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, AJSZAM, flotta, EDIJ, FIZUTEM, "
                  "MODOZAT, BIZTOSIT, SZERZODO, KEZDET) SELECT i, 'P' || %1, 'A' || %1, "
                  "CASE WHEN i % 100 = 0 THEN 1 ELSE 0 END, 12000 + i % 1000, 4, 10 + i % 5, 5, i % 1000, "
                  "%3 FROM %2")
                  .arg(text(c, QStringLiteral("i")), numbers(c, kContracts), date(c)),
              {QDate(2013, 1, 1)});
    c.execute(QStringLiteral(
                  "INSERT INTO d_gepj_szerz (id, szerz, edij, b_ktvszam) SELECT i, i * 100, 9000 + i % 500, "
                  "CASE WHEN i % 10 = 0 THEN 'P' || %3 ELSE 'V' || %1 END FROM %2")
                  .arg(text(c, QStringLiteral("i * 100")), numbers(c, kContracts / 100),
                       text(c, QStringLiteral("i * 100 + 11"))));
    // Items: nine in ten of a contract, one in twenty of a vehicle line, the rest unknown; 20 agents
    // and two loads, periods of a year or of a month, both types.
    const QString policy =
        QStringLiteral(
            "CASE WHEN i % 20 = 0 THEN 'V' || %1 WHEN i % 20 = 1 THEN 'X' || %2 ELSE 'P' || %3 END")
            .arg(text(c, QStringLiteral("((i * 7) % (%1 / 100) + 1) * 100").arg(kContracts)),
                 text(c, QStringLiteral("i")), text(c, QStringLiteral("(i * 5) % %1 + 1").arg(kContracts)));
    c.execute(
        QStringLiteral(
            "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, "
            "ervtol, ervig, uzletkotokod, juttipus, betoltes, rendszam, modozat, betoltve) "
            "SELECT %1, 'GEN', 'Ügyfél ' || %2, 1000 + i % 900, 10, 100 + i % 90, %5, "
            "CASE WHEN i % 2 = 0 THEN %5 ELSE %5 END, 'UK' || %3, CASE WHEN i % 3 = 0 THEN '1' ELSE "
            "'2' END, CASE WHEN i % 2 = 0 THEN %5 ELSE %5 END, '', 'Casco', 0 FROM %4")
            .arg(policy, text(c, QStringLiteral("i % 1000")), text(c, QStringLiteral("i % 20")),
                 numbers(c, kItems), date(c)),
        {QDate(2014, 1, 1), QDate(2014, 12, 31), QDate(2014, 1, 31), QDate(2014, 2, 1), QDate(2014, 3, 1)});
}

// The rows of the bare baseline's lists.
struct BareLists {
    qint64 summary = 0, items = 0, missing = 0, duplicates = 0;
};

// Reads the rows of the five lists with plain statements: the summary grouped by insurer, agent
// and load; every item beside its contract, vehicle line and mode (once for the detail of every
// summary row and once for the comparison); the items whose policy is held nowhere; and the items
// whose policy number matches more than one contract or vehicle line.
BareLists bareLists(db::Connection& c) {
    const QString joined = QStringLiteral(
        "FROM D_BiztJutalek D LEFT JOIN szerzek S ON S.KTVSZAM = D.ktvszam AND COALESCE(S.flotta, 0) = 0 "
        "LEFT JOIN d_gepj_szerz G ON G.b_ktvszam = D.ktvszam");
    BareLists b;
    b.summary = c.query(QStringLiteral("SELECT D.fobiztkod, D.uzletkotokod, D.betoltes, SUM(D.jutosszeg), "
                                       "SUM(CASE WHEN S.KTVSZAM IS NULL AND G.b_ktvszam IS NULL THEN "
                                       "D.jutosszeg ELSE 0 END), COUNT(*) %1 WHERE D.jutosszeg <> 0 "
                                       "GROUP BY D.fobiztkod, D.uzletkotokod, D.betoltes")
                            .arg(joined))
                    .recordCount();
    const QString items = QStringLiteral(
                              "SELECT D.ktvszam, D.ugnev, D.jutalap, D.jutszazal, D.jutosszeg, D.ervtol, "
                              "D.ervig, D.juttipus, D.feluljutalek, D.fobiztkod, D.uzletkotokod, "
                              "D.rendszam, D.modozat, S.KTVSZAM, S.EDIJ, S.MODOZAT, G.b_ktvszam, G.edij, "
                              "M.MODJUTKPRI, M.MODFENPRI %1 LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT "
                              "ORDER BY D.fobiztkod, D.uzletkotokod, D.betoltes, D.ktvszam")
                              .arg(joined);
    b.items = c.query(items).recordCount();
    c.query(items);
    b.missing = c.query(QStringLiteral("SELECT D.fobiztkod, D.ktvszam, D.ugnev, D.jutosszeg, D.uzletkotokod "
                                       "FROM D_BiztJutalek D WHERE NOT EXISTS (SELECT 1 FROM szerzek S "
                                       "WHERE S.KTVSZAM = D.ktvszam) AND NOT EXISTS (SELECT 1 FROM "
                                       "d_gepj_szerz G WHERE G.b_ktvszam = D.ktvszam) ORDER BY D.ugnev"))
                    .recordCount();
    b.duplicates = c.query(QStringLiteral("SELECT D.fobiztkod, D.ktvszam, D.ugnev FROM D_BiztJutalek D "
                                          "WHERE (SELECT COUNT(*) FROM szerzek S WHERE S.KTVSZAM = "
                                          "D.ktvszam AND COALESCE(S.flotta, 0) = 0) + (SELECT COUNT(*) "
                                          "FROM d_gepj_szerz G WHERE G.b_ktvszam = D.ktvszam) > 1"))
                       .recordCount();
    return b;
}

void check(db::Connection& c);

void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    db::Connection& c = bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    QString last;
    c.setStatementObserver([&last](const QString& sql, const QVariantList&) { last = sql; });
    try {
        check(c);
    } catch (const db::DbError& e) {
        out() << "  failed: " << e.description() << "\n  statement: " << last << "\n";
        out().flush();
    }
    munkamenet().FoKapcsolat.reset();
}

void check(db::Connection& c) {
    QElapsedTimer t;
    t.start();
    seed(c);
    c.execute(QStringLiteral("ANALYZE"));
    out() << QStringLiteral("  seed: %1 contracts, %2 items in %3 s\n")
                 .arg(kContracts)
                 .arg(kItems)
                 .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    out().flush();

    // The check with every list.
    t.restart();
    const double cpuBefore = double(std::clock()) / CLOCKS_PER_SEC;
    qint64 rows = 0;
    QElapsedTimer step;
    step.start();
    db::ResultSet summary = summaryRows(c, false);
    const double summarySec = step.restart() / 1000.0;
    for (int i = 0; i < summary.recordCount(); ++i)
        rows += detailRows(c, summary.at(i, QStringLiteral("biztosítóneve")).toString(),
                           summary.at(i, QStringLiteral("uzletkotokod")),
                           summary.at(i, QStringLiteral("betoltes")), false)
                    .recordCount();
    const double detailSec = step.restart() / 1000.0;
    const qint64 differences = differenceRows(c).recordCount();
    const double differenceSec = step.restart() / 1000.0;
    const qint64 missing = missingPolicyRows(c).recordCount();
    const double missingSec = step.restart() / 1000.0;
    const qint64 duplicates = duplicateRows(c).recordCount();
    const double duplicateSec = step.restart() / 1000.0;
    const double checkSec = t.elapsed() / 1000.0;
    const double checkCpu = double(std::clock()) / CLOCKS_PER_SEC - cpuBefore;

    // The bare baseline: the rows the five lists show, read in full by plain statements over the
    // same tables, without the check's calculations and marks.
    t.restart();
    const BareLists bare = bareLists(c);
    const double bareSec = t.elapsed() / 1000.0;

    out() << QStringLiteral(
                 "  summary %1 rows %2 s; detail of every row %3 rows %4 s; comparison %5 rows %6 s; "
                 "error list %7 rows %8 s; duplicates %9 rows %10 s\n")
                 .arg(summary.recordCount())
                 .arg(summarySec, 0, 'f', 2)
                 .arg(rows)
                 .arg(detailSec, 0, 'f', 2)
                 .arg(differences)
                 .arg(differenceSec, 0, 'f', 2)
                 .arg(missing)
                 .arg(missingSec, 0, 'f', 2)
                 .arg(duplicates)
                 .arg(duplicateSec, 0, 'f', 2);
    out() << QStringLiteral("  check with every list: %1 s (processor time of this process %2 s)\n")
                 .arg(checkSec, 0, 'f', 2)
                 .arg(checkCpu, 0, 'f', 2);
    out() << QStringLiteral(
                 "  bare lists: summary %1 rows, items with their contracts %2 rows (read twice: detail "
                 "and comparison), error list %3 rows, duplicates %4 rows: %5 s\n")
                 .arg(bare.summary)
                 .arg(bare.items)
                 .arg(bare.missing)
                 .arg(bare.duplicates)
                 .arg(bareSec, 0, 'f', 2);
    out() << QStringLiteral("  ratio check / bare: %1\n")
                 .arg(bareSec > 0 ? checkSec / bareSec : 0.0, 0, 'f', 1);
    out().flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2) {
        kItems = QByteArray(argv[1]).toInt();
        kContracts = QByteArray(argv[2]).toInt();
    }
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    contracts::registerContractSchema();
    commission::registerCommission();
    commission::registerCommissionEntry();
    reports::registerReports();  // the holdings view
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_commissioncheck"), futtat);
}
