// Times the collected-premium forwarding with a stated budget: an insurer's 50,000 unprocessed
// payments among 1,000,000 contracts listed in under 2 s, beside the bare query of the same rows,
// and 10,000 of them recorded as one transfer with their commission rows in under 5 s, beside the
// same transfer of 10,000 others written by hand. The argument "growth" times the list alone at
// half, the whole and double the payments. On the embedded database and, when KELVORA_TEST_PG is
// set, on PostgreSQL; not a test.
#include "benchbackends.h"
#include "benchbare.h"
#include "benchgrowth.h"
#include "benchpayments.h"
#include "clients/clientsregistration.h"
#include "commission/commissionregistration.h"
#include "common/invoicing/codetableschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "contracts/core/contractschema.h"
#include "db/coreschema.h"
#include "db/dialect.h"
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
bool growWork = false;  // the list at half, the whole and double the payments

// The payments `rows` recorded as one transfer by a hand-written program: in one transaction under
// the job's lock, the next transfer number, the payments claimed by one statement that takes only
// unprocessed ones (their keys as one bound list), and their commission rows as fast as the database
// takes them (a typed prepared insert of 64 rows on the embedded database, one COPY on
// PostgreSQL). Gives the commission rows written.
int bareTransfer(db::Connection& c, const QVector<ForwardedPayment>& payments, const TransferRequest& r) {
    const bool pg = c.dialect().isPostgres();
    QVector<ForwardedPayment> rows;  // those whose commission is kept, on a line they book on
    for (const ForwardedPayment& p : payments)
        if (p.withholds() && (p.fleetLine.isNull() || p.fleetLineFound)) rows << p;
    db::Transaction tx(c);
    if (pg) c.execute(QStringLiteral("SELECT pg_advisory_xact_lock(1)"));
    const int transfer =
        c.scalar(QStringLiteral("SELECT COALESCE(MAX(utalasid), 0) FROM d_befizetesek")).toInt() + 1;
    QStringList keys;
    for (const ForwardedPayment& p : payments) keys << QString::number(p.id);
    const QString keyList = pg ? QLatin1Char('{') + keys.join(QLatin1Char(',')) + QLatin1Char('}')
                               : QLatin1Char('[') + keys.join(QLatin1Char(',')) + QLatin1Char(']');
    const int claimed = c.execute(
        QStringLiteral(
            "UPDATE d_befizetesek SET feldolgozva = %1, utalasid = ?, utalaspartner = ?, UtalasDatum "
            "= ?, UtalasAzon = ? WHERE feldolgozva IS NULL AND ID IN (%2)")
            .arg(c.dialect().now(), pg ? QStringLiteral("SELECT unnest(CAST(? AS BIGINT[]))")
                                       : QStringLiteral("SELECT value FROM json_each(?)")),
        {transfer, r.partnerCode, r.date, r.identifier, keyList});
    if (claimed != payments.size())
        qFatal("the bare transfer claimed %d of %d", claimed, int(payments.size()));
    const QDate today = c.scalar(QStringLiteral("SELECT ") + c.dialect().today()).toDate();
    const QString columns = QStringLiteral(
        "MODKOD, KTVSZAM, EVESDIJ, SZAZALEK, OSSZEG, TERHKEZD, TERHVEGE, SZAMFDAT, KOTOTTE, KIFIZETVE, "
        "BIZTOSITO, JUTTIPUS, JUTALAP, ROGZUI, \"SzerződésSorszáma\", JutOka, SzlasorID, B_KtvSzam");
    if (pg) {
        const QByteArray day = today.toString(Qt::ISODate).toUtf8();
        bench::bareServerCopyInTransaction(
            c, QStringLiteral("COPY jutprinc (%1) FROM STDIN").arg(columns), int(rows.size()),
            [&](int i, QByteArray& line) {
                const ForwardedPayment& p = rows[i];
                const auto number = [&line](double v) { line += QByteArray::number(v, 'g', 17) + '\t'; };
                const auto whole = [&line](qint64 v) {
                    bench::appendNumber(line, v);
                    line += '\t';
                };
                const auto wholeOrNull = [&](const QVariant& v) {
                    if (v.isNull())
                        line += "\\N\t";
                    else
                        whole(v.toLongLong());
                };
                wholeOrNull(p.mode);
                line += p.policyNumber.toUtf8() + '\t';  // the bench's numbers have no tab or backslash
                number(p.annualPremium.toDouble());
                number(p.rate);
                number(p.commission);
                line += p.periodStart.toString(Qt::ISODate).toUtf8() + '\t';
                line += p.periodEnd.toString(Qt::ISODate).toUtf8() + '\t';
                line += day + '\t';
                wholeOrNull(p.agent);
                line += "0\t";
                wholeOrNull(p.insurer);
                whole(p.commissionKind);
                number(p.amount);
                whole(r.user.toLongLong());
                wholeOrNull(p.contract);
                line += "9100\t";
                whole(p.id);
                line += "\n";
            });
    } else {
        const std::string day = today.toString(Qt::ISODate).toStdString();
        bench::bareEmbeddedRowsInTransaction(
            c,
            QStringLiteral("INSERT INTO jutprinc (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, "
                           "9100, ?, '')")
                .arg(columns),
            int(rows.size()),
            [&](int i, bench::BareRow& row) {
                const ForwardedPayment& p = rows[i];
                const auto wholeOrNull = [&row](int at, const QVariant& v) {
                    if (v.isNull())
                        row.null(at);
                    else
                        row.whole(at, v.toLongLong());
                };
                wholeOrNull(1, p.mode);
                row.text(2, p.policyNumber.toStdString());
                row.real(3, p.annualPremium.toDouble());
                row.real(4, p.rate);
                row.real(5, p.commission);
                row.text(6, p.periodStart.toString(Qt::ISODate).toStdString());
                row.text(7, p.periodEnd.toString(Qt::ISODate).toStdString());
                row.text(8, day);
                wholeOrNull(9, p.agent);
                wholeOrNull(10, p.insurer);
                row.whole(11, p.commissionKind);
                row.real(12, p.amount);
                row.whole(13, r.user.toLongLong());
                wholeOrNull(14, p.contract);
                row.whole(15, p.id);
            },
            64);
    }
    tx.commit();
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM jutprinc WHERE SzlasorID IN (%1)")
                    .arg(pg ? QStringLiteral("SELECT unnest(CAST(? AS BIGINT[]))")
                            : QStringLiteral("SELECT value FROM json_each(?)")),
                {keyList})
        .toInt();
}

