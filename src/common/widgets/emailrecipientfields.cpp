/*
 * Builds the table once, on the first call; its control names are the keys by which the dialog
 * finds its widgets, and its rows 0 to 2 leave row 3 for the buttons.
 */
#include "common/widgets/emailrecipientfields.h"

namespace kelvora {

const FieldTable& emailCimzettMezok() {
    using K = FieldKind;
    // clang-format off
    static const FieldTable t = {
        {.control = "cmbEmailCim", .kind = K::ListCombo, .caption = "E-mail cím:", .place = {.row = 0}, .captionName = "lblCimzett"},
        {.control = "txtTargy", .kind = K::Text, .caption = "Tárgy:", .place = {.row = 1}, .captionName = "Label1"},
        {.control = "txtUzenet", .kind = K::MultiLine, .caption = "Az e-mail szövege:", .place = {.row = 2}, .captionName = "lblUzenet"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora
