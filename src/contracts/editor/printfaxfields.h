#pragma once

// The field table of the viewer's print window "Print Fax".

#include "common/rules/fieldtable.h"

namespace kelvora::contracts {

// PrintFax: the printer and the copies, the page printed alone, the status line and the two
// commands. The two page options beside them are the window's own (two options of their own
// names, not an array).
const FieldTable& printFaxFields();

}  // namespace kelvora::contracts
