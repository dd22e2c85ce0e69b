// Times the posting of 200,000 loaded commission items (100,000 contracts with two agents of the
// contract system each) and the distribution of a period closing over 1,000,000 received rows
// (100,000 contracts, 500 agents, override links), each beside a bare set-based SQL baseline of the
// same reads, checks and writes, on the embedded database and, when KELVORA_TEST_PG holds a connection text,
// on PostgreSQL in a database this program creates and drops. Prints seconds (with the processor time of this
// process), the ratio to the baseline and the retries of the program's work (Connection::retries(): waits
// for a lock and transactions run again after a conflict); not a test. The argument "posting" or "closing"
// runs only that half.
#include "benchbackends.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "commission/closing/closingregistration.h"
#include "commission/closing/posting.h"
#include "commission/entry/entryregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "contracts/core/contractschema.h"
#include "db/coreschema.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <ctime>

using namespace kelvora;
using kelvora::bench::out;

namespace {

constexpr int kContracts = 100000;
constexpr int kAgents = 500;
constexpr int kItems = 200000;
constexpr int kReceived = 1000000;

// Times `work`: wall-clock seconds, and the processor time of this process in `cpu` (on the
// embedded database the database's work as well, so that a machine loaded by other work changes
// the ratio of two such times less than that of their wall-clock times).
void timed(const char* what, const std::function<void()>& work, double* seconds, double* cpu = nullptr) {
    QElapsedTimer t;
    t.start();
    const std::clock_t cpuBefore = std::clock();
    work();
    *seconds = t.elapsed() / 1000.0;
    const double used = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    if (cpu) *cpu = used;
    out() << "  " << what << ": " << QString::number(*seconds, 'f', 2) << " s (processor time "
          << QString::number(used, 'f', 2) << " s)\n";
    out().flush();
}

// Agents of the contract system, contracts with two slots (60/40 on acquisition, 30/70 on
// maintenance) and a start 100 days ago.
void agentsAndContracts(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(
        QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKJUTTAB) SELECT i, 'Agent ' || i, "
                       "'A' || i, 8 FROM (%1) n")
            .arg(bench::szamsor(c, kAgents)));
    c.execute(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (1, 'Insurer')"));
    c.execute(
        QStringLiteral(
            "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, MODOZAT, BIZTOSIT, KEZDET, EDIJ, "
            "TARTAM, AJSZAM, UZKOTO1, UZKOTO2, JUTSZAZ1, JUTSZAZ2, JutSzFent1, JutSzFent2) SELECT i, "
            "'K' || i, 1, 1, ?, 120000, 1, 'AJ' || i, 1 + i % %2, 1 + (i + 1) % %2, 60, 40, 30, 70 FROM "
            "(%1) n")
            .arg(bench::szamsor(c, kContracts))
            .arg(kAgents),
        {QDate::currentDate().addDays(-100)});
    // Every tenth agent gives 5 % to the next one.
    c.execute(QStringLiteral(
                  "INSERT INTO D_FelulJutSzazalekok (UkKodKap, UkKodAd, Szazalek, ErvTol) SELECT i + 1, i, "
                  "5, ? FROM (%1) n WHERE i % 10 = 0")
                  .arg(bench::szamsor(c, kAgents - 1)),
              {QDate(2000, 1, 1)});
    tx.commit();
}

void loadedItems(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("DELETE FROM D_BiztJutalek"));
    c.execute(QStringLiteral(
                  "INSERT INTO D_BiztJutalek (ktvszam, jutalap, jutszazal, jutosszeg, ervtol, ervig, "
                  "betoltve, fobiztkod) SELECT 'K' || (1 + i % %2), 100000, 20, 20000 + i % 7, ?, ?, 1, 'X' "
                  "FROM (%1) n")
                  .arg(bench::szamsor(c, kItems))
                  .arg(kContracts),
              {QDate(2024, 1, 1), QDate(2024, 1, 31)});
    tx.commit();
}

// Takes back what a timed half wrote, so that the work timed after it starts from the tables the
// work before it found. On PostgreSQL a DELETE or UPDATE would leave each row's dead version and
// index entries behind (the test server does no background vacuuming) for the next work to walk
// past: the tables written are emptied by TRUNCATE, the contracts' old versions vacuumed away, and
// the checkpoint writes out what the work before left in the buffers.
void clearWrites(db::Connection& c) {
    const bool pg = c.backend() == db::Backend::PostgreSQL;
    {
        db::Transaction tx(c);
        if (pg)
            c.execute(QStringLiteral("TRUNCATE Jutalek, jutprinc, D_Zaras_idoszakok"));
        else
            for (const char* table : {"Jutalek", "jutprinc", "D_Zaras_idoszakok"})
                c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        c.execute(QStringLiteral("UPDATE szerzek SET zaras_id = NULL WHERE zaras_id IS NOT NULL"));
        tx.commit();
    }
    if (!pg) return;
    c.execute(QStringLiteral("VACUUM szerzek"));
    c.execute(QStringLiteral("CHECKPOINT"));
}

// The posting written by hand, set-based, with the same reads, checks and writes: the agents of
// the contracts the waiting items name, read from the agents view into a work table; the waiting
// items whose policy number names one contract (by its own number or one fleet line), which has a
// start date and agents and no received row of the same amount and period, into another with their
// kind (acquisition or maintenance) and whether a classic or dealer agent makes the received row
// wait for the closing; then their received rows with all 23 columns, the agent items of the agents
// of system 8 by their shares, and the posted marks on the items still waiting. Gives the items
// posted and the agent items written.
std::pair<int, int> barePosting(db::Connection& c, const QVariant& user, const QDate& today) {
    const bool pg = c.backend() == db::Backend::PostgreSQL;
    const QString waiting = QStringLiteral("(D.betoltve IS NULL OR D.betoltve IN (0, 1))");
    // A received row of the contract paid out more than 360 days after the start.
    const QString paidLate = pg ? QStringLiteral("P.KIFIZDAT > S.KEZDET + 360")
                                : QStringLiteral("P.KIFIZDAT > date(S.KEZDET, '+360 days')");
    const QString kind =
        QStringLiteral(
            "CASE WHEN S.KEZDET < ? THEN 2 WHEN S.KEZDET > ? THEN 1 WHEN D.jutosszeg > 0 THEN 2 WHEN EXISTS "
            "(SELECT 1 FROM jutprinc P WHERE P.\"SzerződésSorszáma\" = S.\"Szerződéssorszám\" AND "
            "P.TERHKEZD IS NOT NULL AND %1) THEN 2 ELSE 1 END")
            .arg(paidLate);
    const QString checks = QStringLiteral(
        "S.KEZDET IS NOT NULL AND EXISTS (SELECT 1 FROM posting_agents A WHERE A.szerzid = "
        "S.\"Szerződéssorszám\") AND NOT EXISTS (SELECT 1 FROM jutprinc P WHERE P.\"SzerződésSorszáma\" "
        "= S.\"Szerződéssorszám\" AND D.jutosszeg IS NOT NULL AND ABS(P.OSSZEG - D.jutosszeg) < 0.005 "
        "AND (D.ervtol IS NULL OR P.TERHKEZD IS NULL OR (P.TERHKEZD <= COALESCE(D.ervig, D.ervtol) AND "
        "COALESCE(P.TERHVEGE, P.TERHKEZD) >= D.ervtol)))");
    const QVariantList kindDays{today.addDays(-550), today.addDays(-360)};
    const QString temp =
        pg ? QStringLiteral("CREATE TEMP TABLE %1 ON COMMIT DROP") : QStringLiteral("CREATE TEMP TABLE %1");
    db::Transaction tx(c);
    c.execute(
        temp.arg(QStringLiteral("posting_agents (szerzid INTEGER, uzkoto INTEGER, system INTEGER, "
                                "acquisition DOUBLE PRECISION, maintenance DOUBLE PRECISION)")));
    c.execute(
        QStringLiteral(
            "INSERT INTO posting_agents SELECT V.szerzid, V.uzkoto, V.JutTabla, V.Reszesedes, V.FentResz "
            "FROM "
            "D_UzkotJutSzaz_V V WHERE V.szerzid IN (SELECT S.\"Szerződéssorszám\" FROM D_BiztJutalek D JOIN "
            "szerzek S ON S.KTVSZAM = D.ktvszam WHERE %1 UNION ALL SELECT G.szerz FROM D_BiztJutalek D JOIN "
            "d_gepj_szerz G ON G.b_ktvszam = D.ktvszam WHERE %1)")
            .arg(waiting));
    c.execute(QStringLiteral("CREATE INDEX posting_agents_szerzid ON posting_agents (szerzid)"));
    // the server plans the statements below by the work tables' statistics
    if (pg) c.execute(QStringLiteral("ANALYZE posting_agents"));
    c.execute(
        temp.arg(QStringLiteral("posted_items (id BIGINT PRIMARY KEY, serial INTEGER, kind SMALLINT, "
                                "paid SMALLINT, fleet_policy VARCHAR(50), fleet_vehicle BIGINT)")));
    // by the contract's own number, no other contract or fleet line carrying it
    c.execute(QStringLiteral("INSERT INTO posted_items (id, serial, kind, paid) SELECT D.id, "
                             "S.\"Szerződéssorszám\", %1, 1 FROM D_BiztJutalek D JOIN szerzek S ON S.KTVSZAM "
                             "= D.ktvszam WHERE %2 AND NOT EXISTS (SELECT 1 FROM szerzek O WHERE O.KTVSZAM = "
                             "D.ktvszam AND O.\"Szerződéssorszám\" <> S.\"Szerződéssorszám\") AND NOT "
                             "EXISTS (SELECT 1 FROM d_gepj_szerz G WHERE G.b_ktvszam = D.ktvszam AND G.szerz "
                             "<> S.\"Szerződéssorszám\") AND %3")
                  .arg(kind, waiting, checks),
              kindDays);
    // by the inner number of fleet lines of one contract that carries no such number of its own
    c.execute(QStringLiteral("INSERT INTO posted_items (id, serial, kind, paid, fleet_policy, fleet_vehicle) "
                             "SELECT D.id, S.\"Szerződéssorszám\", %1, 1, G.b_ktvszam, G.d_gepj FROM "
                             "D_BiztJutalek D JOIN d_gepj_szerz G ON G.b_ktvszam = D.ktvszam JOIN szerzek S "
                             "ON S.\"Szerződéssorszám\" = G.szerz WHERE %2 AND NOT EXISTS (SELECT 1 FROM "
                             "szerzek O WHERE O.KTVSZAM = D.ktvszam) AND NOT EXISTS (SELECT 1 FROM "
                             "d_gepj_szerz H WHERE H.b_ktvszam = D.ktvszam AND (H.szerz <> G.szerz OR H.id < "
                             "G.id)) AND %3")
                  .arg(kind, waiting, checks),
              kindDays);
    c.execute(
        QStringLiteral("UPDATE posted_items SET paid = 0 WHERE EXISTS (SELECT 1 FROM posting_agents A "
                       "WHERE A.szerzid = posted_items.serial AND (CASE WHEN posted_items.kind = 1 THEN "
                       "A.acquisition ELSE A.maintenance END) <> 0 AND (A.system = 0 OR (A.system = 4 "
                       "AND posted_items.kind = 1)))"));
    if (pg) c.execute(QStringLiteral("ANALYZE posted_items"));
    const QVariant before = c.scalar(QStringLiteral("SELECT COALESCE(MAX(\"Sorszám\"), 0) FROM jutprinc"));
    const int posted = c.execute(
        QStringLiteral(
            "INSERT INTO jutprinc (MODKOD, KTVSZAM, EVESDIJ, SZAZALEK, OSSZEG, TERHKEZD, TERHVEGE, "
            "SZAMFDAT, KOTOTTE, KIFIZETVE, KIFIZDAT, BIZTOSITO, ELETMKOD, JUTTIPUS, JUTALAP, AJSZAM, ROGZUI, "
            "\"SzerződésSorszáma\", Type, JutOka, SzlasorID, B_KtvSzam, FlottaID) SELECT S.MODOZAT, "
            "S.KTVSZAM, S.EDIJ, D.jutszazal, D.jutosszeg, COALESCE(D.ervtol, ?), COALESCE(D.ervig, D.ervtol, "
            "?), ?, S.UZKOTO1, T.paid, CASE WHEN T.paid = 1 THEN %1 END, S.BIZTOSIT, S.ELETEVFU, T.kind, "
            "D.jutalap, S.AJSZAM, ?, S.\"Szerződéssorszám\", NULL, 8, NULL, T.fleet_policy, T.fleet_vehicle "
            "FROM posted_items T JOIN D_BiztJutalek D ON D.id = T.id JOIN szerzek S ON "
            "S.\"Szerződéssorszám\" = T.serial ORDER BY T.id")
            .arg(pg ? QStringLiteral("CAST(? AS DATE)") : QStringLiteral("?")),
        {today, today, today, today, user});
    const int agentItems = c.execute(
        QStringLiteral(
            "INSERT INTO Jutalek (JuUkKod, JuModKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, JuTerhK, "
            "JuTerhV, JuSzfDat, JuFizheto, JuKototte, JuTipus, \"JPriSorszám\", \"Rögzítette\", "
            "\"szerződéssorszáma\") SELECT A.uzkoto, P.MODKOD, P.KTVSZAM, P.EVESDIJ, P.SZAZALEK * %1 / 100, "
            "FLOOR(P.OSSZEG * %1 / 100 + 0.5), P.TERHKEZD, P.TERHVEGE, P.SZAMFDAT, 1, P.KOTOTTE, P.JUTTIPUS, "
            "P.\"Sorszám\", P.ROGZUI, P.\"SzerződésSorszáma\" FROM jutprinc P CROSS JOIN posting_agents A "
            "WHERE A.szerzid = P.\"SzerződésSorszáma\" AND P.\"Sorszám\" > ? AND A.system = 8")
            .arg(QStringLiteral("(CASE WHEN P.JUTTIPUS = 1 THEN A.acquisition ELSE A.maintenance END)")),
        {before});
    // the posted mark, only on items still waiting
    const int marked = c.execute(
        QStringLiteral("UPDATE D_BiztJutalek SET betoltve = 3 WHERE (betoltve IS NULL OR betoltve IN "
                       "(0, 1)) AND id IN (SELECT id FROM posted_items)"));
    if (marked != posted) qFatal("the bare posting marked %d of %d items", marked, posted);
    tx.commit();
    if (!pg) {
        c.execute(QStringLiteral("DROP TABLE posted_items"));
        c.execute(QStringLiteral("DROP TABLE posting_agents"));
    }
    return {posted, agentItems};
}

