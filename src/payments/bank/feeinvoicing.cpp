/*
 * Turns fee payments not yet linked to an invoice into invoices, one invoice with a single line
 * per payment row. The list query supplies the candidates, and the invoicing loop reads each row
 * again inside its own transaction, so a row invoiced since the listing is passed over. Within
 * that transaction the header comes first because the line needs its key, then the payment is
 * linked to the line, the totals are summed from the stored line, and the number is assigned last.
 * The result gathers the committed invoices, the skip count, the shared batch number and any
 * refusal text.
 */
#include "payments/bank/feeinvoicing.h"
#include "common/invoicing/buyeraddress.h"

#include "common/invoicing/invoicelines.h"
#include "common/invoicing/invoicenumbers.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "payments/bank/bankjobs.h"

namespace kelvora::payments {

namespace {

// Lower bound for the date that selects the numbering year; it does not alter the issue date
// stored on the invoice.
const QDate kEarliestNumbering(2012, 9, 11);
const QString kRemarks = QStringLiteral(
    "Pénzügyi teljesítést nem igényel.\r\nA 86.§ a. bekezdése értelmében a szolgáltatás mentes az adó alól.");

QString feeText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

// The date bound is strict, so a statement dated 1 January 2011 itself is left out. Ordering by
// statement date and then ID keeps rows of the same day in a stable order.
db::ResultSet feeRowsToInvoice(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT ID, SzerzodoNeve, Rendszam, Modozat, Biztosito, CsekkAzon, Befizetett, "
                       "BefizetesDatum, '1' AS Kivalaszt, BankkivonatDatum FROM d_befizetesek WHERE "
                       "SzlaAzon IS NULL AND Tipus = 'J' AND BankkivonatDatum > ? ORDER BY "
                       "BankkivonatDatum, ID"),
        {QDate(2011, 1, 1)});
}

QDate feeIssueDate(const QDate& statementDate) {
    return statementDate.addDays(14);
}

// The year follows the issue date, not the statement date: a statement of 20 December 2012 is
// issued on 3 January 2013 and numbered in 2013. One of 1 March 2011 would be issued in 2011 but
// is numbered in 2012 because of the lower bound.
int feeNumberingYear(const QDate& statementDate) {
    return std::max(feeIssueDate(statementDate), kEarliestNumbering).year();
}

