#include "payments/cheques/chequewindowfields.h"

namespace kelvora::payments {

const FieldTable& chequeIssueFields() {
    // The agent picker shows the name (its fourth column) and is bound to the agent's key.
    // clang-format off
    static const FieldTable t = {
        {.control = "cmbBiztosito", .kind = FieldKind::ListCombo, .caption = "Biztosító:", .place = {.row = 0}},
        {.control = "Módozat", .kind = FieldKind::ListCombo, .caption = "Főmódozat:", .place = {.row = 1}},
        {.control = "Kiválasztott", .kind = FieldKind::Picker, .caption = "Az üzletkötő neve:", .place = {.row = 2}, .picker = {4, 3, 2, "0 pt;0 pt;0 pt;200 pt"}},
        {.control = "txtDarab", .caption = "Darabszám:", .place = {.row = 3}},
        {.control = "cmbNyomtat", .kind = FieldKind::Button, .caption = "Nyomtatás", .place = {.group = "parancs"}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::payments
