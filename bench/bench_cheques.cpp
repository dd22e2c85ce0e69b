// Times the two cheque loads with a stated budget: a 100,000-line postal payment file loaded into
// the current list, beside a bare prepared insert of the same rows (lines per second, at least
// 100,000 on the embedded database and 30,000 on PostgreSQL); and 20,000 payments booked against
// their bank item among 1,000,000 contracts (no service calls), in under 20 s. On the embedded
// database and, when KELVORA_TEST_PG is set, on PostgreSQL; not a test.
#include "benchbackends.h"
#include "benchpayments.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/codetableschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "contracts/core/contractschema.h"
#include "db/coreschema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"
#include "payments/cheques/chequeload.h"
#include "payments/cheques/pekfile.h"
#include "payments/cheques/pekload.h"
#include "payments/paymentsregistration.h"
#include "reports/reportsregistration.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace kelvora;
using kelvora::bench::envOr;
using kelvora::bench::out;
using namespace kelvora::payments;

namespace {

// Both counts must stay within kContracts: past it the serials in writeFile wrap round and an
// identifier comes up twice in one file.
const int kLines = envOr("KELVORA_BENCH_LINES", 100000);
const int kContracts = envOr("KELVORA_BENCH_CONTRACTS", 1000000);
const int kPayments = envOr("KELVORA_BENCH_PAYMENTS", 20000);

// Builds the 13 characters by which a payment finds its contract: serial 42 gives 1020100000420.
// The INSERT into szerzek in chequeLoad builds the same text in SQL, so the two must change
// together. Serials over 9,999,999 are not cut and would make the identifier longer.
QString identifier(int serial) {
    const QString twelve =
        QStringLiteral("10201") + QString::number(serial).rightJustified(7, QLatin1Char('0'));
    return twelve + QStringLiteral("0");  // the load does not check the digit
}

// One fixed-width record: only the record number and the identifier vary, and both are padded so
// that later fields keep their positions. A record number over 999,999 would shift them. The
// amount, 000048000, is the 48000 that pekFile's bare insert and chequeLoad's bank item also use.
QString line(int record, int serial) {
    return QStringLiteral("140305117000001234567800000000") +
           QString::number(record).rightJustified(6, u'0') + identifier(serial).rightJustified(24, u' ') +
           QStringLiteral("0") + QStringLiteral("000048000") +
           QStringLiteral("1011140304120030000000101BELSO-AZON-12345") + QStringLiteral("2014030520140305");
}

QString writeFile(const QString& path, int lines, int offset) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QStringEncoder enc("windows-1250");
    for (int i = 1; i <= lines; ++i)
        f.write(enc.encode(line(i, (i + offset) % kContracts + 1) + QStringLiteral("\r\n")));
    return path;
}

void pekFile(db::Connection& c, const QString& folder) {
    int run = 0;
    const bench::Eredmeny bare = bench::mer(3, [&](int) {
        db::Transaction tx(c);
        for (int i = 1; i <= kLines; ++i)
            c.execute(QStringLiteral(
                          "INSERT INTO BefizLista (RekordID, BefizAzon, BefizOsszeg, FileNeve) VALUES (?, "
                          "?, ?, 'bare')"),
                      {i, identifier(i), 48000});
        tx.commit();
        // Takes away only the bare rows, so that each run inserts into the same state and none of
        // them is left for the loads that follow.
        c.execute(QStringLiteral("DELETE FROM BefizLista WHERE FileNeve = 'bare'"));
    });
    const QString readPath = writeFile(folder + QStringLiteral("/read.pek"), kLines, 0);
    const bench::Eredmeny read = bench::mer(3, [&](int) {
        qint64 n = 0;
        readPekFile(readPath, [&](const QVariantList&) { ++n; });
        if (n != kLines) qFatal("the file did not read");
    });
    bench::sor(QStringLiteral("reading the file alone"), read, bare, QStringLiteral("bare prepared insert"));
    QVector<double> rates;
    const bench::Eredmeny load = bench::mer(3, [&](int) {
        ++run;
        // Each run loads a file with its own name and its identifiers shifted by one.
        const QString path = writeFile(folder + QStringLiteral("/f%1.pek").arg(run), kLines, run);
        // This clock starts after the file is written, so the lines per second cover loadPekFile
        // alone.
        QElapsedTimer t;
        t.start();
        const PekLoadOutcome o = loadPekFile(c, path);
        rates << o.lines / (t.nsecsElapsed() / 1e9);
        if (o.kind != PekLoadOutcome::Kind::Loaded || o.lines != kLines) qFatal("the file did not load");
    });
    bench::sor(QStringLiteral("postal payment file of %1 lines").arg(kLines), load, bare,
               QStringLiteral("bare prepared insert"));
    // Sorted ascending, the first rate is the slowest run, and the budget is judged by that one,
    // not by the median.
    std::sort(rates.begin(), rates.end());
    const double need = c.backend() == db::Backend::SQLite ? 100000 : 30000;
    out() << QStringLiteral("    %1 lines/s (slowest run %2); at least %3/s: %4\n")
                 .arg(rates[rates.size() / 2], 0, 'f', 0)
                 .arg(rates.first(), 0, 'f', 0)
                 .arg(need, 0, 'f', 0)
                 .arg(rates.first() >= need ? "yes" : "NO");
    out().flush();
}