void receivedRows(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral(
                  "INSERT INTO jutprinc (MODKOD, KTVSZAM, EVESDIJ, SZAZALEK, OSSZEG, TERHKEZD, TERHVEGE, "
                  "SZAMFDAT, KOTOTTE, BIZTOSITO, JUTTIPUS, JUTALAP, \"SzerződésSorszáma\") SELECT 1, 'K' || "
                  "(1 + i % %2), 120000, 20, 1000 + i % 97, ?, ?, ?, 1 + (1 + i % %2) % %3, 1, 1 + i % 2, "
                  "5000, 1 + i % %2 FROM (%1) n")
                  .arg(bench::szamsor(c, kReceived))
                  .arg(kContracts)
                  .arg(kAgents),
              {QDate(2024, 1, 1), QDate(2024, 1, 31), QDate(2024, 1, 15)});
    tx.commit();
}

// The same distribution, bare: the agent items of the two slots by share, the override items of
// the items whose agent gives 5 % to another, the marks of the received rows and of their
// contracts (with the contract's row version, as every write of a contract).
void bareDistribution(db::Connection& c) {
    db::Transaction tx(c);
    for (int slot = 1; slot <= 2; ++slot)
        c.execute(QStringLiteral(
                      "INSERT INTO Jutalek (JuUkKod, JuModKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, "
                      "JuTerhK, JuTerhV, JuSzfDat, JuFizheto, JuKototte, JuTipus, JuAlap, \"JPriSorszám\", "
                      "JuKifDat, \"szerződéssorszáma\", zaras_id) SELECT S.UZKOTO%1, P.MODKOD, P.KTVSZAM, "
                      "P.EVESDIJ, P.SZAZALEK * S.JUTSZAZ%1 / 100, FLOOR(P.OSSZEG * S.JUTSZAZ%1 / 100 + 0.5), "
                      "P.TERHKEZD, P.TERHVEGE, ?, 1, P.KOTOTTE, 3, P.JUTALAP, P.\"Sorszám\", ?, "
                      "P.\"SzerződésSorszáma\", 1 FROM jutprinc P JOIN szerzek S ON S.\"Szerződéssorszám\" "
                      "= P.\"SzerződésSorszáma\" WHERE P.KIFIZDAT IS NULL")
                      .arg(slot),
                  {QDate::currentDate(), QDate(2024, 1, 31)});
    c.execute(QStringLiteral(
        "INSERT INTO Jutalek (JuUkKod, JuModKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, JuTerhK, "
        "JuTerhV, JuSzfDat, JuFizheto, JuKototte, JuTipus, JuAlap, \"JPriSorszám\", JuKifDat, "
        "\"szerződéssorszáma\", zaras_id) SELECT F.UkKodKap, J.JuModKod, J.JuKtvKod, J.JuEvesDij, "
        "J.JuSzazal * F.Szazalek / 100, FLOOR(J.JuOssz * F.Szazalek / 100 + 0.5), J.JuTerhK, "
        "J.JuTerhV, J.JuSzfDat, 1, J.JuKototte, J.JuTipus, J.JuAlap, J.\"JPriSorszám\", J.JuKifDat, "
        "J.\"szerződéssorszáma\", 1 FROM D_FelulJutSzazalekok F CROSS JOIN Jutalek J WHERE J.JuUkKod = "
        "F.UkKodAd AND J.zaras_id = 1 AND F.ErvTol <= J.JuTerhK AND (F.ErvIg IS NULL OR F.ErvIg "
        ">= J.JuTerhK)"));
    c.execute(QStringLiteral(
                  "UPDATE jutprinc SET KIFIZDAT = ?, KIFIZETVE = 1, zaras_id = 1 WHERE KIFIZDAT IS NULL"),
              {QDate(2024, 1, 31)});
    c.execute(QStringLiteral(
        "UPDATE szerzek SET zaras_id = 1, row_version = row_version + 1 WHERE \"Szerződéssorszám\" IN "
        "(SELECT \"SzerződésSorszáma\" FROM jutprinc WHERE zaras_id = 1)"));
    tx.commit();
}

