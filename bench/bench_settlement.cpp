// Times the collected-premium forwarding with a stated budget: an insurer's 50,000 unprocessed
// payments among 1,000,000 contracts listed in under 2 s, beside a bare query of the same payment
// rows, and 10,000 of them recorded as one transfer with their commission rows in under 5 s. On
// the embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL; not a test.
#include "benchbackends.h"
#include "benchpayments.h"
#include "clients/clientsregistration.h"
#include "commission/commissionregistration.h"
#include "common/invoicing/codetableschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "contracts/core/contractschema.h"
#include "db/coreschema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"
#include "payments/paymentsregistration.h"
#include "payments/settlement/forwarding.h"
#include "reports/reportsregistration.h"

#include <QCoreApplication>
#include <QDate>

using namespace kelvora;
using kelvora::bench::envOr;
using kelvora::bench::out;
using namespace kelvora::payments;

namespace {

const int kContracts = envOr("KELVORA_BENCH_CONTRACTS", 1000000);
const int kPayments = envOr("KELVORA_BENCH_PAYMENTS", 50000);
const int kRecorded = envOr("KELVORA_BENCH_RECORDED", 10000);

void forwarding(db::Connection& c) {
    {
        db::Transaction tx(c);
        c.execute(
            QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES "
                           "(90, 'BNCH', 'Bench Biztosító', 0)"));
        c.execute(QStringLiteral(
            "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (90, 'Axa', 'BNCH')"));
        c.execute(QStringLiteral(
            "INSERT INTO Modozat (ModKod, ModNeve, MODJUTKPRI, MODFENPRI) VALUES (91, 'GFB', 12.5, 5)"));
        c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (92, 'Kiss Anna')"));
        c.execute(
            QStringLiteral("INSERT INTO szerzek (biztosit, modozat, SZERZODO, KTVSZAM, KEZDET, EDIJ, "
                           "Sz_szJutTipus) SELECT 90, 91, 92, 'K' || CAST(i AS VARCHAR(10)), ?, 120000, 1 "
                           "FROM (%1) n")
                .arg(bench::szamsor(c, kContracts)),
            {QDate(2020, 1, 1)});
        const int step = std::max(1, kContracts / kPayments);
        c.execute(
            QStringLiteral("INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_KEZD, DE_VEG) SELECT i, "
                           "(SELECT MIN(\"Szerződéssorszám\") FROM szerzek) + (i - 1) * %2, ?, ? FROM (%1) n")
                .arg(bench::szamsor(c, kPayments))
                .arg(step),
            {QDate(2020, 4, 1), QDate(2020, 6, 30)});
        c.execute(
            QStringLiteral("INSERT INTO d_befizetesek (SzerzID, DE_ID, BefizOsszeg) SELECT DE_SZERZID, "
                           "DE_ID, 9876 FROM d_dijeloiras"));
        tx.commit();
    }
    c.refreshStatistics(QStringLiteral("szerzek"));
    c.refreshStatistics(QStringLiteral("d_befizetesek"));
    c.refreshStatistics(QStringLiteral("d_dijeloiras"));
    const bench::Eredmeny bare = bench::mer(3, [&](int) {
        const db::ResultSet rs =
            c.query(QStringLiteral("SELECT * FROM d_befizetesek WHERE feldolgozva IS NULL"));
        if (rs.recordCount() != kPayments) qFatal("the bare query missed rows");
    });
    QVector<ForwardedPayment> rows;
    const bench::Eredmeny list = bench::mer(3, [&](int) {
        rows = unprocessedPayments(c, TransferPartner::Insurer, QStringLiteral("BNCH"));
        if (rows.size() != kPayments) qFatal("the list holds %d rows", int(rows.size()));
    });
    bench::sor(QStringLiteral("%1 unprocessed payments among %2 contracts").arg(kPayments).arg(kContracts),
               list, bare, QStringLiteral("bare query of the payments"));
    out() << QStringLiteral("    under 2 s: %1\n").arg(list.legrosszabb < 2000 ? "yes" : "NO");
    TransferRequest r;
    r.kind = TransferPartner::Insurer;
    r.partnerCode = QStringLiteral("BNCH");
    r.date = QDate(2021, 3, 4);
    r.identifier = QStringLiteral("bench");
    r.user = 1;
    r.payments = rows.mid(0, kRecorded);
    QElapsedTimer t;
    t.start();
    const TransferOutcome o = recordTransfer(c, r);
    const double s = t.elapsed() / 1000.0;
    if (!o || o.commissionRows != kRecorded) qFatal("the transfer failed: %s", qPrintable(o.refusal));
    out() << QStringLiteral("  %1 payments recorded with %2 commission rows: %3 s; under 5 s: %4\n")
                 .arg(o.payments)
                 .arg(o.commissionRows)
                 .arg(s, 0, 'f', 2)
                 .arg(s < 5 ? "yes" : "NO");
    out().flush();
}

void run(const QString& title, const QString& connection, bool create) {
    bench::foKapcsolatNyitasa(title, connection, create);
    Munkamenet& s = munkamenet();
    s.FelhasznaloKod = 1;
    forwarding(*s.FoKapcsolat);
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    bench::registerPaymentsBase([] { commission::registerCommission(); });
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_settlement"), run);
}