// A refusal stops the run but keeps what was committed before it, so the result can hold both
// invoices and a refusal text.
FeeInvoicing invoiceFees(db::Connection& conn, const QString& cegKulcs, const QVector<qint64>& feeRows) {
    FeeInvoicing out;
    if (feeRows.isEmpty()) return out;
    // With several articles of type 3, the one with the lowest AZON is used for the whole run.
    const db::ResultSet article = conn.query(
        QStringLiteral("SELECT AZON, MEGN, me, AFA FROM d_cikk WHERE tipus = 3 ORDER BY AZON LIMIT 1"));
    if (article.recordCount() == 0) {
        out.refusal = QStringLiteral("Az ügyintézési díj cikke (3-as típus) nincs a cikktörzsben!");
        return out;
    }
    for (qint64 fee : feeRows) {
        db::JobTransaction tx(conn, kFeeInvoiceJob);
        const db::ResultSet company = conn.query(QStringLiteral("SELECT VALUTA, DEF_BANKSZLA FROM CEG"));
        if (company.recordCount() == 0) {
            out.refusal = QStringLiteral("Cégadatok nincsenek megadva!");
            return out;
        }
        const db::ResultSet row = conn.query(
            QStringLiteral(
                "SELECT ID, SzerzodoNeve, SzerzCimIrszam, SzerzCimVaros, SzerzCimUtca, Befizetett, "
                "BankkivonatDatum, BefizetesDatum FROM d_befizetesek WHERE ID = ? AND SzlaAzon IS NULL"),
            {fee});
        // The row is gone or already has its SzlaAzon; the loop goes on with the next fee without
        // committing anything for this one.
        if (row.recordCount() == 0) {
            ++out.skipped;
            continue;
        }
        // Taken once, at the first fee that is really invoiced, and then shared by the rest of the
        // run: if the highest stored batch is 6, all these invoices get 7. A run that skips every
        // row takes no batch number.
        if (out.batch == 0)
            out.batch =
                conn.scalar(QStringLiteral("SELECT COALESCE(MAX(ugyint_batch), 0) + 1 FROM SZLA")).toInt();
        const QDate statementDate = row.at(0, 6).toDate();
        const QDate issue = feeIssueDate(statementDate);
        const QString name = feeText(row.at(0, 1));
        const QString address =
            invoicing::payerAddress(name, row.at(0, 2), feeText(row.at(0, 3)), feeText(row.at(0, 4)));
        const QVariant currency = company.at(0, 0).isNull() ? QVariant(0) : company.at(0, 0);
        // A missing payment date is bound as a null that still carries the date type.
        const QVariant paid = row.at(0, 7).isNull() ? QVariant(QMetaType::fromType<QDate>()) : row.at(0, 7);
        // The key is computed and returned by the same statement, and an empty table gives 1.
        // PARTNER receives the negated payment row ID, so fee 57 is stored as -57. The issue date
        // also serves as the payment deadline, while SZTELJ keeps the statement date.
        const int invoice =
            conn.scalar(QStringLiteral(
                            "INSERT INTO SZLA (AZON, SZLATIP, SZKELT, SZTELJ, FIZHAT, BANKSZLA, SEUADOSZAM, "
                            "GEP, ugyint_batch, VALUTA, ARFOLYAM, PARTNER, PNEV, PCIM, FIZMOD, MEGJ, KIEGY) "
                            "SELECT COALESCE(MAX(AZON), 0) + 1, 0, ?, ?, ?, ?, '', '0', ?, ?, 1, ?, ?, ?, 1, "
                            "?, ? FROM SZLA RETURNING AZON"),
                        {issue, statementDate, issue, company.at(0, 1), out.batch, currency, -fee, name,
                         address, kRemarks, paid})
                .toInt();
        invoicing::SzamlaTetelRekord line;
        line.MEGN = feeText(article.at(0, 1));
        line.ME = article.at(0, 2).toInt();
        line.AFA = article.at(0, 3).toInt();
        line.CIKKSZ = article.at(0, 0).toInt();
        line.MENNY = 1;
        line.AR = row.at(0, 5).toDouble();
        line.ugyint_tetel = int(fee);
        const qint32 lineKey = invoicing::szamlaTetelMent(conn, 0, 0, invoice, line, true, 1, 1, 0);
        // SzlaAzon receives the key of the invoice line, not of the invoice header. Once set, it
        // takes the payment out of the candidate list and out of the check at the start of the
        // loop.
        db::claimAll(conn,
                     QStringLiteral("UPDATE d_befizetesek SET ") + db::rowVersionBump() +
                         QStringLiteral(", SzlaAzon = ? WHERE SzlaAzon IS NULL AND %1"),
                     QStringLiteral("ID"), {fee}, {lineKey});
        // The register number follows in the same transaction, so the provisional "SZ/" and the key in
        // eight digits would never be seen by anyone: the invoice goes from no number to its number.
        conn.execute(QStringLiteral("UPDATE SZLASOR SET ALAPNERT = NERT, ALAPAERT = AERT WHERE SZLA = ?"),
                     {invoice});
        // Must run after the ALAPNERT and ALAPAERT copy above, since KOVETEL is summed from those
        // columns. A line of net 1000 and tax 0 gives NERT 1000, AFA 0, and both BERT and KOVETEL
        // 1000.
        conn.execute(QStringLiteral(
                         "UPDATE SZLA SET NERT = (SELECT COALESCE(SUM(NERT), 0) FROM SZLASOR WHERE SZLA = "
                         "?), AFA = (SELECT COALESCE(SUM(AERT), 0) FROM SZLASOR WHERE SZLA = ?), BERT = "
                         "(SELECT COALESCE(SUM(NERT), 0) + COALESCE(SUM(AERT), 0) FROM SZLASOR WHERE SZLA = "
                         "?), KOVETEL = (SELECT COALESCE(SUM(ALAPAERT), 0) + COALESCE(SUM(ALAPNERT), 0) "
                         "FROM SZLASOR WHERE SZLA = ?), %1 WHERE AZON = ?")
                         .arg(db::rowVersionBump()),
                     {invoice, invoice, invoice, invoice, invoice});
        invoicing::SzamlaszamKeres numbering;
        numbering.ev = QString::number(feeNumberingYear(statementDate));
        numbering.szamla = invoice;
        numbering.kezdoSzam = 1;
        numbering.tomb = 0;
        numbering.evenkentUjra = isInstallation(cegKulcs, QStringLiteral("brisel"));
        invoicing::szamlaszamKioszt(conn, numbering);
        tx.commit();
        // Added only after the commit, so the list never names an invoice whose transaction did
        // not complete.
        out.invoices << invoice;
    }
    return out;
}

}  // namespace kelvora::payments