// The insurer, its mode and client, and the contracts.
void contracts(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(
        QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES "
                       "(90, 'BNCH', 'Bench Biztosító', 0)"));
    c.execute(QStringLiteral(
        "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (90, 'Axa', 'BNCH')"));
    c.execute(QStringLiteral(
        "INSERT INTO Modozat (ModKod, ModNeve, MODJUTKPRI, MODFENPRI) VALUES (91, 'GFB', 12.5, 5)"));
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (92, 'Kiss Anna')"));
    c.execute(QStringLiteral("INSERT INTO szerzek (biztosit, modozat, SZERZODO, KTVSZAM, KEZDET, EDIJ, "
                             "Sz_szJutTipus) SELECT 90, 91, 92, 'K' || CAST(i AS VARCHAR(10)), ?, 120000, 1 "
                             "FROM (%1) n")
                  .arg(bench::szamsor(c, kContracts)),
              {QDate(2020, 1, 1)});
    tx.commit();
    // the statistics an office's server keeps of every table it holds (its autovacuum's ANALYZE)
    for (const char* table : {"szerzek", "ugyfel", "biztosit", "főbiztosító", "modozat"})
        c.refreshStatistics(QString::fromUtf8(table));
}

// `payments` unprocessed payments, each of its own notice, spread evenly over the contracts; the
// payments and notices there were before go.
void payments(db::Connection& c, int payments) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("DELETE FROM d_befizetesek"));
    c.execute(QStringLiteral("DELETE FROM d_dijeloiras"));
    const int step = std::max(1, kContracts / payments);
    c.execute(
        QStringLiteral("INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_KEZD, DE_VEG) SELECT i, "
                       "(SELECT MIN(\"Szerződéssorszám\") FROM szerzek) + (i - 1) * %2, ?, ? FROM (%1) n")
            .arg(bench::szamsor(c, payments))
            .arg(step),
        {QDate(2020, 4, 1), QDate(2020, 6, 30)});
    c.execute(
        QStringLiteral("INSERT INTO d_befizetesek (SzerzID, DE_ID, BefizOsszeg) SELECT DE_SZERZID, "
                       "DE_ID, 9876 FROM d_dijeloiras"));
    tx.commit();
    c.refreshStatistics(QStringLiteral("d_befizetesek"));
    c.refreshStatistics(QStringLiteral("d_dijeloiras"));
}

