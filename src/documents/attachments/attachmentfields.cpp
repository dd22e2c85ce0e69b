/*
 * Supplies the one table that the catalogue window's controls and its record of a change are both
 * set up from. The window looks its controls up by the names given here, so a name changed here
 * must change there too. The "bevitel" rows 0 to 4 are laid out as a group, while the window
 * places the two buttons itself in row 5.
 */
#include "documents/attachments/attachmentfields.h"

namespace kelvora::documents {

// Built on the first call and kept until the program ends, so callers may hold the reference.
const FieldTable& attachmentWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Lista", .kind = FieldKind::Grid},
        {.control = "FőBizt", .kind = FieldKind::ListCombo, .caption = "Főbiztosító:", .place = {.group = "bevitel", .row = 0}, .column = "FoBiztosito", .captionName = "lblFoBizt"},
        {.control = "cmbFomodozat", .kind = FieldKind::ListCombo, .caption = "Főmódozat:", .place = {.group = "bevitel", .row = 1}, .column = "FoModozat", .captionName = "lblFomodozat"},
        {.control = "txtMellNeve", .caption = "Melléklet megnevezése:", .place = {.group = "bevitel", .row = 2}, .column = "Megnevezes", .maxLength = 255},
        {.control = "chkKotelezo", .kind = FieldKind::Check, .caption = "Kötelezően leadandó melléklet", .place = {.group = "bevitel", .row = 3}, .column = "Kotelezo"},
        {.control = "chkMindenMódozat", .kind = FieldKind::Check, .caption = "Minden módozatnál szükséges", .place = {.group = "bevitel", .row = 4}, .column = "MindenModozat"},
        {.control = "Rögzít", .kind = FieldKind::Button, .caption = "&Rögzítés", .place = {.group = "gombok"}},
        {.control = "Mégsem", .kind = FieldKind::Button, .caption = "&Mégsem", .place = {.group = "gombok", .column = 1}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::documents
