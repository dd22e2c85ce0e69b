#pragma once

// What a window hands the invoice procedures of their session form (the numbering, the print
// preparation, the line store on the main connection): the session's values, read once at the
// window.

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

struct InvoiceHandover {
    db::Connection* conn = nullptr;  // the main connection
    int invoice = 0;                 // SzamlaErtek4: the invoice, -1 for the listed ones
    QString invoiceList;             // SzamlaSzuroSzoveg: the listed keys, or the year to number in
    int credited = 0;                // SzamlaErtek2: the invoice a credit note credits (not above 0: none)
    QString creditedNumber;          // SzamlaSzoveg2: its number, printed on the credit note
    bool copy = false;               // SzamlaPeldany: a copy of an invoice already printed
    bool numberedYearly = false;     // the Brisel installation numbers from 1 each year

    static InvoiceHandover munkamenetbol();
};

}  // namespace kelvora::invoicing
