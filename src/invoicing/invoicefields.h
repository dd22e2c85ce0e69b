#pragma once

// The field table of the invoice window "Számla".

#include "common/rules/fieldtable.h"

namespace kelvora::invoicing {

// FrmInvoice: the buyer, the invoice's dates and payment, its currency and own bank account, the
// lines with their totals, the line entry and the note with its sentences, and the commands. The
// three dates are date pickers.
const FieldTable& invoiceWindowFields();
// Of those, the header's fields each store of a header field claims, each with its column of SZLA
// (the header editor's keys, common/rules/recordeditor.h): the dates, the payment mode, the bank
// account, the note and the buyer.
FieldTable invoiceHeaderFields();
// Of those, the line entry's fields a store of the line writes, each with its column of SZLASOR
// (the line editor's keys): the item text, unit, quantity, VAT rate, unit price, tariff number
// and article; the quantity and the unit price hold amounts.
FieldTable invoiceLineFields();

}  // namespace kelvora::invoicing
