#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora {

// The field of "Üzletkötő kiválasztása": the agent drop-down ÜK1 with its caption Label17.
const FieldTable& uzletkotoValasztoMezok();

}  // namespace kelvora
