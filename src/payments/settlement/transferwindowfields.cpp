#include "payments/settlement/transferwindowfields.h"

namespace kelvora::payments {

const FieldTable& transferWindowFields() {
    // The partner list is bound to the partner's key (its third column).
    // clang-format off
    static const FieldTable t = {
        {.control = "txtUtalasDatum", .caption = "Utalás dátuma:"},
        {.control = "cmbPartner", .kind = FieldKind::Picker, .picker = {6, -1, 2, ""}},
        {.control = "Text1", .caption = "Az utalás címzettje:"},
        {.control = "txtOsszeg", .caption = "Elutalt összeg:"},
        {.control = "txtAzon", .caption = "Azonosító (pl. folyószámlaszám/tételszám):"},
        {.control = "grdBefizetesek", .kind = FieldKind::Grid},
        {.control = "cmdRogzit", .kind = FieldKind::Button, .caption = "Rögzítés és listakészítés"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::payments
