/*
 * Builds a table of three multi-line fields on the first call and returns the same constant
 * reference each time. The fields share one control name, so only the index tells them apart.
 */
#include "shell/updaterowfields.h"

namespace kelvora {

const FieldTable& frissitoSorMezok() {
    // clang-format off
    static const FieldTable t = {
        {.control = "txtCommand", .index = 1, .kind = FieldKind::MultiLine, .place = {.row = 1}},
        {.control = "txtCommand", .index = 2, .kind = FieldKind::MultiLine, .place = {.row = 2}},
        {.control = "txtCommand", .index = 3, .kind = FieldKind::MultiLine, .place = {.row = 3}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora
