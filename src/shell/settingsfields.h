#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora {

// The user's four switches of "Beállítások", one option group each (optiongroup.h), top to
// bottom switch 1 to 4: its frame title and its two options (position 0 gives the stored value 1,
// position 1 the value 2).
const FieldTable& beallitasMezok();

}  // namespace kelvora
