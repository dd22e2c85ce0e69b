/*
 * Describes the controls of one window as data: a table with an entry for each control, and a
 * second list derived from it. The full table is built once and handed out by reference, while the
 * derived list is a fresh copy holding just the entries that name a database column. Giving an
 * entry a column is therefore enough to bring it into the second list.
 */
#include "payments/settlement/refundwindowfields.h"

namespace kelvora::payments {

namespace {

// The table keeps this function itself as the items of CmbPTípus, not its result, so the list is
// built when the function is called.
QStringList payeeKinds() {
    return {QStringLiteral("Ügyfél"), QStringLiteral("Biztosító"), QStringLiteral("Egyéb")};
}

}  // namespace

// The static local is built on the first call and lives until the program ends, so callers may
// keep the reference. The named members in each entry must follow the order in which FieldSpec
// declares them.
const FieldTable& refundWindowFields() {
    // The buttons 15 to 17 show their pictures where the installation has them, else these signs.
    // clang-format off
    static const FieldTable t = {
        {.control = "FGData(0)", .kind = FieldKind::Grid},
        {.control = "FGData(3)", .kind = FieldKind::Grid},
        {.control = "FGData(1)", .kind = FieldKind::Grid},
        {.control = "FGData(4)", .kind = FieldKind::Grid},
        {.control = "LblÖsszeg", .kind = FieldKind::Display},
        {.control = "Lbl(14)", .kind = FieldKind::Display},
        // the item's fields, typed as text, with the columns a change of it stores
        {.control = "txtKivonatszam", .caption = "Tétel száma", .place = {.group = "tetel", .row = 0}, .column = "KivonatSzam"},
        {.control = "txtErteknap", .caption = "Értéknap:", .place = {.group = "tetel", .row = 1}, .column = "Erteknap", .conversion = Conversion::Date},
        {.control = "txtOsszeg(1)", .caption = "Terhelt/jóváírt összeg:", .place = {.group = "tetel", .row = 2}, .column = "Osszeg", .conversion = Conversion::AmountComma},
        {.control = "CmbJogcím", .kind = FieldKind::ListCombo, .caption = "Jogcím", .place = {.group = "tetel", .row = 3}, .column = "Jogcim"},
        {.control = "CmbUgyf", .kind = FieldKind::Picker, .caption = "Ügyfél", .place = {.group = "kedvezmenyezett", .row = 0, .span = 3}, .picker = {1, -1, 0, ""}},
        {.control = "CmbPTípus", .kind = FieldKind::CodeCombo, .caption = "Kedvezményezett", .place = {.group = "kedvezmenyezett", .row = 1, .span = 3}, .items = payeeKinds},
        {.control = "TxtNév", .caption = "Név", .place = {.group = "kedvezmenyezett", .row = 2, .span = 3}},
        {.control = "TxtIrsz", .caption = "Cím", .place = {.group = "kedvezmenyezett", .row = 3}},
        {.control = "TxtVáros", .place = {.group = "kedvezmenyezett", .row = 3, .column = 1}},
        {.control = "TxtUtca", .place = {.group = "kedvezmenyezett", .row = 3, .column = 2}},
        {.control = "TxtKimenő", .caption = "Kimenő összeg", .captionName = "Lbl(15)"},
        {.control = "CmdB(4)", .kind = FieldKind::Button, .caption = "Mégsem"},
        {.control = "CmdB(5)", .kind = FieldKind::Button, .caption = "Új"},
        {.control = "CmdB(6)", .kind = FieldKind::Button, .caption = "Módosít"},
        {.control = "CmdB(7)", .kind = FieldKind::Button, .caption = "Törlés"},
        {.control = "CmdB(8)", .kind = FieldKind::Button, .caption = "Rögzít"},
        {.control = "CmdB(18)", .kind = FieldKind::Button, .caption = "Átír"},
        {.control = "CmdB(15)", .kind = FieldKind::Button, .caption = "✓"},
        {.control = "CmdB(16)", .kind = FieldKind::Button, .caption = "✗"},
        {.control = "CmdB(17)", .kind = FieldKind::Button, .caption = "Σ"},
    };
    // clang-format on
    return t;
}

FieldTable refundItemFields() {
    FieldTable out;
    // The first character of the column text decides, so an empty text leaves the entry out. Four
    // entries name a column: KivonatSzam, Erteknap, Osszeg and Jogcim. The column inside place is
    // a layout position and plays no part here.
    for (const FieldSpec& f : refundWindowFields())
        if (*f.column) out << f;
    return out;
}

}  // namespace kelvora::payments
