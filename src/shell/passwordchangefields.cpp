/*
 * Holds one constant table, built on the first call and shared by later callers through the
 * returned reference.
 */
#include "shell/passwordchangefields.h"

namespace kelvora {

// The index picks the element of the control array and the row its place: element 1 stands in row
// 0.
const FieldTable& jelszoValtasMezok() {
    // clang-format off
    static const FieldTable t = {
        {.control = "txtPassword", .index = 1, .caption = "Régi jelszó:", .place = {.row = 0}, .captionName = "lblLabels", .captionIndex = 1},
        {.control = "txtPassword", .index = 0, .caption = "Új jelszó:", .place = {.row = 1}, .captionName = "lblLabels", .captionIndex = 0},
        {.control = "txtPassword", .index = 2, .caption = "Új jelszó mégegyszer:", .place = {.row = 2}, .captionName = "lblLabels", .captionIndex = 2},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora
