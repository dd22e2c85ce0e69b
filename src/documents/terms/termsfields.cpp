/*
 * Declares the controls of the insurance terms window as data.
 */
#include "documents/terms/termsfields.h"

namespace kelvora::documents {

// The table is built on the first call and then shared, so the reference stays valid. The window
// looks its controls up by these names, so a rename has to be made there too.
const FieldTable& termsWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "BiztositoCB", .kind = FieldKind::ListCombo, .caption = "Főbiztosító:", .place = {.group = "szurok", .row = 0}},
        {.control = "ModozatCB", .kind = FieldKind::ListCombo, .caption = "Módozat:", .place = {.group = "szurok", .row = 1}},
        {.control = "txtKeress", .caption = "Keresés a leírásban:", .place = {.group = "szurok", .row = 2}},
        {.control = "Command1", .kind = FieldKind::Button, .caption = "Lekérdezés"},
        {.control = "FGData", .kind = FieldKind::Grid},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::documents
