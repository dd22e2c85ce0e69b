#pragma once

// The field table of the batch premium notice window "Díjelőírás".

#include "common/rules/fieldtable.h"

namespace kelvora::invoicing::notices {

// FrmKeziDijeloir: the criteria and the selection, the candidate and chosen lists with the move
// buttons between them, the search, the deadline and the commands, and the row editor.
const FieldTable& batchWindowFields();

}  // namespace kelvora::invoicing::notices
