#pragma once

// The field table of the client merge window "Ügyfélpártalanító".

#include "common/rules/fieldtable.h"

namespace kelvora::clients {

// frmUgyfelPartalanito: the free beginning of a name after the letters, the clients beginning so,
// the collection's beginning, the candidate duplicates and the two commands.
const FieldTable& mergeWindowFields();

// The three collection rules Option1(0) to Option1(2), side by side.
const FieldSpec& collectionRuleField();

}  // namespace kelvora::clients
