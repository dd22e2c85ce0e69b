#pragma once

// "Folyószámla tételek feldolgozása": open invoices settled from the credit lines of the bank
// statements loaded into d_bankkivonat.

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// Declares d_bankkivonat (filled outside the program; only Feldolgozva is written here) and the
// invoices' date indexes the register's filters use.
void registerBankLineSchema();

// Whether the remark holds the invoice number (letter case aside) with no digit right after it:
// "SZ/2014/000123" does not hold "SZ/2014/00012".
bool remarkNamesInvoice(const QString& remark, const QString& number);

// One pass over the unprocessed lines, lowest key first: a line settles at most one open numbered
// invoice, the lowest key among those it names whose gross total equals its amount to the fillér
// (value date as the settlement date, the amount as paid, TELJ 1), and only a line so used is
// marked processed. One transaction under the pass's lock, each invoice and line claimed in the
// statement that writes it. Returns how many invoices were settled.
int settleFromBankLines(db::Connection& conn);

}  // namespace kelvora::invoicing
