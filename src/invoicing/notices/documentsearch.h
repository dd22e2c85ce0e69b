#pragma once

// The lists of the invoice and cheque search: a client's open invoices, or all of its cheques.

#include "db/resultset.h"

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing::notices {

// The client's finished (GEP not starting with "$"), not cancelled (no STATUSZ) and not settled
// (TELJ not 1) invoices with their currency code (KOD) and payment-mode name (SZ1NEV); the number
// as SZSZLASZAM.
db::ResultSet openInvoicesOfClient(db::Connection& conn, int client);

// Every cheque of the client, whatever its state: AZON, CSEKK_AZON, UGYFELKOD, the payer's name
// (NEV) and address (CIM) from the client register, OSSZEG, KIALLITAS, FIZHAT.
db::ResultSet chequesOfClient(db::Connection& conn, int client);

}  // namespace kelvora::invoicing::notices