// Which halves run: both, or only the one named by the first argument ("posting", "closing").
bool runPosting = true;
bool runClosing = true;

void postingHalf(db::Connection& c) {
    double bare = 0, posting = 0, bareCpu = 0, postingCpu = 0;
    loadedItems(c);
    std::pair<int, int> bareRows;
    timed(
        "bare set-based posting SQL (200,000 items)",
        [&] { bareRows = barePosting(c, 7, QDate::currentDate()); }, &bare, &bareCpu);
    out() << "    posted " << bareRows.first << ", agent items " << bareRows.second << "\n";
    clearWrites(c);
    loadedItems(c);
    commission::closing::PostingOutcome po;
    const int retriesBefore = c.retries();
    timed(
        "posting of 200,000 loaded items",
        [&] { po = commission::closing::postLoadedCommission(c, 7, QDate::currentDate()); }, &posting,
        &postingCpu);
    out() << "    posted " << po.posted << ", agent items " << po.agentItems << "; "
          << c.retries() - retriesBefore << " retries; ratio to bare "
          << QString::number(posting / std::max(bare, 0.001), 'f', 1);
    if (c.backend() == db::Backend::SQLite)
        out() << " (processor time " << QString::number(postingCpu / std::max(bareCpu, 0.001), 'f', 1) << ")";
    out() << "; goal: under 20 s\n";
    clearWrites(c);
}

