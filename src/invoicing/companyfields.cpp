/*
 * Describes the company data window as data: each table entry gives a control's key, its caption,
 * its tab and group and, where its value is stored, the database column and length limit. The
 * window builds its controls from this table and finds them again by control name and index, so a
 * name changed here must change there too. The two functions at the end pick out the entries with
 * a column, one tab each, and the window starts its record editors from these lists. Giving an
 * entry a column therefore also makes it a stored field.
 */
#include "invoicing/companyfields.h"

namespace kelvora::invoicing {

namespace {
// Given to the bank grid's entry as its items function; the window calls it through that entry
// when it sets the grid's headings. One string per column, and the window gives the grid one
// column.
QStringList bankHeadings() {
    return {QStringLiteral("Bank")};
}
QStringList accountHeadings() {
    return {QStringLiteral("Bankszámlaszám")};
}
}  // namespace

// Built on the first call and then shared by reference. Controls with the same name, such as CmdB
// 0 to 5, are told apart by index, and that index is the command the window runs. Entries that
// name no tab belong to tab 0, including "OK" and "Mégsem", which the window places below both
// tabs. Group names are looked up as text by the window, for example "ceg" and "szamlagombok", so
// renaming one here alone breaks its layout.
const FieldTable& companyWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "TxtNév", .caption = "Név", .tag = "<1>", .place = {.group = "ceg", .row = 0}, .column = "NEV", .maxLength = 255},
        {.control = "TxtIrsz", .caption = "Irányítószám", .tag = "<1>", .place = {.group = "ceg", .row = 1}, .column = "IRSZ", .maxLength = 10},
        {.control = "TxtVaros", .caption = "Település", .tag = "<1>", .place = {.group = "ceg", .row = 2}, .column = "VAROS", .maxLength = 100},
        {.control = "TxtCim", .caption = "Cím", .tag = "<1>", .place = {.group = "ceg", .row = 3}, .column = "CIM", .maxLength = 255},
        {.control = "TxtAdosz", .caption = "Adószám", .tag = "<1>", .place = {.group = "ceg", .row = 4}, .column = "ADOSZAM", .maxLength = 30},
        {.control = "TxtEUAdosz", .caption = "EU adószám", .tag = "<1>", .place = {.group = "ceg", .row = 5}, .column = "EUADOSZAM", .maxLength = 30},
        {.control = "TxtCegj", .caption = "Cégjegyzék szám", .tag = "<1>", .place = {.group = "ceg", .row = 6}, .column = "CEGJ", .maxLength = 50},
        {.control = "Chck", .index = 0, .kind = FieldKind::Check, .caption = "Leporelló", .tag = "<1>", .place = {.group = "ceg", .row = 7}, .column = "LEPORELLO"},
        {.control = "TxtSzlaPld", .caption = "Számla példány", .tag = "<1>", .place = {.group = "alap", .row = 0}, .column = "SZLPLD", .maxLength = 9},
        {.control = "TxtKSorszám", .caption = "Kezdő sorszám", .tag = "<1>", .place = {.group = "alap", .row = 1}, .column = "KEZDO", .maxLength = 9},
        {.control = "CmbME", .kind = FieldKind::ListCombo, .caption = "Felajánlott M.E.", .tag = "<1>", .place = {.group = "alap", .row = 2}, .column = "FME"},
        {.control = "CmbÁFA", .kind = FieldKind::ListCombo, .caption = "Felajánlott ÁFA kulcs", .tag = "<1>", .place = {.group = "alap", .row = 3}, .column = "FAFA"},
        {.control = "CmbValuta", .kind = FieldKind::ListCombo, .caption = "Cég pénzneme", .tag = "<1>", .place = {.group = "alap", .row = 4}, .column = "VALUTA"},
        {.control = "TxtPénznem", .caption = "Saját pénz megn.", .tag = "<1>", .place = {.group = "alap", .row = 5}, .column = "PNZ", .maxLength = 20},
        {.control = "CmbBankszla", .kind = FieldKind::ListCombo, .caption = "Felajánlott bankszla.", .tag = "<1>", .place = {.group = "alap", .row = 6}, .column = "DEF_BANKSZLA"},
        {.control = "TxtFizhat", .caption = "Alapértelmezett fiz.hat", .tag = "<1>", .place = {.group = "alap", .row = 7}, .column = "DEF_FIZHAT", .maxLength = 9},
        {.control = "CmbNyelv", .kind = FieldKind::ListCombo, .caption = "Alapértelmezett nyelv", .tag = "<1>", .place = {.group = "alap", .row = 8}, .column = "DEF_NYELV"},
        {.control = "txtSzlaMegyj", .kind = FieldKind::MultiLine, .caption = "Alapértelmezett számla megjegyzés", .tag = "<1>", .place = {.group = "megjegyzes", .row = 0}, .column = "SzamlaMegjegyzes"},
        {.control = "chkTovabbertekesit", .kind = FieldKind::Check, .caption = "Továbbértékesítés", .place = {.group = "mondatok", .row = 0}},
        {.control = "chkAFAtovabb", .kind = FieldKind::Check, .caption = "ÁFA áthárítás", .place = {.group = "mondatok", .row = 1}},
        {.control = "chkPenzforg", .kind = FieldKind::Check, .caption = "Pénzforgalmi elszámolás", .place = {.group = "mondatok", .row = 2}},
        {.control = "CmdB", .index = 0, .kind = FieldKind::Button, .caption = "Módosít", .tag = "<0>", .place = {.group = "modosit"}},
        {.control = "FGAdat", .index = 0, .kind = FieldKind::Grid, .tag = "<0>", .place = {.tab = 1, .group = "bankok"}, .items = bankHeadings},
        {.control = "FGAdat", .index = 1, .kind = FieldKind::Grid, .tag = "<0>", .place = {.tab = 1, .group = "szamlak"}, .items = accountHeadings},
        {.control = "TxtBszla", .caption = "Számlaszám", .tag = "<2>", .place = {.tab = 1, .group = "szamla", .row = 0}, .column = "BSZLASZ", .maxLength = 50},
        {.control = "TxtHitel", .caption = "Hitelkeret", .tag = "<2>", .place = {.tab = 1, .group = "szamla", .row = 1}, .column = "HITEL", .conversion = Conversion::AmountComma, .maxLength = 20},
        {.control = "CmdB", .index = 3, .kind = FieldKind::Button, .caption = "Új", .tag = "<0>", .place = {.tab = 1, .group = "szamlagombok", .column = 0}},
        {.control = "CmdB", .index = 4, .kind = FieldKind::Button, .caption = "Módosít", .tag = "<0>", .place = {.tab = 1, .group = "szamlagombok", .column = 1}},
        {.control = "CmdB", .index = 5, .kind = FieldKind::Button, .caption = "Töröl", .tag = "<0>", .place = {.tab = 1, .group = "szamlagombok", .column = 2}},
        {.control = "CmdB", .index = 1, .kind = FieldKind::Button, .caption = "OK", .tag = "(0)", .place = {.group = "gombok", .column = 0}},
        {.control = "CmdB", .index = 2, .kind = FieldKind::Button, .caption = "Mégsem", .tag = "(0)", .place = {.group = "gombok", .column = 1}},
    };
    // clang-format on
    return t;
}

namespace {
// Keeps the table's order and tests the first character of the column name, so the column pointer
// must not be null and an empty name means "not stored". Of the seven entries on tab 1, the two
// grids and three buttons drop out, leaving BSZLASZ and HITEL.
FieldTable storedFieldsOfTab(int tab) {
    FieldTable out;
    for (const FieldSpec& f : companyWindowFields())
        if (f.place.tab == tab && *f.column) out << f;
    return out;
}
}  // namespace

// Gives 18 fields: the eight of group "ceg", the nine of "alap" and the invoice note. The sentence
// boxes and buttons of tab 0 have no column and are left out.
FieldTable companyStoredFields() {
    return storedFieldsOfTab(0);
}

// Rests on both account boxes being placed on tab 1; a stored field moved to another tab would
// leave this list.
FieldTable accountStoredFields() {
    return storedFieldsOfTab(1);
}

}  // namespace kelvora::invoicing
