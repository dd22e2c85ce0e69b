#pragma once

// What the bank window's payer-identifier box takes from the invoice and cheque search: which
// search a payment type asks for, and the amount of the invoice or cheque picked.

#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora {

// The search of payment type item `item` ("Számla" 2: invoices, 0; "Csekk" 3: cheques, 1);
// nothing for the other items.
std::optional<int> documentPickKind(int item);

// The receivable (KOVETEL) of invoice `azon` (kind 0) or the total (OSSZEG) of cheque `azon`
// (kind 1); nothing when there is no such row.
std::optional<double> pickedDocumentAmount(db::Connection& conn, int kind, int azon);

}  // namespace kelvora
