/*
 * Supplies the fixed tables from which the scanning windows build their captioned controls. Each
 * is built at the first call and returned by reference, so it lasts as long as the program.
 * frmScan finds its controls by the names written here, so a name has to change in both places.
 */
#include "documents/scanning/scanfields.h"

#include "common/widgets/pickers.h"

namespace kelvora::documents {

namespace {

// The order counts: frmScan takes the first button as the client's option and the second as the
// contract's.
QStringList documentSources() {
    return {QStringLiteral("Ügyfélhez tartozó dokumentum"),
            QStringLiteral("Szerződéshez tartozó dokumentum")};
}

constexpr auto B = FieldKind::Button;

}  // namespace

// frmScan lays out the group "cel" in its grid, row by row. The two buttons have no place in it,
// because the window puts them into a layout of their own.
const FieldTable& scanWindowFields() {
    // The contract picker is bound to the contract's key, the client picker to the client's.
    // clang-format off
    static const FieldTable t = {
        {.control = "cmbKtvSzam", .kind = FieldKind::Picker, .caption = "Kötvényszám:", .place = {.group = "cel", .row = 0}, .picker = {5, 0, 1, kKotvenyOszlopSzelessegek}, .captionName = "lblKtvSzam"},
        {.control = "cmbSzerzodo", .kind = FieldKind::Picker, .caption = "Ügyfél neve:", .place = {.group = "cel", .row = 1}, .picker = {7, 0, 3, kUgyfelOszlopSzelessegek}, .captionName = "lblUgyfel"},
        {.control = "cmbDokumentumTipus", .kind = FieldKind::ListCombo, .caption = "A dokumentum típusa:", .place = {.group = "cel", .row = 2}, .captionName = "lblDokumentimTipus"},
        {.control = "Text1", .caption = "Kép mentése:", .place = {.group = "cel", .row = 3}, .captionName = "Label1"},
        {.control = "Command1", .kind = B, .caption = "Scan - Start"},
        {.control = "Command2", .kind = B, .caption = "Stop - Scan"},
    };
    // clang-format on
    return t;
}

const FieldTable& multiPageWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Text1", .caption = "Kép mentése:"},
        {.control = "Command1", .kind = B, .caption = "Szkennelés indítása"},
        {.control = "Command2", .kind = B, .caption = "Stop - Scan"},
        {.control = "Command3", .kind = B, .caption = "Kép "},
        {.control = "Command4", .kind = B, .caption = "Kilépés"},
    };
    // clang-format on
    return t;
}

// items is given the function itself, not a finished list.
const FieldSpec& documentSourceField() {
    static const FieldSpec f{.control = "optDokumentumFoTipus",
                             .kind = FieldKind::CodeCombo,
                             .caption = "A dokumentum forrása",
                             .items = documentSources};
    return f;
}

}  // namespace kelvora::documents
