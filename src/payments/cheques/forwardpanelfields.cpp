/*
 * Describes the panel's controls as data, which ForwardPanel turns into widgets and looks up by
 * control name.
 */
#include "payments/cheques/forwardpanelfields.h"

namespace kelvora::payments {

// The three buttons named cmbFeldolgozasExcelbe differ by index alone, and ForwardPanel's click
// handler picks the list by that index, so renumbering them changes what a button does. The table
// is built on the first call and shared afterwards.
const FieldTable& forwardPanelFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "grdUtalando", .kind = FieldKind::Grid, .caption = "Biztosítóba utalandó tételek:"},
        {.control = "grdJutalek", .kind = FieldKind::Grid, .caption = "Jutaléktételek:"},
        {.control = "cmbFeldolgozasExcelbe", .index = 0, .kind = FieldKind::Button, .caption = "Rögzít"},
        {.control = "cmbFeldolgozasExcelbe", .index = 1, .kind = FieldKind::Button, .caption = "Rögzít"},
        {.control = "cmbFeldolgozasExcelbe", .index = 2, .kind = FieldKind::Button, .caption = "Ajánlatszám nélküliek excelbe"},
        {.control = "txtDatum", .caption = "Feladás száma:"},
        {.control = "Command1", .kind = FieldKind::Button, .caption = "Listák lekérdezése"},
        {.control = "cmbFeldolgoz", .kind = FieldKind::Button, .caption = "Listák feldolgozása"},
        {.control = "cmdBeNemFizetettek", .kind = FieldKind::Button, .caption = "Szerződés nélküli befizetések"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::payments
