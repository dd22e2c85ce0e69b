/*
 * Builds the field table from which a window makes its code, name, value, detailing and ledger
 * account boxes.
 */
#include "invoicing/codetablefields.h"

namespace kelvora::invoicing {

// The table is made on the first call and lives until the program ends, so callers may keep the
// reference. TxtÉrték and CmbTípus share row 2 in different columns, because the kind decides
// which of them is shown.
const FieldTable& codeTableFields() {
    using K = FieldKind;
    // clang-format off
    static const FieldTable t = {
        {.control = "TxtKód", .caption = "Kód:", .tag = "<1><2>", .place = {.group = "szotar", .row = 0}, .maxLength = 50},
        {.control = "TxtNév", .caption = "Megnevezés:", .tag = "<1><2>", .place = {.group = "szotar", .row = 1}, .maxLength = 255},
        {.control = "TxtÉrték", .caption = "Érték:", .tag = "<1><2>", .place = {.group = "szotar", .row = 2}, .captionName = "LblÉrték"},
        {.control = "CmbTípus", .kind = K::ListCombo, .caption = "Részletezés:", .tag = "<2>", .place = {.group = "szotar", .row = 2, .column = 1}},
        {.control = "txtTartozik", .caption = "Tartozik számla:", .tag = "<2>", .place = {.group = "szotar", .row = 3}, .captionName = "LblTartozik", .maxLength = 50},
        {.control = "txtKovetel", .caption = "Követel számla:", .tag = "<2>", .place = {.group = "szotar", .row = 4}, .captionName = "LblKovetel", .maxLength = 50},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::invoicing
