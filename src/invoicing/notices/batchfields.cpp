/*
 * The batch notice window is described here as data: batchWindowFields returns one table whose
 * entries give a control's name, index, kind, caption, tag and place. The criteria and the
 * selection button carry tag <0>, the two lists with their moves, search, deadline and commands
 * <1>, and the row editor <2>. The entries keep no state of the window.
 */
#include "invoicing/notices/batchfields.h"

namespace kelvora::invoicing::notices {

// The table is built at the first call and then shared, so callers hold a reference to one
// constant object that lives until the program ends. The buttons share the name CmdB, so only the
// index tells them apart; the caption can't, as Mégsem stands on both 7 and 10. The index is no
// display order either: in the group mozgat the button with index 2 sits in row 4, below index 6
// in row 3. The initializers must name the members in their declared order, so a new entry has to
// follow the same sequence.
const FieldTable& batchWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "TxtDVizsg", .index = 0, .kind = FieldKind::Date, .caption = "Határnap:", .tag = "<0>", .place = {.group = "feltetelek", .row = 0}},
        {.control = "CmbBiztosító", .kind = FieldKind::ListCombo, .caption = "Biztosító", .tag = "<0>", .place = {.group = "feltetelek", .row = 0, .column = 1}},
        {.control = "CmbMódozat", .kind = FieldKind::ListCombo, .caption = "Módozat", .tag = "<0>", .place = {.group = "feltetelek", .row = 1, .column = 1}},
        {.control = "CmbFizM", .kind = FieldKind::ListCombo, .caption = "Fizetési mód", .tag = "<0>", .place = {.group = "feltetelek", .row = 1}},
        {.control = "CmdB", .index = 0, .kind = FieldKind::Button, .caption = "Leválogatás", .tag = "<0>"},
        {.control = "FGData", .index = 0, .kind = FieldKind::Grid, .tag = "<1>"},
        {.control = "FGData", .index = 1, .kind = FieldKind::Grid, .tag = "<1>"},
        {.control = "CmdB", .index = 3, .kind = FieldKind::Button, .caption = ">", .tag = "<1>", .place = {.group = "mozgat", .row = 0}},
        {.control = "CmdB", .index = 4, .kind = FieldKind::Button, .caption = ">>", .tag = "<1>", .place = {.group = "mozgat", .row = 1}},
        {.control = "CmdB", .index = 5, .kind = FieldKind::Button, .caption = "<<", .tag = "<1>", .place = {.group = "mozgat", .row = 2}},
        {.control = "CmdB", .index = 6, .kind = FieldKind::Button, .caption = "<", .tag = "<1>", .place = {.group = "mozgat", .row = 3}},
        {.control = "CmdB", .index = 2, .kind = FieldKind::Button, .caption = "<>", .tag = "<1>", .place = {.group = "mozgat", .row = 4}},
        {.control = "CmbKeres", .kind = FieldKind::ListCombo, .caption = "Keresés", .tag = "<1>"},
        {.control = "TxtKeres", .tag = "<1>"},
        {.control = "TxtFizhat", .kind = FieldKind::Date, .caption = "Fizetési hat.idő", .tag = "<1>"},
        {.control = "CmdB", .index = 1, .kind = FieldKind::Button, .caption = "Mentés", .tag = "<1>", .place = {.group = "parancsok", .column = 0}},
        {.control = "CmdB", .index = 8, .kind = FieldKind::Button, .caption = "Módosítás", .tag = "<1>", .place = {.group = "parancsok", .column = 1}},
        {.control = "CmdB", .index = 7, .kind = FieldKind::Button, .caption = "Mégsem", .tag = "<1>", .place = {.group = "parancsok", .column = 2}},
        {.control = "TxtIdVég", .caption = "Időszak vége", .tag = "<2>", .place = {.group = "eloiras", .row = 0}},
        {.control = "TxtDíj", .caption = "Díjelőírás", .tag = "<2>", .place = {.group = "eloiras", .row = 1}},
        {.control = "CmdB", .index = 9, .kind = FieldKind::Button, .caption = "OK", .tag = "<2>", .place = {.group = "eloirasgombok", .column = 0}},
        {.control = "CmdB", .index = 10, .kind = FieldKind::Button, .caption = "Mégsem", .tag = "<2>", .place = {.group = "eloirasgombok", .column = 1}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::invoicing::notices
