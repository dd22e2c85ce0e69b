#pragma once

// The general-ledger export for the outside accounting program: bank items of an account and a
// date range ("FokonyviFeladas<n>.txt", the items stamped with n) and invoices with their counter
// entries ("FokonyviFeladasSzamlak<n>.txt"), in the program's import format: Windows-1250, CR LF
// after every line, every value in its Hungarian text form whatever the workstation's settings.

#include "common/invoicing/ledgerfile.h"
#include "db/resultset.h"
#include "payments/bank/statements.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The file format lives with the invoice rules, which the invoice register's export shares.
using invoicing::ledgerHeader;
using invoicing::ledgerRecord;
using invoicing::ledgerValue;

// What the bank-item export is asked for.
struct LedgerRequest {
    std::optional<int> again;  // write the export of this number again (no stamps); nothing: a new export
    QString from, to;          // "yyyy.mm.dd" or empty
    qint64 account = 0;
    QString firm, user;
    QString emptyText = QStringLiteral("Nincs feldolgozható adat!");
    QString title;  // of the overwrite question
};

// The outcome shown to the user.
struct LedgerOutcome {
    QString message;  // "Feldolgozás sikerült! (...)" or the reason nothing was written
    QString path;     // the written file, empty when none
    int number = -1;
    int records = 0;
};

// Asks before an earlier export's file is written over; the default asks the user.
using OverwriteQuestion = std::function<bool(const QString& title)>;

// The bank-item export. A new export's number is above the highest stamp and above every export
// file present, taken under the export's lock; the file is written completely under a temporary
// name, the items stamped (a stamp another workstation set meanwhile refuses the whole export),
// the file given its name and the stamps committed together: a failure leaves neither a file nor
// a stamp. A repeated export writes the stamped items again and stamps nothing.
LedgerOutcome exportBankItems(db::Connection& conn, const LedgerRequest& request,
                              const OverwriteQuestion& overwrite = {});

// The invoice export (invoices, then their counter entries), numbered by the files present.
LedgerOutcome exportInvoices(db::Connection& conn, const LedgerRequest& request);

// "Generálás": the number typed in the field. Empty: nothing to do; a number (0 too): the export it
// rounds to, a half to the even neighbour ("2.6" is 3), again; any other text: the refusal.
struct AgainNumber {
    bool run = false;
    std::optional<int> number;
    Refusal refusal;
};
AgainNumber againNumber(const QString& typed);

}  // namespace kelvora::payments
