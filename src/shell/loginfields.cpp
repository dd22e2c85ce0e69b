/*
 * Supplies the login window's fields and buttons as one constant table, in which an entry names
 * its control and sets only what differs from the defaults, such as kind, caption or place.
 */
#include "shell/loginfields.h"

namespace kelvora {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const FieldTable& loginWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "txtUserName", .caption = "Felhasználó:", .place = {.group = "azonositas", .row = 0}},
        {.control = "txtPassword", .caption = "Jelszó:", .place = {.group = "azonositas", .row = 1}},
        {.control = "txtSzerver", .caption = "Szerver:", .place = {.group = "azonositas", .row = 2}},
        {.control = "Szerver", .kind = FieldKind::ListCombo, .place = {.group = "azonositas", .row = 2}},
        {.control = "Text1", .caption = "Adatbázis:", .place = {.group = "azonositas", .row = 3}},
        {.control = "Text2", .caption = "Adatbázis jelszó:", .place = {.group = "azonositas", .row = 4}},
        {.control = "cmdOK", .kind = FieldKind::Button, .caption = "&OK"},
        {.control = "cmdCancel", .kind = FieldKind::Button, .caption = "&Mégsem"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora
