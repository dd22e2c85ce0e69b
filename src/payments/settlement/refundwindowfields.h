#pragma once

// The field table of the refund window "Banki listák feldolgozása".

#include "common/rules/fieldtable.h"

namespace kelvora::payments {

// frmVisszautalas: the grids of the accounts, statements, items and payer rows, the item's own
// fields and its payee, then the item commands and the ticking of the payer rows. The statement's
// fields are the shared statement panel's (statementpanel.h).
const FieldTable& refundWindowFields();
// Of those, the item's fields a change of it stores, each with its column of
// D_BankSzamlaDijszedeshez (the item editor's keys, common/rules/recordeditor.h).
FieldTable refundItemFields();

}  // namespace kelvora::payments
