/*
 * Holds one constant table that ties each text field of the window to its caption, state tag,
 * group, row and database column, and filters it by group so that the structure and the level can
 * be edited separately.
 */
#include "commission/structures/mlmfields.h"

#include <cstring>

namespace kelvora::commission::structures {

const FieldTable& mlmWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "TxtMLMNév", .caption = "MLM rendszer neve", .tag = "<1>", .place = {.group = "rendszer", .row = 0}, .column = "NEV"},
        {.control = "TxtPont", .caption = "1 pont", .tag = "<1>", .place = {.group = "rendszer", .row = 1}, .column = "PONT"},
        {.control = "TxtSzint", .caption = "Szint", .tag = "<2>", .place = {.group = "szint", .row = 0}, .column = "SZINT"},
        {.control = "TxtSpont", .caption = "Sajátpont", .tag = "<2>", .place = {.group = "szint", .row = 1}, .column = "SAJATPONT"},
        {.control = "TxtTpont", .caption = "Összpontszám", .tag = "<2>", .place = {.group = "szint", .row = 2}, .column = "TOTALPONT"},
        {.control = "TxtEAr", .caption = "Egységár", .tag = "<2>", .place = {.group = "szint", .row = 3}, .column = "EGYSEGAR"},
    };
    // clang-format on
    return t;
}

// Keeps the table's order; an unknown group gives an empty table. The names are compared with
// strcmp, as equal literals need not share one address.
FieldTable mlmGroupFields(const char* group) {
    FieldTable out;
    for (const FieldSpec& f : mlmWindowFields())
        if (std::strcmp(f.place.group, group) == 0) out << f;
    return out;
}

}  // namespace kelvora::commission::structures
