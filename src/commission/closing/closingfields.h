#pragma once

// The field table of the commission closing window "Jutalékzárás".

#include "common/rules/fieldtable.h"

namespace kelvora::commission::closing {

// Zárás: the lists and statements (tab 0), the period closing (tab 1), the commission awaiting
// distribution (tab 2) and the multi-level closing (tab 3).
const FieldTable& closingWindowFields();

// The list's kind, "Üzletkötői" or "Márkakereskedői": the radio buttons JutListaTul(0) and (1).
const FieldSpec& listKindField();

}  // namespace kelvora::commission::closing
