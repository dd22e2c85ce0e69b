#pragma once

// "Főkönyvbe felad": the invoices' general-ledger entries and their counter entries, as the
// accounting setup's two views give them, written to "FokonyviFeladasSzamlak<n>.txt".

#include <QDate>
#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

struct InvoiceLedgerOutcome {
    QString message;  // "Feldolgozás sikerült! (...)" or "Nincs feldolgozható adat!"
    QString path;     // the written file, empty when none
    int number = -1;
    int records = 0;
};

// Writes the unstamped entries dated inside the range (an invalid date: no bound), invoices as
// type 3 records, then counter entries as type 5, and stamps the invoices whose entries the file
// holds (SZLA.FOKKONYV_AZON, by the entries' "bizonylat", the invoice number) with the file's
// number, so the next export does not write them again. One transaction under the export's lock:
// the file is written whole under a temporary name and renamed before the stamps commit; a
// failure leaves neither file nor stamp. Nothing to write: the message, no file.
InvoiceLedgerOutcome exportInvoiceLedger(db::Connection& conn, const QDate& from, const QDate& to,
                                         const QString& firm, const QString& user);

}  // namespace kelvora::invoicing
