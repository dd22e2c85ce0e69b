/*
 * Builds the constant table that the check window's controls are made from: each row gives a
 * control's name, kind, caption and, where it sits in a grid, its place. The window's constructor
 * hands the table to its FieldForm, fetches the controls by name, and has the groups "szuro" and
 * "dij" laid out from their rows; controls without a place are put into layouts by hand.
 */
#include "commission/checking/anniversaryfields.h"

namespace kelvora::commission::checking {

namespace {

constexpr auto L = FieldKind::ListCombo;
constexpr auto G = FieldKind::Grid;
constexpr auto B = FieldKind::Button;

}  // namespace

// The table is a function-local static: it is built at the first call and the reference stays
// valid afterwards. A control's name is also its lookup key, with the index in brackets where
// there is one, as in "cmbZarasID(1)", so a renamed row needs the same change in the window's
// constructor.
const FieldTable& anniversaryWindowFields() {
    // The two periods share the "Időszak:" row, side by side. The premium's date takes Delete as
    // emptying it.
    // clang-format off
    static const FieldTable t = {
        {.control = "cmbValtas", .kind = B, .caption = "Reklamált jutalékok"},
        {.control = "cmbEvfordulo", .kind = L, .caption = "Évforduló időszaka:", .place = {.group = "szuro", .row = 0}},
        {.control = "cmbBiztosito", .kind = L, .caption = "Biztosító:", .place = {.group = "szuro", .row = 1}},
        {.control = "cmbModozat", .kind = L, .caption = "Módozat:", .place = {.group = "szuro", .row = 2}},
        {.control = "cmbZarasID", .index = 1, .kind = L, .caption = "Időszak:", .place = {.group = "szuro", .row = 3}},
        {.control = "cmbZarasID", .index = 2, .kind = L, .place = {.group = "szuro", .row = 3, .sub = 1}},
        {.control = "cmdSzures", .kind = B, .caption = "Szűrés"},
        {.control = "Text1"},
        {.control = "grdKotesiJutalek", .kind = G},
        {.control = "grdFenntJutalek", .kind = G},
        {.control = "grdTetelesJutalek", .kind = G},
        {.control = "grdEvesDijak", .kind = G},
        {.control = "cmdRosszJut", .kind = B, .caption = "Rossz jutalék jelzése"},
        {.control = "ÉvesDíj", .kind = FieldKind::Amount, .caption = "Éves díja:", .place = {.group = "dij", .row = 0}},
        {.control = "txtEvesDijErv", .kind = FieldKind::Date, .caption = "Érvénybe lépésének dátuma:", .place = {.group = "dij", .row = 1}, .date = {.deleteClears = true}},
        {.control = "cmbEvesDij", .kind = B, .caption = "Éves díj rögzítés", .place = {.group = "dij", .row = 2}},
        {.control = "cmdListaNyomtat", .kind = B, .caption = "Jutalékreklamációs lista nyomtatása"},
        {.control = "grdReklamacio", .kind = G},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::commission::checking
