/*
 * Holds the one table that describes the controls of the manual premium notice window: their keys,
 * captions, places and the modes in which they are open. The window builds its form and its record
 * editor from it. Only the two dates and the amount name a database column, so the annual premium
 * is displayed but takes no part in a change.
 */
#include "invoicing/notices/noticewindowfields.h"

namespace kelvora::invoicing::notices {

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Control names, indexes and group names must match those the window looks up, and a button
// index must stay below the 8 places of its array. Table order is also the order of the buttons on
// screen.
const FieldTable& noticeWindowFields() {
    // <0>: open while no notice is edited; <1>: while one is; <A>: shown only.
    // clang-format off
    static const FieldTable t = {
        {.control = "FGData", .index = 0, .kind = FieldKind::Grid, .tag = "<0>"},
        {.control = "FGData", .index = 1, .kind = FieldKind::Grid, .tag = "<0>"},
        {.control = "lblUres", .kind = FieldKind::Display},
        {.control = "TxtKeres", .index = 0, .caption = "Kötvényszám", .tag = "<0>", .place = {.group = "kereses", .row = 0}},
        {.control = "TxtKeres", .index = 1, .caption = "Ügyfél", .tag = "<0>", .place = {.group = "kereses", .row = 1}},
        {.control = "TxtDKezd", .caption = "Díjelőírás kezdete", .tag = "<1>", .place = {.group = "dijeloiras", .row = 0}, .column = "DE_KEZD", .conversion = Conversion::Date},
        {.control = "TxtVég", .caption = "Díjelőírás vége", .tag = "<1>", .place = {.group = "dijeloiras", .row = 1}, .column = "DE_VEG", .conversion = Conversion::Date},
        {.control = "TxtÖsszeg", .caption = "Díjrészlet összege", .tag = "<1>", .place = {.group = "dijeloiras", .row = 2}, .column = "DE_OSSZEG", .conversion = Conversion::AmountComma},
        {.control = "TxtÉvesDíj", .caption = "Éves díj", .tag = "<A>", .place = {.group = "dijeloiras", .row = 3}},
        {.control = "CmdB", .index = 0, .kind = FieldKind::Button, .caption = "Aut. Díjelőírás", .tag = "<0>"},
        {.control = "CmdB", .index = 1, .kind = FieldKind::Button, .caption = "Nyomtatás", .tag = "<0>"},
        {.control = "CmdB", .index = 2, .kind = FieldKind::Button, .caption = "Csak Nyomtat", .tag = "<0>"},
        {.control = "CmdB", .index = 5, .kind = FieldKind::Button, .caption = "Módosítás", .tag = "<0>"},
        {.control = "CmdB", .index = 6, .kind = FieldKind::Button, .caption = "Stornó", .tag = "<0>"},
        {.control = "CmdB", .index = 7, .kind = FieldKind::Button, .caption = "Díjelőírás Stornó", .tag = "<0>"},
        {.control = "CmdB", .index = 3, .kind = FieldKind::Button, .caption = "OK", .tag = "<1>"},
        {.control = "CmdB", .index = 4, .kind = FieldKind::Button, .caption = "Mégsem", .tag = "<1>"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::invoicing::notices
