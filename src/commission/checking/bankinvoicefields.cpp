/*
 * Describes the search box, the two date boxes and the export button as one table, built on the
 * first call and handed out by reference. The window's constructor fetches the widgets by these
 * control names, so both must change together.
 */
#include "commission/checking/bankinvoicefields.h"

namespace kelvora::commission::checking {

const FieldTable& bankInvoiceFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "txtUgyfel", .kind = FieldKind::Text, .caption = "Ügyfél keresése:", .place = {.group = "kereses"}, .widthChars = 30},
        {.control = "Kezdete", .kind = FieldKind::Date, .caption = "Értéknap:", .place = {.group = "export"}, .suffix = "-tól", .widthChars = 11},
        {.control = "Vege", .kind = FieldKind::Date, .place = {.group = "export", .column = 1}, .suffix = "-ig", .widthChars = 11},
        {.control = "cmdExcelLista", .kind = FieldKind::Button, .caption = "Bankkivonat tételek excelbe", .place = {.group = "export", .row = 1, .span = 2}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::commission::checking
