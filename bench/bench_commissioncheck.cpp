// Times the check of loaded commission: 200,000 loaded items against 1,000,000 contracts (one in a
// hundred a fleet with its vehicle line) and their modes, with every list of the check window:
// the summary, the detail of every summary row, the comparison list, the error list and the
// duplicate list. Beside it a bare baseline: the rows those five lists show, read in full by
// plain statements over the same tables with the same calculations. Prints both and their
// ratio, and the processor time the check took in this process (on the embedded database all of
// its work, whatever else the machine runs). On the embedded database and, when KELVORA_TEST_PG
// holds a connection text, on PostgreSQL. Two arguments set other counts of items and contracts.
// Not a test.
#include "benchbackends.h"
#include "benchsetup.h"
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
#include "firstscreen.h"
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
    qint64 summary = 0, items = 0, differences = 0, missing = 0, duplicates = 0;
};

// Reads the rows of the five lists with plain statements, as a hand-written program needs them: the
// summary grouped by insurer, agent and load; for every summary row its items beside their contract,
// vehicle line and mode, with the calculated base, rate and amount, grouped and ordered as the
// detail list shows them; every item so with the marks of the comparison; the items whose policy is
// held nowhere; and the items whose policy number matches more than one contract or vehicle line.
BareLists bareLists(db::Connection& c) {
    const QString joined = QStringLiteral(
        "FROM D_BiztJutalek D LEFT JOIN szerzek S ON S.KTVSZAM = D.ktvszam AND COALESCE(S.flotta, 0) = 0 "
        "LEFT JOIN d_gepj_szerz G ON G.b_ktvszam = D.ktvszam");
    // the annual premium (the vehicle line's where there is one) for the period's whole 30-day
    // months, the mode's rate by type
    const QString months =
        QStringLiteral("ROUND(CAST(%1 / 30.0 AS NUMERIC), 0)")
            .arg(c.dialect().daysBetween(QStringLiteral("D.ervtol"), QStringLiteral("D.ervig")));
    const QString base =
        QStringLiteral(
            "ROUND(CAST(CASE WHEN G.b_ktvszam IS NOT NULL THEN G.edij ELSE S.EDIJ END / 360 * %1 * 30 AS "
            "NUMERIC), 0)")
            .arg(months);
    const QString rate = QStringLiteral("CASE WHEN D.juttipus = '1' THEN M.MODJUTKPRI ELSE M.MODFENPRI END");
    const QString amount = QStringLiteral("ROUND(CAST(%1 * %2 / 100 AS NUMERIC), 0)").arg(base, rate);
    const QString grouping = QStringLiteral(
        " GROUP BY D.ktvszam, D.ugnev, D.jutszazal, D.ervtol, D.ervig, D.juttipus, D.feluljutalek, "
        "D.fobiztkod, D.uzletkotokod, M.MODJUTKPRI, M.MODFENPRI, S.KTVSZAM, S.EDIJ, D.rendszam, D.modozat, "
        "G.edij, G.b_ktvszam");
    BareLists b;
    const db::ResultSet summary = c.query(
        QStringLiteral("SELECT D.fobiztkod, D.uzletkotokod, D.betoltes, SUM(D.jutosszeg), "
                       "SUM(CASE WHEN S.KTVSZAM IS NULL AND G.b_ktvszam IS NULL THEN D.jutosszeg ELSE 0 "
                       "END), COUNT(*) %1 WHERE D.jutosszeg <> 0 GROUP BY D.fobiztkod, D.uzletkotokod, "
                       "D.betoltes")
            .arg(joined));
    b.summary = summary.recordCount();
    const QString detail =
        QStringLiteral(
            "SELECT D.ktvszam, D.ugnev, SUM(D.jutalap), D.jutszazal, SUM(D.jutosszeg), %1, %2, %3, "
            "D.ervtol, D.ervig, D.juttipus, D.feluljutalek, D.fobiztkod, D.uzletkotokod, "
            "COALESCE(S.KTVSZAM, G.b_ktvszam), D.rendszam, D.modozat %4 LEFT JOIN Modozat M ON "
            "M.ModKod = S.MODOZAT WHERE D.fobiztkod = ? AND D.uzletkotokod = ? AND D.betoltes = ?")
            .arg(base, rate, amount, joined) +
        grouping + QStringLiteral(", S.FIZUTEM ORDER BY D.ktvszam, D.ervtol, ") +
        c.dialect().orderByText(QStringLiteral("D.ugnev"));
    // read as the detail list reads them: forward, on PostgreSQL from a cursor
    for (int r = 0; r < summary.recordCount(); ++r)
        b.items +=
            bench::bareScreenRows(c, detail, {summary.at(r, 0), summary.at(r, 1), summary.at(r, 2)}, 0);
    const auto mark = [](const QString& calc, const QString& loaded) {
        return QStringLiteral("CASE WHEN COALESCE(%1, 0) <> %2 THEN '*' ELSE '' END").arg(calc, loaded);
    };
    b.differences =
        c.query(QStringLiteral(
                    "SELECT D.ktvszam, D.ugnev, SUM(D.jutalap), %1, %4, D.jutszazal, %2, %5, "
                    "SUM(D.jutosszeg), %3, %6, D.ervtol, D.ervig, D.juttipus, D.uzletkotokod, "
                    "D.fobiztkod, COALESCE(S.KTVSZAM, G.b_ktvszam), D.rendszam, D.modozat %7 LEFT JOIN "
                    "Modozat M ON M.ModKod = S.MODOZAT WHERE D.ktvszam <> ''")
                    .arg(base, rate, amount, mark(base, QStringLiteral("SUM(D.jutalap)")),
                         mark(rate, QStringLiteral("D.jutszazal")),
                         mark(amount, QStringLiteral("SUM(D.jutosszeg)")), joined) +
                grouping)
            .recordCount();
    b.missing = c.query(QStringLiteral("SELECT D.fobiztkod, D.ktvszam, D.ugnev, D.jutosszeg, D.uzletkotokod "
                                       "FROM D_BiztJutalek D WHERE NOT EXISTS (SELECT 1 FROM szerzek S "
                                       "WHERE S.KTVSZAM = D.ktvszam) AND NOT EXISTS (SELECT 1 FROM "
                                       "d_gepj_szerz G WHERE G.b_ktvszam = D.ktvszam) ORDER BY ") +
                        c.dialect().orderByText(QStringLiteral("D.ugnev")) + QStringLiteral(", D.id"))
                    .recordCount();
    // the numbers carried more than once, counted over the contracts and lines the items name, each
    // item sought among them
    b.duplicates =
        c
            .query(QStringLiteral(
                "SELECT DISTINCT D.fobiztkod, D.ktvszam, D.ugnev FROM D_BiztJutalek D WHERE D.ktvszam || '' "
                "IN "
                "(SELECT A.k FROM (SELECT S.KTVSZAM AS k FROM szerzek S WHERE COALESCE(S.flotta, 0) = 0 AND "
                "S.KTVSZAM IN (SELECT I.ktvszam FROM D_BiztJutalek I) UNION ALL SELECT G.b_ktvszam FROM "
                "d_gepj_szerz G WHERE G.b_ktvszam IN (SELECT I.ktvszam FROM D_BiztJutalek I)) A GROUP BY A.k "
                "HAVING COUNT(*) > 1) ORDER BY D.ktvszam"))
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
    // same tables, with the same calculations and marks.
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
                 "  bare lists: summary %1 rows, detail of every row %2 rows, comparison %3 rows, error "
                 "list %4 rows, duplicates %5 rows: %6 s\n")
                 .arg(bare.summary)
                 .arg(bare.items)
                 .arg(bare.differences)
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
    bench::registerInvoicingBase();
    contracts::registerContractSchema();
    commission::registerCommission();
    commission::registerCommissionEntry();
    reports::registerReports();  // the holdings view
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_commissioncheck"), futtat);
}