// The list of `payments` unprocessed payments beside the bare query of the same rows; gives the
// listed payments.
QVector<ForwardedPayment> listed(db::Connection& c, int payments, bench::Growth* growth) {
    // The bare list: the statement a hand-written program needs for the list's columns (each
    // payment with its client, contract, mode rates, notice period and fleet line, the insurer
    // chosen by its short name), its rows read in full.
    const bench::Eredmeny bare = bench::mer(3, [&](int) {
        const db::ResultSet rs = c.query(
            QStringLiteral(
                "SELECT B.ID, U.ugnev, S.KTVSZAM, B.BefizOsszeg, DE.DE_KEZD, DE.DE_VEG, S.KEZDET, "
                "S.Sz_szJutTipus, M.MODJUTKPRI, M.MODFENPRI, S.MODOZAT, S.EDIJ, S.UZKOTO1, S.BIZTOSIT, "
                "S.\"Szerződéssorszám\", DE.DE_B_SZERZID, G.id, G.b_ktvszam FROM d_befizetesek B JOIN "
                "szerzek S ON S.\"Szerződéssorszám\" = B.SzerzID JOIN modozat M ON M.ModKod = S.MODOZAT "
                "JOIN d_dijeloiras DE ON DE.DE_ID = B.DE_ID JOIN biztosit BI ON BI.BiztKod = S.BIZTOSIT "
                "JOIN \"főbiztosító\" F ON F.\"RövidNév\" = BI.\"Főbiztosító\" JOIN ugyfel U ON U.ugkod "
                "= S.SZERZODO LEFT JOIN d_gepj_szerz G ON G.id = DE.DE_B_SZERZID AND G.szerz = "
                "S.\"Szerződéssorszám\" WHERE B.feldolgozva IS NULL AND F.\"RövidNév\" = ? ORDER BY B.ID"),
            {QStringLiteral("BNCH")});
        if (rs.recordCount() != payments) qFatal("the bare query missed rows");
    });
    QVector<ForwardedPayment> rows;
    const bench::Eredmeny list = bench::mer(3, [&](int) {
        rows = unprocessedPayments(c, TransferPartner::Insurer, QStringLiteral("BNCH"));
        if (rows.size() != payments) qFatal("the list holds %d rows", int(rows.size()));
    });
    const QString name =
        QStringLiteral("%1 unprocessed payments among %2 contracts").arg(payments).arg(kContracts);
    if (growth)
        growth->figure(c.dialect().isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"),
                       QStringLiteral("unprocessed payments list"), list, bare,
                       QStringLiteral("bare query of the same rows"));
    else
        bench::sor(name, list, bare, QStringLiteral("bare query of the same rows"));
    out() << QStringLiteral("    under 2 s: %1\n").arg(list.legrosszabb < 2000 ? "yes" : "NO");
    return rows;
}

void forwarding(db::Connection& c) {
    contracts(c);
    if (growWork) {
        bench::Growth growth;
        double divisor = 1;
        growth.halfWholeDouble(divisor, [&] {
            const int n = int(kPayments / divisor);
            payments(c, n);
            listed(c, n, &growth);
        });
        return;
    }
    payments(c, kPayments);
    const QVector<ForwardedPayment> rows = listed(c, kPayments, nullptr);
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
    // The same transfer by hand, of the next payments: the job's lock, the next transfer number, the
    // payments claimed by one statement that takes only unprocessed ones, and their commission rows
    // by multi-row inserts of the listed values.
    t.restart();
    const int bareRows = bareTransfer(c, rows.mid(kRecorded, kRecorded), r);
    const double bareSeconds = t.elapsed() / 1000.0;
    out() << QStringLiteral(
                 "  %1 payments recorded with %2 commission rows: %3 s; bare: %4 rows %5 s; "
                 "ratio %6; under 5 s: %7\n")
                 .arg(o.payments)
                 .arg(o.commissionRows)
                 .arg(s, 0, 'f', 2)
                 .arg(bareRows)
                 .arg(bareSeconds, 0, 'f', 2)
                 .arg(s / std::max(bareSeconds, 0.001), 0, 'f', 1)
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
    growWork = argc > 1 && QByteArray(argv[1]) == "growth";
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    bench::registerPaymentsBase([] { commission::registerCommission(); });
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_settlement"), run);
}