void chequeLoad(db::Connection& c, const QString& folder) {
    {
        db::Transaction tx(c);
        c.execute(QStringLiteral(
            "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (90, 'Axa', 'AXA')"));
        c.execute(QStringLiteral("INSERT INTO Modozat (ModKod, MODTIP, MODBIZT) VALUES (91, 21, 90)"));
        c.execute(
            QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (92, 'Kiss "
                           "Anna', '1111', 'Budapest', 'Fő u. 1')"));
        // SUBSTR pads the number to seven digits: for 42 it takes '000000042' from position 3,
        // which leaves '0000042'.
        c.execute(
            QStringLiteral("INSERT INTO szerzek (biztosit, modozat, SZERZODO, EDCsekk, BEFDIJ, MABISZdij, "
                           "UgyintDij) SELECT 90, 91, 92, '10201' || SUBSTR('0000000' || CAST(i AS "
                           "VARCHAR(10)), LENGTH(CAST(i AS VARCHAR(10))) + 1) || '0', 45000, 2000, 3000 "
                           "FROM (%1) n")
                .arg(bench::szamsor(c, kContracts)));
        c.execute(QStringLiteral("INSERT INTO D_Bank_Kivonat (kivonat, bankszla_id) VALUES ('1', 1)"));
        tx.commit();
    }
    // A million rows have just arrived, so the planner's statistics are renewed before the booking
    // looks contracts up among them.
    c.refreshStatistics(QStringLiteral("szerzek"));
    const QString path = writeFile(folder + QStringLiteral("/load.pek"), kPayments, 7);
    if (loadPekFile(c, path).kind != PekLoadOutcome::Kind::Loaded) qFatal("the list did not load");
    // The highest ID is the statement inserted above, as nothing else writes to this database
    // meanwhile.
    const qint64 statement = c.scalar(QStringLiteral("SELECT MAX(ID) FROM D_Bank_Kivonat")).toLongLong();
    // The item's amount equals the sum of the file's payments: 20,000 times 48000 is 960,000,000.
    // The product is taken as a double because an int would overflow from 44,740 payments on.
    c.execute(QStringLiteral(
                  "INSERT INTO D_BankSzamlaDijszedeshez (Szamlaszam, Sorszam, Osszeg, Betoltve) VALUES (?, "
                  "1, ?, 0)"),
              {statement, 48000.0 * kPayments});
    const qint64 item = c.scalar(QStringLiteral("SELECT MAX(ID) FROM D_BankSzamlaDijszedeshez")).toLongLong();
    PaymentSources sources(c, nullptr, {});
    // Only the booking is timed, in a single run; creating the contracts and loading the list stay
    // outside the 20 seconds.
    QElapsedTimer t;
    t.start();
    const ChequeLoadOutcome o = loadChequePayments(c, item, sources, munkamenet().FelhasznaloKod);
    const double s = t.elapsed() / 1000.0;
    if (!o || o.payments != kPayments) qFatal("the load failed: %s", qPrintable(o.refusal));
    out() << QStringLiteral("  %1 payments (%2 rows) against %3 contracts: %4 s; under 20 s: %5\n")
                 .arg(o.payments)
                 .arg(o.rows)
                 .arg(kContracts)
                 .arg(s, 0, 'f', 2)
                 .arg(s < 20 ? "yes" : "NO");
    out().flush();
}

// Runs once for each database. The user code is set before chequeLoad, which passes it to the
// booking, and the connection is released last, after both loads have finished with it.
void run(const QString& title, const QString& connection, bool create) {
    bench::foKapcsolatNyitasa(title, connection, create);
    Munkamenet& s = munkamenet();
    s.FelhasznaloKod = 1;
    QTemporaryDir folder;
    pekFile(*s.FoKapcsolat, folder.path());
    chequeLoad(*s.FoKapcsolat, folder.path());
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared here so that the data folder outlives every run; the variable is set before any
    // database is opened.
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    bench::registerPaymentsBase();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_cheques"), run);
}
