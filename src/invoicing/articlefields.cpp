/*
 * Describes the eight controls of the article editor in one static table. The window makes its
 * widgets from it, and its editor is set up with the same table, so both know the same fields.
 */
#include "invoicing/articlefields.h"

namespace kelvora::invoicing {

// The four text boxes share one control name and are told apart by their index. The number has no
// column because it is not edited. The column names are those the article queries return, and the
// price has a conversion since it is typed as text and stored as a number.
const FieldTable& articleFields() {
    using K = FieldKind;
    // clang-format off
    static const FieldTable t = {
        {.control = "TxtSzöveg", .index = 0, .caption = "Cikkszám", .tag = "<A>", .place = {.group = "cikk", .row = 0}},
        {.control = "TxtSzöveg", .index = 1, .caption = "Megnevezés", .tag = "<1>", .place = {.group = "cikk", .row = 1}, .column = "MEGN"},
        {.control = "TxtSzöveg", .index = 2, .caption = "SZJ/VTSZ", .tag = "<1>", .place = {.group = "cikk", .row = 2}, .column = "SZJ"},
        {.control = "TxtSzöveg", .index = 3, .caption = "Ár", .tag = "<1>", .place = {.group = "cikk", .row = 3}, .column = "AR", .conversion = Conversion::AmountComma},
        {.control = "CmbME", .kind = K::ListCombo, .caption = "Mennyiségi egys.", .tag = "<1>", .place = {.group = "cikk", .row = 4}, .column = "ME"},
        {.control = "CmbÁFA", .kind = K::ListCombo, .caption = "ÁFA kulcs", .tag = "<1>", .place = {.group = "cikk", .row = 5}, .column = "AFA"},
        {.control = "CmbCikkCsoport", .kind = K::ListCombo, .caption = "Cikkcsoport", .tag = "<1>", .place = {.group = "cikk", .row = 6}, .column = "CIKKCSOP"},
        {.control = "CmbTípus", .kind = K::ListCombo, .caption = "Típus", .tag = "<1>", .place = {.group = "cikk", .row = 7}, .column = "TIPUS"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::invoicing
