/*
 * Describes the controls of the current account window as data, from which the window's FieldForm
 * builds them. The window then fetches each control by the name given here and lays out the groups
 * "fejlec" and "konyveles" by their names, so a name changed here must be changed there too.
 */
#include "commission/entry/currentaccountfields.h"

namespace kelvora::commission {

// The table is built on the first call and lives until the program ends, so the reference stays
// valid for any form that keeps it. The controls of "osszeg" are put in a row by the window
// itself, and the caption of Label1 is replaced once an account is read.
const FieldTable& currentAccountWindowFields() {
    // The owner picker shows the agent's name and code and is bound to the agent's key.
    // clang-format off
    static const FieldTable t = {
        {.control = "ÜkVálaszt", .kind = FieldKind::Picker, .caption = "A folyószámla tulajdonosa:", .place = {.group = "fejlec", .row = 0}, .picker = {4, 0, 2, "150 pt;60 pt;0 pt;0 pt"}},
        {.control = "cmdSzamlaTipus", .kind = FieldKind::ListCombo, .caption = "A számla típusa:", .place = {.group = "fejlec", .row = 1}},
        {.control = "FSzlaLista", .kind = FieldKind::Grid},
        {.control = "Label1", .kind = FieldKind::Display, .caption = "A táblázatban szereplő jutalékok összege:", .place = {.group = "osszeg"}},
        {.control = "Össz", .kind = FieldKind::Display, .place = {.group = "osszeg", .column = 1}},
        {.control = "Jogcím", .kind = FieldKind::Check, .caption = "Jutalékkifizetés", .place = {.group = "konyveles", .row = 0}},
        {.control = "Összeg", .caption = "Összeg:", .place = {.group = "konyveles", .row = 1}},
        {.control = "Megj", .caption = "Megjegyzés:", .place = {.group = "konyveles", .row = 2}},
        {.control = "KönyvelésSzlara", .kind = FieldKind::Button, .place = {.group = "konyveles", .row = 3}},
        {.control = "cmbFolyoszlaegyenlegek", .kind = FieldKind::Button, .caption = "Folyószámlaegyenlegek exportálása"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::commission
