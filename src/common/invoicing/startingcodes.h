#pragma once

// The code-table rows that come with every new database: the bank-item titles that the bank, cheque
// and refund work find by their fixed keys, and what an office needs before its first invoice (VAT
// rates, units, payment modes, the forint, the language). Entries typed later in "Szótártörzs" get
// keys above these.

#include <QString>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

struct StartingCode {
    int azon = 0;
    int tkod = 0;
    QString kod;
    QString nev;
    double ertek = 0;
    QString szoveg;
};

const QVector<StartingCode>& startingCodes();
// Writes the rows whose key the code table does not hold yet.
void writeStartingCodes(db::Connection& conn);
// A database made with the starting cash and postal cheque modes at value 0 (which asks the invoice
// for a bank account): those rows, still as they came, get the value the invoice check reads.
void mendStartingPaymentModes(db::Connection& conn);

}  // namespace kelvora::invoicing
