/*
 * Describes the entry fields of a new rate row as a table that is built on the first call and
 * shared afterwards; the window makes its widgets from it and fetches them by these control names,
 * so a name changed here must change there too.
 */
#include "masterdata/agentratesfields.h"

namespace kelvora::masterdata {

namespace {

// The order is part of the meaning: the window passes on the index of the chosen item, 0 for the
// received commission and 1 for the premium paid, so a new base belongs at the end.
QStringList jutalapTetelek() {
    return {QStringLiteral("a befolyt jutalék összege"), QStringLiteral("a befizetett biztosítási díj")};
}

constexpr auto T = FieldKind::Text;

}  // namespace

const FieldTable& biztJutMezok() {
    // clang-format off
    static const FieldTable t = {
        {.control = "cmbFoBiztositok", .kind = FieldKind::Picker, .caption = "Biztosító:", .place = {.row = 0, .span = 2}, .picker = {3, 0, 2, "150 pt;0 pt;0 pt"}},
        // row 1: the headings of the two columns
        {.control = "txtCascoJut", .kind = T, .caption = "CASCO", .place = {.row = 2}},
        {.control = "txtCascFennt", .kind = T, .place = {.row = 2, .column = 1}},
        {.control = "txtGFBjut", .kind = T, .caption = "KGFB", .place = {.row = 3}},
        {.control = "txtGFBfennt", .kind = T, .place = {.row = 3, .column = 1}},
        {.control = "txtLAKjut", .kind = T, .caption = "LAKÁS", .place = {.row = 4}},
        {.control = "txtLAKfennt", .kind = T, .place = {.row = 4, .column = 1}},
        {.control = "txtEGYEBjut", .kind = T, .caption = "EGYÉB", .place = {.row = 5}},
        {.control = "txtEGYEBfennt", .kind = T, .place = {.row = 5, .column = 1}},
        {.control = "chkBefolyt", .kind = FieldKind::Check, .caption = "Befolyt jutalékos rendszer", .place = {.row = 6, .span = 2}},
        {.control = "cmbJutalap", .kind = FieldKind::CodeCombo, .caption = "A jutalékszámítás alapja:", .place = {.row = 7, .span = 2}, .items = jutalapTetelek},
        {.control = "txtErvTol", .kind = FieldKind::Date, .caption = "érvényes:", .place = {.row = 8}, .suffix = "-tól"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::masterdata
