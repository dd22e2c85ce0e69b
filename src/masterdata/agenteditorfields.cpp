/*
 * Holds the one table that describes the agent's data fields: what each control is, where it
 * stands in the grid and which Uzkot column a change stores it in. The editor's RecordEditor is
 * constructed from the same table, so the rows that place a field also tell where its changed
 * value goes. Values do not pass through the table itself: the window's mezok() and mezokBeallit()
 * name the controls one by one, so a new row here needs handling there as well.
 */
#include "masterdata/agenteditorfields.h"

namespace kelvora::masterdata {

namespace {
// Short name for the kind most rows share, so that a row stays on one line; the unnamed namespace
// keeps so short a name from clashing elsewhere.
constexpr auto T = FieldKind::Text;
}  // namespace

// The table is built on the first call and then shared, so callers may keep the reference. List
// order is Tab order, while place gives the position: ÜkTitulus comes last yet stands in row 0,
// column 1. Where a row has a mirror, its number repeats the one in the tag ($29@ with .mirror =
// 29), and the two must change together. The window addresses labels 15 and 32 by number, and its
// loop that shows and hides labels ends at 34. Kilépés is Text, not Date like Belépés;
// Kilepes_LostFocus checks what was typed there.
const FieldTable& uzletkotoAdatMezok() {
    // clang-format off
    static const FieldTable t = {
        // in the order Tab goes through them: down the first column, each address and the fax and exit
        // date right after what they continue, then the title beside the name
        {.control = "ÜkNév", .kind = T, .caption = "Üzletkötő neve:", .tag = "!<1>$0@", .mirror = 0, .place = {.row = 0}, .column = "UKNEV"},
        {.control = "ÜkKód", .kind = T, .caption = "Üzletkötőkód", .tag = "!<1>$1@", .mirror = 1, .place = {.row = 1}, .column = "ÜkKódRégi"},
        {.control = "txtRegSzam", .kind = T, .caption = "Regisztrációs szám", .tag = "!<1>$2@", .mirror = 2, .place = {.row = 2}, .column = "RegiszterKod"},
        {.control = "IrSzám", .kind = T, .caption = "Címe (irsz., település, utca):", .tag = "!<1>$29@", .mirror = 29, .place = {.row = 3}, .column = "UKISZAM"},
        {.control = "Város", .kind = T, .tag = "!<1>$4@", .mirror = 4, .place = {.row = 3, .column = 1}, .column = "UKVAROS"},
        {.control = "Utca", .kind = T, .tag = "!<1>$5@", .mirror = 5, .place = {.row = 3, .column = 2}, .column = "UKUTCA"},
        {.control = "Telefon", .kind = T, .caption = "Telefonszám, fax:", .tag = "!<1>$6@", .mirror = 6, .place = {.row = 4}, .column = "UKTELSZAM"},
        {.control = "txtFax", .kind = T, .tag = "!<1>$26@", .mirror = 26, .place = {.row = 4, .column = 1}, .column = "UkFax"},
        {.control = "Rádiótelefon", .kind = T, .caption = "Rádiótelefon:", .tag = "!<1>$7@", .mirror = 7, .place = {.row = 5}, .column = "UKRTEL"},
        {.control = "txtEmail", .kind = T, .caption = "E-mail címe:", .tag = "!<1>$25@", .mirror = 25, .place = {.row = 6}, .column = "UkEmail"},
        {.control = "Belépés", .kind = FieldKind::Date, .caption = "Belépés, kilépés dátuma:", .tag = "!<1>$8@", .mirror = 8, .place = {.row = 7}, .column = "UKBELEP"},
        {.control = "Kilépés", .kind = T, .tag = "!<1>$9@", .mirror = 9, .place = {.row = 7, .column = 1}, .column = "UKKILEP"},
        {.control = "txtCegnev", .kind = T, .caption = "Cégnév:", .tag = "!<1>$31@", .mirror = 31, .place = {.row = 8}, .column = "UkCegnev"},
        {.control = "txtLevcIrsz", .kind = T, .caption = "Levelezési címe:", .tag = "!<1>$30@", .mirror = 30, .place = {.row = 9}, .column = "UkLevcIrSzam"},
        {.control = "txtLevcVaros", .kind = T, .tag = "!<1>$27@", .mirror = 27, .place = {.row = 9, .column = 1}, .column = "UkLevcVaros"},
        {.control = "txtLevcUtca", .kind = T, .tag = "!<1>$28@", .mirror = 28, .place = {.row = 9, .column = 2}, .column = "UkLevcUtca"},
        {.control = "txtThelyIrsz", .kind = T, .caption = "Telephely címe:", .tag = "!<1>$12@", .mirror = 12, .place = {.row = 10}, .column = "UkThelyIrsz"},
        {.control = "txtThelyVaros", .kind = T, .tag = "!<1>$34@", .mirror = 34, .place = {.row = 10, .column = 1}, .column = "UkThelyVaros"},
        {.control = "txtThelyUtca", .kind = T, .tag = "!<1>$33@", .mirror = 33, .place = {.row = 10, .column = 2}, .column = "UkThelyUtca"},
        {.control = "txtAdoszam", .kind = T, .caption = "Adószám:", .tag = "!<1>$10@", .mirror = 10, .place = {.row = 11}, .column = "UkAdoszam"},
        {.control = "txtCegjegyzekszam", .kind = T, .caption = "Cégjegyzékszám:", .tag = "!<1>$24@", .mirror = 24, .place = {.row = 12}, .column = "UkCegjegyzekszam"},
        {.control = "txtBankszamlaszam", .kind = T, .caption = "Bankszámlaszám:", .tag = "!<1>$11@", .mirror = 11, .place = {.row = 13}, .column = "UkBankszamlaszam"},
        {.control = "chkAfa", .kind = FieldKind::Check, .caption = "ÁFA tartalmú számlát ad", .tag = "<1>", .place = {.row = 14, .span = 2}, .column = "afaszoveg"},
        {.control = "cmbBesorol", .kind = FieldKind::CodeCombo, .caption = "Besorolás:", .tag = "!<1>$32@", .mirror = 32, .place = {.row = 15}, .column = "ukhiercim"},
        {.control = "cmbBroventaFelh", .kind = FieldKind::Picker, .caption = "Statisztika csoport:", .tag = "!<1>$15@", .mirror = 15, .place = {.row = 16}, .column = "UkWEBazonosito", .picker = {2, 0, 1, "150 pt;40 pt"}},
        {.control = "txtSztornotartalekSzaz", .kind = T, .caption = "Sztornótartalék mértéke:", .tag = "!<1>$13@", .mirror = 13, .place = {.row = 17}, .column = "SztornotartSzaz", .suffix = "%, de maximum"},
        {.control = "txtSztornotartalekMax", .kind = T, .tag = "!<1>$14@", .mirror = 14, .place = {.row = 17, .column = 1}, .column = "SztornotartMax", .suffix = "Ft."},
        {.control = "chkJutListaSzoveg", .kind = FieldKind::Check, .caption = "Bérletes jutaléklista", .place = {.row = 18, .span = 2}, .column = "UkUserID"},
        {.control = "ÜkTitulus", .kind = T, .caption = "Titulus:", .tag = "!<1>$21@", .mirror = 21, .place = {.row = 0, .column = 1}, .column = "UKTITULUS"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::masterdata
