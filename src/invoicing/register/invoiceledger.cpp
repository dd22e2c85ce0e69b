/*
 * Gathers the invoice entries of a date range that carry no ledger mark yet, with their counter
 * entries, into one numbered text file and marks the invoices it took. Both views are read through
 * the same WHERE text and value list, turned into lines in memory, and passed with a stamping
 * callback to storeLedgerFile. The job transaction spans the reads, the choice of number and the
 * stamps.
 */
#include "invoicing/register/invoiceledger.h"

#include "common/invoicing/ledgerfile.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "invoicing/register/registerjobs.h"

#include <QSet>
#include <algorithm>

namespace kelvora::invoicing {

namespace {

const QString kBase = QStringLiteral("FokonyviFeladasSzamlak");

}  // namespace

InvoiceLedgerOutcome exportInvoiceLedger(db::Connection& conn, const QDate& from, const QDate& to,
                                         const QString& firm, const QString& user) {
    // The clause runs on both views, so each needs FOKKONYV_AZON and Datum; values are appended in
    // the order of the question marks.
    QString where = QStringLiteral(" WHERE FOKKONYV_AZON IS NULL");
    QVariantList values;
    if (from.isValid()) {
        where += QStringLiteral(" AND Datum >= ?");
        values << from;
    }
    if (to.isValid()) {
        where += QStringLiteral(" AND Datum <= ?");
        values << to;
    }
    where += QStringLiteral(" ORDER BY Datum");
    // Has to come before the reads and the choice of number, or two exports at once could pick the
    // same rows.
    db::JobTransaction tx(conn, kLedgerExportJob);
    const db::ResultSet invoices =
        conn.query(QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl_szamlak") + where, values);
    if (invoices.recordCount() == 0) return {QStringLiteral("Nincs feldolgozható adat!"), {}, -1, 0};
    const db::ResultSet counters =
        conn.query(QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl_szamlak_ellentetel") + where, values);
    // the invoice view's last three columns are never written; the counter view is cut alike
    const int written = std::max(0, invoices.fieldCount() - 3);
    const int number = freeLedgerFileNumber(kBase);
    QStringList lines = ledgerHeader(clock::now(), firm, user);
    int sequence = 0;
    for (int i = 0; i < invoices.recordCount(); ++i)
        lines << ledgerRecord(invoices, i, written, 3, ++sequence, number);
    // The sequence runs on: 3 invoice entries and 2 counter entries are numbered 1 to 5, and 5 is
    // the returned record count.
    for (int i = 0; i < counters.recordCount(); ++i)
        lines << ledgerRecord(counters, i, std::min(written, counters.fieldCount()), 5, ++sequence, number);

    // the invoices the file holds, by their number
    const int numberColumn = invoices.fieldIndex(QStringLiteral("bizonylat"));
    // Several entries may carry one invoice number, and a second stamp would no longer match
    // FOKKONYV_AZON IS NULL.
    QSet<QString> seen;
    QVariantList numbers;
    if (numberColumn >= 0)
        for (int i = 0; i < invoices.recordCount(); ++i) {
            const QString n = invoices.at(i, numberColumn).toString();
            if (!n.isEmpty() && !seen.contains(n)) {
                seen.insert(n);
                numbers << n;
            }
        }
    const QString path = ledgerFilePath(kBase, number);
    storeLedgerFile(tx, path, ledgerBytes(lines), [&] {
        for (const QVariant& n : numbers)
            db::claimOne(conn,
                         QStringLiteral("UPDATE SZLA SET FOKKONYV_AZON = ?, %1 WHERE SZLASZAM = ? AND "
                                        "FOKKONYV_AZON IS NULL")
                             .arg(db::rowVersionBump()),
                         {number, n});
    });
    return {ledgerDoneText(kBase, number), path, number, sequence};
}

}  // namespace kelvora::invoicing
