#pragma once

// The fields of "Szótártörzs".

#include "common/rules/fieldtable.h"

namespace kelvora::invoicing {

// The fields of a kind or an entry of the code table: the code, the name, the value (a number or a
// text by the kind; the detailing list in its place for the bank legal titles, kind 8) and the two
// ledger accounts of kind 8. <1> open while a kind is edited, <2> while an entry is. The stores
// write their columns (codetables.h); the value's column follows the kind, so the columns are the
// stores' own.
const FieldTable& codeTableFields();

}  // namespace kelvora::invoicing
