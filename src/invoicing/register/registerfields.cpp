/*
 * Describes the controls of the register window as data: one table of field specs, and a separate
 * spec for the choice of date kind. Both are function-local statics, built on the first call and
 * handed out by reference, so every caller reads the same objects. An entry is identified by its
 * control name, with an index where the name repeats, and its place gives a group with a row or
 * column.
 */
#include "invoicing/register/registerfields.h"

namespace kelvora::invoicing {

namespace {
// The blank at the end of the first text belongs to the item, so a comparison with it has to keep
// it.
QStringList dateKinds() {
    return {QStringLiteral("Teljesítés "), QStringLiteral("Kiállítás")};
}
}  // namespace

// Designated initializers must follow the member order of FieldSpec, and a member left out takes
// its default, as place does for the grids and the note. The two TxtD pairs share their captions,
// so only index and group tell them apart: 0 and 1 are in "teljesites", 2 and 3 in "kiallitas". A
// button's position comes from its column, not its index: CmdB 14 is in column 4, right after CmdB
// 5 in column 3.
const FieldTable& registerWindowFields() {
    // "Nyomtat" asks for the print right beside the mode.
    // clang-format off
    static const FieldTable t = {
        {.control = "TxtD", .index = 0, .kind = FieldKind::Date, .caption = "Kezd dátum", .place = {.group = "teljesites", .row = 0}},
        {.control = "TxtD", .index = 1, .kind = FieldKind::Date, .caption = "Bef. dátum", .place = {.group = "teljesites", .row = 1}},
        {.control = "TxtD", .index = 2, .kind = FieldKind::Date, .caption = "Kezd dátum", .place = {.group = "kiallitas", .row = 0}},
        {.control = "TxtD", .index = 3, .kind = FieldKind::Date, .caption = "Bef. dátum", .place = {.group = "kiallitas", .row = 1}},
        {.control = "CmbSzlatípus", .kind = FieldKind::ListCombo, .caption = "Számla típus:", .place = {.group = "szurok", .row = 0}},
        {.control = "CmbFmód", .kind = FieldKind::ListCombo, .caption = "Fizetési mód:", .place = {.group = "szurok", .row = 1}},
        {.control = "cmbPartner", .kind = FieldKind::ListCombo, .caption = "Partner:", .place = {.group = "szurok", .row = 2}},
        {.control = "txtPartner", .place = {.group = "szurok", .row = 3}},
        {.control = "MskKeres", .caption = "Keresés", .place = {.group = "szurok", .row = 4}},
        {.control = "FGSped", .index = 0, .kind = FieldKind::Grid},
        {.control = "FGSped", .index = 1, .kind = FieldKind::Grid},
        {.control = "FGSped", .index = 2, .kind = FieldKind::Grid},
        {.control = "TxtMegj", .kind = FieldKind::MultiLine},
        {.control = "TxtSzDb", .caption = "Számla darab", .place = {.group = "osszesites", .row = 0}},
        {.control = "TxtÁFAÉrték", .caption = "Számla ÁFA érték", .place = {.group = "osszesites", .row = 1}},
        {.control = "TxtSZÉrték", .caption = "Számla érték", .place = {.group = "osszesites", .row = 2}},
        {.control = "TxtStDb", .caption = "Stornó számla db.", .place = {.group = "osszesites", .row = 3}},
        {.control = "TxtStÁFA", .caption = "Stornó ÁFA érték", .place = {.group = "osszesites", .row = 4}},
        {.control = "TxtStÉrték", .caption = "Stornó számla érték", .place = {.group = "osszesites", .row = 5}},
        {.control = "CmdB", .index = 0, .kind = FieldKind::Button, .caption = "Új Számla", .tag = "<0>", .place = {.group = "gombok", .column = 0}},
        {.control = "CmdB", .index = 1, .kind = FieldKind::Button, .caption = "Stornó", .tag = "<0>", .place = {.group = "gombok", .column = 1}},
        {.control = "CmdB", .index = 4, .kind = FieldKind::Button, .caption = "Partnerek", .place = {.group = "gombok", .column = 2}},
        {.control = "CmdB", .index = 5, .kind = FieldKind::Button, .caption = "Nyomtat", .tag = "321700<0>", .place = {.group = "gombok", .column = 3}},
        {.control = "CmdB", .index = 14, .kind = FieldKind::Button, .caption = "Szla másolat", .tag = "<0>", .place = {.group = "gombok", .column = 4}},
        {.control = "cmbFokonyvFelad", .kind = FieldKind::Button, .caption = "Főkönyvbe felad", .place = {.group = "gombok", .column = 5}},
        {.control = "cmbFSzlaTetFeldolg", .kind = FieldKind::Button, .caption = "Folyószámla tételek feldolgozása", .place = {.group = "gombok", .column = 6}},
    };
    // clang-format on
    return t;
}

// The items member receives the function itself, not a finished list.
const FieldSpec& registerDateKindField() {
    static const FieldSpec f{.control = "Option1", .kind = FieldKind::CodeCombo, .items = dateKinds};
    return f;
}

}  // namespace kelvora::invoicing
