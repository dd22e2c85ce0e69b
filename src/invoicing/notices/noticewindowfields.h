#pragma once

// The field table of the manual premium notice window "Kézi Díjelőírás".

#include "common/rules/fieldtable.h"

namespace kelvora::invoicing::notices {

// FrmDijeloiras: the contract list and the notices of the chosen contract, the two searches of the
// contract list, the notice's fields and the commands at the right edge.
const FieldTable& noticeWindowFields();

}  // namespace kelvora::invoicing::notices
