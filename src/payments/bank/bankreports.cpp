/*
 * Fills two bank reports with one query each, the payer differences (506) and the items of a
 * forwarding batch (507). Registration ties each report code to its file, its parameter names and
 * its fill function, which reads those parameters by name and leaves the rows in the report case's
 * main result.
 */
#include "payments/bank/bankreports.h"

#include "db/connection.h"
#include "reports/reportcode.h"
#include "reports/sqlfilter.h"

namespace kelvora::payments {

namespace {

void bankDifferences(db::Connection& conn, const reports::ReportParameters& r, reports::ReportCase& w) {
    reports::SqlFilter f;
    // With NULL on either side a plain <> yields NULL and the row would drop out, so the two NULL
    // tests keep payers with only one total or with no balance row.
    f.add(QStringLiteral("(E.neg <> E.pos OR E.neg IS NULL OR E.pos IS NULL)"));
    const QDate from = reports::dateArg(r.value(QStringLiteral("TxtHatárnap"))),
                to = reports::dateArg(r.value(QStringLiteral("TxtHatárnap1")));
    const bool every = reports::numberArg(r.value(QStringLiteral("OsszesTetel"))) != 0;
    if (from.isValid()) f.add(QStringLiteral("D.Erteknap >= ?"), {from});
    if (to.isValid()) f.add(QStringLiteral("D.Erteknap <= ?"), {to});
    // This narrowing applies only when neither date is given, so OsszesTetel makes no difference
    // once a bound is set. An identifier with 100 received and 60 forwarded over its rows stays
    // (40), one with 100 and 100 goes.
    if (!from.isValid() && !to.isValid() && !every)
        f.add(QStringLiteral(
            "bef.oszlop2 IN (SELECT oszlop2 FROM D_BefizetokOsszevontLista GROUP BY oszlop2 HAVING "
            "COALESCE(SUM(dijeloleg), 0) - COALESCE(SUM(elutaltosszeg), 0) <> 0)"));
    // An item is joined through FELAD or BANKKIVONATID, so a payer row pointing to two different
    // items is listed twice. A row without an item still appears, but a date bound removes it
    // because its Erteknap is NULL. The row's ID settles the order of equal names.
    w.main = conn.query(
        QStringLiteral(
            "SELECT bef.oszlop2, bef.szerzodoneve, bef.modozat, bef.rendszam, bef.biztosito, E.egyenleg, "
            "E.pos, E.neg, bef.ajanlatszam, K.kivonat || '/' || CAST(D.Sorszam AS VARCHAR(20)) AS kiv, "
            "bef.elutaltosszeg, bef.dijeloleg, D.Erteknap AS erteknap, BN.NEV AS bnev, J.NEV AS jogcim "
            "FROM D_BefizetokOsszevontLista bef LEFT JOIN D_BankSzamlaDijszedeshez D ON (bef.FELAD = D.ID "
            "OR bef.BANKKIVONATID = D.ID) LEFT JOIN szotar J ON J.AZON = D.Jogcim LEFT JOIN D_Bank_Kivonat "
            "K ON K.ID = D.Szamlaszam LEFT JOIN bankszla BS ON BS.AZON = K.bankszla_id LEFT JOIN szotar "
            "BN ON BN.AZON = BS.BANK LEFT JOIN banki_egyenleg E ON E.oszlop2 = bef.oszlop2") +
            f.where() + QStringLiteral(" ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("bef.szerzodoneve")) + QStringLiteral(", bef.ID"),
        f.values());
    w.mainAssigned = true;
}

void batchItems(db::Connection& conn, const reports::ReportParameters& r, reports::ReportCase& w) {
    const QVariant batch = r.value(QStringLiteral("tovabbutal"));
    // A missing, NULL or blank batch asks for the items not yet batched. That needs IS NULL, as a
    // comparison with NULL matches no row, and then no value may be bound; "12" binds 12, and "0"
    // looks for batch 0.
    const bool none = !batch.isValid() || batch.isNull() || batch.toString().trimmed().isEmpty();
    w.main =
        conn.query(QStringLiteral("SELECT * FROM d_dijutalas WHERE ") +
                       (none ? QStringLiteral("tovabbutal IS NULL") : QStringLiteral("tovabbutal = ?")) +
                       QStringLiteral(" ORDER BY ") + conn.dialect().orderByText(QStringLiteral("biztneve")) +
                       QStringLiteral(", ktvszam, ") + conn.dialect().orderByText(QStringLiteral("ugnev")),
                   none ? QVariantList{} : QVariantList{qint64(reports::numberArg(batch))});
    w.mainAssigned = true;
}

}  // namespace

void registerBankReports() {
    // Later calls return at once, so each report code is registered a single time.
    static bool done = false;
    if (done) return;
    done = true;
    reports::registerReportCode({.code = 506,
                                 .files = {QStringLiteral("CRepbank")},
                                 .parameters = {QStringLiteral("TxtHatárnap"), QStringLiteral("TxtHatárnap1"),
                                                QStringLiteral("OsszesTetel")},
                                 .fill = bankDifferences,
                                 .formulas = false});
    reports::registerReportCode({.code = 507,
                                 .files = {QStringLiteral("CRepbizttovabb")},
                                 .parameters = {QStringLiteral("tovabbutal")},
                                 .fill = batchItems,
                                 .formulas = false});
}

}  // namespace kelvora::payments