void closingHalf(db::Connection& c) {
    double bareClose = 0, closing = 0;
    receivedRows(c);
    timed(
        "bare set-based distribution SQL: agent items by share, override items, marks of the rows and "
        "contracts (1,000,000 received rows)",
        [&] { bareDistribution(c); }, &bareClose);
    out() << "    agent items " << c.scalar(QStringLiteral("SELECT COUNT(*) FROM Jutalek")).toLongLong()
          << "\n";
    clearWrites(c);
    receivedRows(c);
    const int retriesBefore = c.retries();
    timed(
        "period closing distribution (D_JutalekKiosztas, 1,000,000 received rows, 500 agents)",
        [&] {
            db::Procedures::call(c, QStringLiteral("D_JutalekKiosztas"),
                                 QVariantList{QDate(2024, 1, 31), QStringLiteral("2024.01")});
        },
        &closing);
    const int retried = c.retries() - retriesBefore;
    out() << "    agent items " << c.scalar(QStringLiteral("SELECT COUNT(*) FROM Jutalek")).toLongLong()
          << "; " << retried << " retries; ratio to bare "
          << QString::number(closing / std::max(bareClose, 0.001), 'f', 1) << "; goal: under 30 s\n";
    out().flush();
}

void run(const QString& title, const QString& connection, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, connection, create);
    agentsAndContracts(c);
    if (runPosting) postingHalf(c);
    if (runClosing) closingHalf(c);
    munkamenet().FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    runPosting = only.isEmpty() || only == QLatin1String("posting");
    runClosing = only.isEmpty() || only == QLatin1String("closing");
    bench::registerInvoicingBase();
    clients::registerClients();
    contracts::registerContractSchema();
    commission::registerCommissionEntry();
    commission::closing::registerClosing();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_closing"), run);
}
