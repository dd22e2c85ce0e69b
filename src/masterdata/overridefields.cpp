/*
 * Supplies the one shared description of the four input rows, from which FrmFeluljutalek builds
 * its form.
 */
#include "masterdata/overridefields.h"

namespace kelvora::masterdata {

// The static table is built on the first call and later calls return the same object. The
// FrmFeluljutalek constructor looks fields up by these control strings, so rename them in both
// places.
const FieldTable& feluljutalekMezok() {
    // clang-format off
    static const FieldTable t = {
        // the agent search box (ukKeresoDobozBeallit)
        {.control = "Kiválasztott", .kind = FieldKind::Picker, .caption = "A felüljutalékra jogosult:", .place = {.row = 0}, .picker = {5, 0, 2, "0 pt;0 pt;0 pt;70 pt;100 pt"}},
        {.control = "cmbMarkakereskedes", .kind = FieldKind::Picker, .caption = "Alkusz/márkakereskedés:", .place = {.row = 1}, .picker = {4, 0, 2, "150 pt;60 pt;0 pt;0 pt"}},
        {.control = "txtJutSzazalek", .kind = FieldKind::Amount, .caption = "Jutalék mértéke:", .place = {.row = 2}},
        {.control = "txtErvTol", .kind = FieldKind::Date, .caption = "érvényessége:", .place = {.row = 3}, .suffix = "-tól"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::masterdata
