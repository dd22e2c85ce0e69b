#pragma once

namespace kelvora::invoicing {

// The tables of invoicing: the number blocks SZLATOMB, the invoices SZLA and their lines SZLASOR,
// the copy numbers D_SZAMOK (with their starting rows 1..100), and the columns that the invoice
// numbering, the line store and the invoice print read from the tables around them (CEG, bankszla,
// szotar, biztosit, szerzek, modozat, d_dijeloiras, D_SZERZ_SZLAK, d_befizetesek). Tables owned
// by other modules are declared with only those columns; their owners add the rest.
void registerInvoicingSchema();

}  // namespace kelvora::invoicing
