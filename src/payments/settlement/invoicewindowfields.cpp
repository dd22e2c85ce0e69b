/*
 * Supplies the list of controls from which the settlement window builds itself, made on the first
 * call and shared by later ones.
 */
#include "payments/settlement/invoicewindowfields.h"

namespace kelvora::payments {

// SettlementWindow looks its controls up by these control strings and lays out the befizetes group
// by name, so a rename has to be made in both places. The row numbers put date, document and
// amount below one another.
const FieldTable& settlementWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "lblGrid", .kind = FieldKind::Display, .caption = "A számlán szereplő tételek:"},
        {.control = "grdEloirtDijak", .kind = FieldKind::Grid},
        {.control = "Label34(4)", .kind = FieldKind::Display},
        {.control = "Label34(6)", .kind = FieldKind::Button, .caption = "Másold be az összeget!"},
        {.control = "cmdKiegyenlitMind(0)", .kind = FieldKind::Button, .caption = "Mind kiegyenlít"},
        {.control = "cmdKiegyenlitMind(1)", .kind = FieldKind::Button, .caption = "Összeg rákönyvelése a kijelölt szerződésre"},
        {.control = "txtBefizDatum", .caption = "Befizetés dátuma:", .place = {.group = "befizetes", .row = 0}},
        {.control = "txtBizonylatszam", .caption = "Befizetési bizonylat száma:", .place = {.group = "befizetes", .row = 1}},
        {.control = "txtBefizOsszeg", .caption = "Befizetett összeg:", .place = {.group = "befizetes", .row = 2}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::payments
