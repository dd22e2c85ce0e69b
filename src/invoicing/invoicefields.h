#pragma once

// The field table of the invoice window "Számla".

#include "common/rules/fieldtable.h"

namespace kelvora::invoicing {

// FrmInvoice: the buyer, the invoice's dates and payment, its currency and own bank account, the
// lines with their totals, the line entry and the note with its sentences, and the commands. The
// three dates are date pickers of their own, made beside the table.
const FieldTable& invoiceWindowFields();

}  // namespace kelvora::invoicing
