#pragma once

// Settling the brokerage's invoices to insurers: an insurer's open invoices by its paying account,
// and the settlement of one of them with a bank item's amount and value date.

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// The settlement columns of the invoices (paid total, settlement date, settled mark), declared as
// stand-ins until the invoice register declares them.
void registerInvoiceSettlementSchema();

// The open invoices (not settled, issued after 2010.01.01) of the insurers whose paying account is
// the account text as a whole, the highest key first: AZON, SZLASZAM, PNEV, BERT, SZTELJ, FIZHAT.
db::ResultSet nyitottSzamlak(db::Connection& conn, const QString& szamlaszam);

// Settles the invoice with the bank item, both in one transaction: the item's amount is added to
// what was paid on the invoice, its value date becomes the settlement date, and the invoice counts
// as settled (TELJ 1) once the paid total reaches its gross amount; a smaller total is a part
// payment. An item processed already (here or at another workstation) settles nothing: the
// refusal's message is returned and nothing is written. Throws DbError when the database fails.
std::optional<QString> szamlaKiegyenlit(db::Connection& conn, const QVariant& tetelAzon,
                                        const QVariant& szamlaAzon);

}  // namespace kelvora::invoicing
