/*
 * Keeps the picker's one-entry field table, a single combo in row 0, built on the first call and
 * returned by reference after that.
 */
#include "common/widgets/worksheetpickerfields.h"

namespace kelvora {

const FieldTable& munkalapValasztoMezok() {
    static const FieldTable t = {
        {.control = "Cmb", .kind = FieldKind::CodeCombo, .place = {.row = 0}},
    };
    return t;
}

}  // namespace kelvora
