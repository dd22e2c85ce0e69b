/*
 * Builds a table with a single picker field on the first call and returns that same constant table
 * afterwards.
 */
#include "common/widgets/agentpickerfields.h"

namespace kelvora {

const FieldTable& uzletkotoValasztoMezok() {
    // clang-format off
    static const FieldTable t = {
        {.control = "ÜK1", .kind = FieldKind::Picker, .caption = "Üzletkötő1:", .place = {.row = 0}, .picker = {4, 0, 2, "100 pt;70 pt;0 pt;0 pt"}, .captionName = "Label17"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora
