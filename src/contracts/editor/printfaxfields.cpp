/*
 * Supplies the field table PrintFax builds its FieldForm from. The table is a function-local
 * static, built on the first call and then shared by reference. Its control names must match those
 * PrintFax looks up.
 */
#include "contracts/editor/printfaxfields.h"

namespace kelvora::contracts {

const FieldTable& printFaxFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "coPrinter", .kind = FieldKind::ListCombo, .caption = "Printer", .place = {.group = "nyomtato", .row = 0}, .captionName = "Label1"},
        {.control = "txtCopies", .caption = "Copies", .place = {.group = "nyomtato", .row = 1}, .captionName = "Label3"},
        {.control = "txtPage"},
        {.control = "lblStatus", .kind = FieldKind::Display},
        {.control = "cmdPrint", .kind = FieldKind::Button, .caption = "Print"},
        {.control = "cmdExit", .kind = FieldKind::Button, .caption = "Exit"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::contracts
