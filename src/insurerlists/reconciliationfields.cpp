/*
 * Supplies the static table from which the reconciliation window makes its insurer list and its
 * eight command buttons. The window fetches each widget by the control name given here, so a name
 * changed in the table has to change in the window's constructor too.
 */
#include "insurerlists/reconciliationfields.h"

namespace kelvora::insurerlists {

namespace {

constexpr auto B = FieldKind::Button;

}  // namespace

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid while the window lives.
const FieldTable& reconciliationWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "BiztositoCB", .kind = FieldKind::ListCombo, .caption = "Válassz biztosítót", .captionName = "Label8"},
        {.control = "CommandButton4", .kind = B, .caption = "Kelvoraból hiányzó szerződések"},
        {.control = "CommandButton5", .kind = B, .caption = "Lista excelbe"},
        {.control = "CommandButton6", .kind = B, .caption = "Betöltött állományból hiányzó szerződések"},
        {.control = "CommandButton7", .kind = B, .caption = "kötvényszámok elejéről a 0 levétele"},
        {.control = "CommandButton1", .kind = B, .caption = "Mindent kijelöl"},
        {.control = "CommandButton2", .kind = B, .caption = "Minden kijelölést töröl"},
        {.control = "cmdReszletesAdatok", .kind = B, .caption = "Mutasd a részletes adatokat!"},
        {.control = "CommandButton3", .kind = B, .caption = "Feldolgozás indítása"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::insurerlists
