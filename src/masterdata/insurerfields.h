#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::masterdata {

// The fields of "Biztosító törzs", one grid beside the window's buttons: the main insurer, the
// partner's data, the bank account (with its note as the unit label), the payment terms, the
// currency and the language, each with the column of Biztosit a change writes. Every field is
// editable only while an entry is made (tag "<1>").
// The window's own code copies the selected insurer into the fields and reads them into a
// BiztositoAdat.
const FieldTable& biztositoMezok();

}  // namespace kelvora::masterdata
