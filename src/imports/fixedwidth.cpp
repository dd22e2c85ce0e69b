/*
 * Passes each fixed-width line on uncut, leaving no cells from the row before.
 */
#include "imports/fixedwidth.h"

namespace kelvora::imports {

bool FixedWidthSource::next(Row& row) {
    if (!nextLine(row)) return false;
    row.cells.clear();
    return true;
}

}  // namespace kelvora::imports
