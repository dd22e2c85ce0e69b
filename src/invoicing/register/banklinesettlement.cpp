/*
 * Pairs unprocessed bank lines with unpaid invoices in memory and writes each pair as it is found.
 * Both lists are read once, the invoices hashed by amount, so a line is compared only with
 * invoices of its own amount and the remark then decides. Because the invoice list is not read
 * again, the set of settled rows keeps a later line from taking the same invoice.
 */
#include "invoicing/register/banklinesettlement.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"
#include "invoicing/register/registerjobs.h"

#include <QSet>
#include <cmath>

namespace kelvora::invoicing {

namespace {

// Rounds rather than cuts off: 19.99 * 100 can come out just under 1999 in a double and must still
// give 1999.
qint64 fillers(double amount) {
    return std::llround(amount * 100.0);
}

}  // namespace

void registerBankLineSchema() {
    db::Schema::addTable(
        {QStringLiteral("d_bankkivonat"),
         db::utf8List({"Azon IDENTITY", "Erteknap DATE", "Osszeg NUMERIC(18,2)", "PartnerNev VARCHAR(255)",
                       "Kozlemeny VARCHAR(1000)", "Szamlaszam VARCHAR(100)",
                       "Feldolgozva INTEGER NOT NULL DEFAULT 0"})});
}

// A hit followed by a digit does not end the search: for "SZ/12" in "SZ/123, SZ/12" the first hit
// fails and the second, at the end of the text, succeeds. An empty number is turned away first, as
// it would be found in any text.
bool remarkNamesInvoice(const QString& remark, const QString& number) {
    if (number.isEmpty()) return false;
    for (qsizetype at = remark.indexOf(number, 0, Qt::CaseInsensitive); at >= 0;
         at = remark.indexOf(number, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + number.size();
        if (after >= remark.size() || !remark.at(after).isDigit()) return true;
    }
    return false;
}

int settleFromBankLines(db::Connection& conn) {
    db::JobTransaction tx(conn, kBankLinesJob);
    const db::ResultSet lines = conn.query(
        QStringLiteral("SELECT Azon, Erteknap, Osszeg, Kozlemeny FROM d_bankkivonat WHERE Feldolgozva = 0 "
                       "AND Kozlemeny IS NOT NULL AND Osszeg IS NOT NULL ORDER BY Azon"));
    if (lines.recordCount() == 0) return 0;
    const db::ResultSet open = conn.query(
        QStringLiteral("SELECT AZON, SZLASZAM, BERT FROM SZLA WHERE KIEGY IS NULL AND SZLASZAM IS NOT NULL "
                       "AND SZLASZAM <> '' AND BERT IS NOT NULL ORDER BY AZON"));
    // open invoices by their gross total in fillér
    QMultiHash<qint64, int> byAmount;
    // The hash holds row positions in `open`, not keys.
    for (int i = open.recordCount() - 1; i >= 0; --i) byAmount.insert(fillers(open.at(i, 2).toDouble()), i);
    QSet<int> settled;
    int count = 0;
    for (int l = 0; l < lines.recordCount(); ++l) {
        const QString remark = lines.at(l, 3).toString();
        // `open` is sorted by AZON, so the smallest position is the lowest key.
        int best = -1;
        const auto range = byAmount.equal_range(fillers(lines.at(l, 2).toDouble()));
        for (auto it = range.first; it != range.second; ++it)
            if (!settled.contains(*it) && (best < 0 || *it < best) &&
                remarkNamesInvoice(remark, open.at(*it, 1).toString().trimmed()))
                best = *it;
        if (best < 0) continue;
        // KIEGY IS NULL is tested again in the update, so an invoice settled since the list was
        // read is not overwritten.
        db::claimOne(conn,
                     QStringLiteral("UPDATE SZLA SET KIEGY = ?, BefizOsszeg = ?, TELJ = 1, %1 WHERE AZON = ? "
                                    "AND KIEGY IS NULL")
                         .arg(db::rowVersionBump()),
                     {lines.at(l, 1), lines.at(l, 2).toDouble(), open.at(best, 0)});
        db::claimOne(
            conn,
            QStringLiteral("UPDATE d_bankkivonat SET Feldolgozva = 1 WHERE Azon = ? AND Feldolgozva = 0"),
            {lines.at(l, 0)});
        settled.insert(best);
        ++count;
    }
    tx.commit();
    return count;
}

}  // namespace kelvora::invoicing
