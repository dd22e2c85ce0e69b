#pragma once

// F2 in the bank window's payer-identifier box: the invoice and cheque search ("FrmKiválaszt",
// opened by its form name) lists the client's open invoices or cheques, and the chosen one's
// number and amount come back.

#include <QString>
#include <optional>

class QWidget;

namespace kelvora {

struct PickedDocument {
    QString number;                // the invoice number or the cheque's payment id
    int azon = 0;                  // its SZLA.AZON or CSEKK_FEJ.AZON
    std::optional<double> amount;  // its KOVETEL or OSSZEG, when the row is there
};

// For payment type item 2 ("Számla") or 3 ("Csekk") and the payer field's value (rounded to a
// whole client code): sets the search's hand-over values, shows it modally and gives what was
// chosen; nothing for the other items, when the search is not available, or when it was closed
// without a choice.
std::optional<PickedDocument> pickInvoiceOrCheque(int paymentTypeItem, double payer, QWidget* parent);

}  // namespace kelvora
