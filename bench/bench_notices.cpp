// Times the premium notices with a stated budget: the batch selection ("Leválogatás") over
// 1,000,000 collected contracts in under 2 s, and the batch save ("Mentés") of 10,000 rows of
// 5,000 clients in under 30 s as invoices and under 20 s as cheques; each beside a bare baseline
// (a count of the contracts, a prepared insert of the same notices). On the embedded database and,
// when KELVORA_TEST_PG is set, on PostgreSQL; not a test.
#include "benchbackends.h"
#include "benchsetup.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "db/coreschema.h"
#include "db/transaction.h"
#include "invoicing/invoicingregistration.h"
#include "invoicing/notices/batchlists.h"
#include "invoicing/notices/batchsave.h"
#include "invoicing/notices/dueinstalments.h"
#include "masterdata/masterdataregistration.h"

using namespace kelvora;
using kelvora::bench::envOr;
using kelvora::bench::out;
using namespace kelvora::invoicing::notices;

namespace {

const int kContracts = envOr("KELVORA_BENCH_CONTRACTS", 1000000);
const int kRows = envOr("KELVORA_BENCH_ROWS", 10000);
const int kClients = envOr("KELVORA_BENCH_CLIENTS", 5000);

// The office: the code tables, the company, the premium-notice article, one insurer and mode, the
// clients, and the contracts; every (contracts / rows)-th contract started early enough to be due.
void office(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (10, '1', '0', 'Mentes', '0')"));
    c.execute(QStringLiteral(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (20, '2', 'db', 'darab', NULL)"));
    c.execute(QStringLiteral(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (50, '5', 'HUF', 'Forint', '0')"));
    c.execute(QStringLiteral(
        "INSERT INTO CEG (NEV, VALUTA, KEZDO, DEF_FIZHAT, DEF_BANKSZLA) VALUES ('Alkusz', 50, 0, "
        "15, 1)"));
    c.execute(QStringLiteral(
        "INSERT INTO d_cikk (AZON, MEGN, me, AFA, SZJ, tipus) VALUES (1, 'Díj', 20, 10, '66', 1)"));
    c.execute(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (7, 'Biztos')"));
    c.execute(QStringLiteral(
        "INSERT INTO modozat (MODKOD, MODNEVE, MODROVNEV, MODBIZT) VALUES (1, 'Lakás', 'LAK', 7)"));
    c.execute(QStringLiteral(
                  "INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) SELECT i, 'Ügyfél ' || i, "
                  "'1111', 'Budapest', 'Fő utca' FROM (%1) s")
                  .arg(bench::szamsor(c, kClients)));
    const int step = qMax(1, kContracts / kRows);
    c.execute(QString::fromUtf8(
                  "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, FIZMOD, FIZUTEM, EDIJ, "
                  "KEZDET, BIZTOSIT, MODOZAT, RENDSZAM, \"Díjatszedjük\") SELECT i, 'K' || (1000000 + i), "
                  "1 + (i / %2) % %3, 0, 4, 40000, ?, 7, 1, 'ABC', "
                  "1 FROM (%1) s")
                  .arg(bench::szamsor(c, kContracts))
                  .arg(step)
                  .arg(kClients),
              {QDate(2015, 1, 1)});
    c.execute(QString::fromUtf8("UPDATE szerzek SET KEZDET = ? WHERE \"Szerződéssorszám\" % ? = 0"),
              {QDate(2014, 1, 1), step});
    tx.commit();
    c.refreshStatistics(QStringLiteral("szerzek"));
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    office(c);
    DueCriteria k;
    k.cutoff = QDate(2014, 9, 30);
    QList<DueRow> rows;
    const bench::Eredmeny sel = bench::mer(3, [&](int) { rows = selectDueInstalments(c, k); });
    const bench::Eredmeny count =
        bench::mer(3, [&](int) { c.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek")); });
    out() << QStringLiteral("  %1 contracts, %2 due\n").arg(kContracts).arg(rows.size());
    bench::sor(QStringLiteral("selection (budget 2000 ms)"), sel, count, QStringLiteral("contract count"));

    QList<BatchRow> chosen;
    for (const DueRow& r : rows) chosen << batchRowOf(batchCells(r));
    const bench::Eredmeny bare = bench::mer(1, [&](int) {
        db::Transaction tx(c);
        int id = 1;
        for (const BatchRow& r : chosen)
            c.execute(QStringLiteral(
                          "INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_KEZD, DE_VEG, DE_OSSZEG) VALUES "
                          "(?, ?, ?, ?, ?)"),
                      {id++, r.contract, QDate(2014, 10, 1), QDate(2014, 12, 31), 10000.0});
        tx.rollback();
    });
    // KELVORA_BENCH_PROFILE: the statements that took longest, summed by text (the time between a
    // statement and the next one goes to the first)
    const bool profile = qEnvironmentVariableIsSet("KELVORA_BENCH_PROFILE");
    QHash<QString, double> spent;
    QString last;
    QElapsedTimer clock;
    if (profile)
        c.setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (!last.isEmpty()) spent[last] += clock.nsecsElapsed() / 1e6;
            last = sql.left(90);
            clock.restart();
        });
    for (const bool cheques : {true, false}) {
        const bench::Eredmeny save = bench::mer(1, [&](int) {
            const BatchOutcome o =
                saveBatch(c, chosen, cheques, QStringLiteral("2014.10.10"), QDate(2014, 9, 1));
            if (o.refusal) qFatal("%s", qPrintable(o.refusal->message));
            out() << QStringLiteral("  %1 documents\n").arg(o.documents.size());
        });
        bench::sor(cheques ? QStringLiteral("save as cheques (budget 20000 ms)")
                           : QStringLiteral("save as invoices (budget 30000 ms)"),
                   save, bare, QStringLiteral("bare notice inserts"));
        // the next run saves the same rows again: their notices are new ones
    }
    if (profile) {
        c.setStatementObserver({});
        QList<QPair<double, QString>> top;
        for (auto it = spent.cbegin(); it != spent.cend(); ++it) top << qMakePair(it.value(), it.key());
        std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (int i = 0; i < qMin(8, int(top.size())); ++i)
            out() << QStringLiteral("    %1 ms  %2\n").arg(top[i].first, 0, 'f', 0).arg(top[i].second);
    }
    resetMunkamenet();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    bench::registerInvoicingBase();
    invoicing::registerInvoicing();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_notices"), run);
}
