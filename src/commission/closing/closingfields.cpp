/*
 * Describes the closing window's controls as data: kind, caption, position and, where needed,
 * picker layout, suffix or length limit. The window's table and the separate list-kind field are
 * each built on first call and then handed out by reference, so they stay valid and unchanged for
 * the rest of the run. The small functions ahead of them supply headings and choices, and the
 * specs hold these as functions, not as finished lists.
 */
#include "commission/closing/closingfields.h"

namespace kelvora::commission::closing {

namespace {
// The grid has two columns, in line with the name and amount of a NamedAmount, and both headings
// are blank.
QStringList awaitingHeadings() {
    return {QString(), QString()};
}
// The position in this list matters, as it stands for the radio button's index: 0 for the first
// kind, 1 for the second. The ampersand marks the access key.
QStringList listKinds() {
    return {QStringLiteral("&Üzletkötői"), QStringLiteral("&Márkakereskedői")};
}
}  // namespace

// Controls that share a tab, group and row sit side by side by column: year, month and supplement
// of the period take columns 0, 1 and 2 of one row. An entry that names no tab or column keeps the
// default of its place. The designated initialisers must follow the order in which FieldSpec
// declares its members, so a new attribute cannot be put just anywhere in an entry.
const FieldTable& closingWindowFields() {
    // The agent pickers show the name and code and are bound to the agent's key; the closing's
    // commands ask for the closing right (closingRight()).
    // clang-format off
    static const FieldTable t = {
        {.control = "cmbZarasIdMKER", .kind = FieldKind::ListCombo, .caption = "Zárás időszak:", .place = {.group = "lista", .row = 0}, .captionName = "Label9"},
        {.control = "ÜK2", .kind = FieldKind::Picker, .caption = "Üzletkötő:", .place = {.group = "lista", .row = 1}, .picker = {4, 0, 2, "150 pt;60 pt;0 pt;0 pt"}, .captionName = "Label10"},
        {.control = "cmdLyoness", .kind = FieldKind::Button, .caption = "Lyoness fájl generálás", .place = {.group = "lyoness"}},
        {.control = "Text1", .caption = "Időszak:", .place = {.group = "nyomtatas", .row = 0}, .captionName = "Label1", .suffix = "-tól", .widthChars = 12},
        {.control = "Text2", .place = {.group = "nyomtatas", .row = 0, .column = 1}, .suffix = "-ig", .widthChars = 12},
        {.control = "Text3", .caption = "Fejléc:", .place = {.group = "nyomtatas", .row = 1, .span = 2}, .captionName = "Label5"},
        {.control = "ÜK1", .kind = FieldKind::Picker, .caption = "Üzletkötő:", .place = {.group = "nyomtatas", .row = 3, .span = 2}, .picker = {4, 0, 2, "150 pt;60 pt;0 pt;0 pt"}, .captionName = "Label4"},
        {.control = "txtIdoszakEv", .caption = "A zárás időszaka:", .place = {.tab = 1, .group = "idoszak", .row = 0}, .captionName = "Label6", .suffix = "év", .widthChars = 6, .maxLength = 4},
        {.control = "txtIdoszakHo", .place = {.tab = 1, .group = "idoszak", .row = 0, .column = 1}, .suffix = "hó", .widthChars = 4, .maxLength = 2},
        {.control = "txtKieg", .place = {.tab = 1, .group = "idoszak", .row = 0, .column = 2}, .suffix = "(egyéb kiegészítés)"},
        {.control = "Text4", .caption = "Az előlegeket eddig számolja el:", .place = {.tab = 1, .group = "eloleg", .row = 0}, .captionName = "Label11", .widthChars = 12},
        {.control = "chkMLMzarasis", .kind = FieldKind::Check, .caption = "Lezárja az MLM rendszer jutalékait is.", .place = {.tab = 1, .group = "zaras", .row = 0}},
        {.control = "cmdJutSzamfejtes", .kind = FieldKind::Button, .caption = "Jutalékszámfejtés", .tag = "[JUTZARAS]", .place = {.tab = 1, .group = "zaras", .row = 1}},
        // The posting of loaded items is offered as what it is, apart from the closing.
        {.control = "Command4", .kind = FieldKind::Button, .caption = "Betöltött jutalékok könyvelése", .tag = "[JUTZARAS]", .place = {.tab = 1, .group = "konyveles"}},
        {.control = "KiosztandóJut", .kind = FieldKind::Grid, .place = {.tab = 2, .group = "kiosztando"}, .items = awaitingHeadings},
        {.control = "cmdKiosztottJutalek", .kind = FieldKind::Button, .caption = "Váltás a kifizetendő jutalékok nézetre", .place = {.tab = 2, .group = "nezet"}},
        {.control = "cmbZarasID", .kind = FieldKind::ListCombo, .caption = "Zárás időszak:", .place = {.tab = 3, .group = "mlm", .row = 0}, .captionName = "Label8"},
        {.control = "MLM_uzkot", .kind = FieldKind::Picker, .caption = "Üzletkötő:", .place = {.tab = 3, .group = "mlm", .row = 1}, .picker = {4, 0, 2, "150 pt;60 pt;0 pt;0 pt"}, .captionName = "Label7"},
    };
    // clang-format on
    return t;
}

// Kept apart from the window's table, so code that walks closingWindowFields does not meet this
// field and has to ask for it here.
const FieldSpec& listKindField() {
    static const FieldSpec f{.control = "JutListaTul", .kind = FieldKind::CodeCombo, .items = listKinds};
    return f;
}

}  // namespace kelvora::commission::closing
