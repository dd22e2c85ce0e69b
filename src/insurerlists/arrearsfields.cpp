/*
 * Describes the controls of one window as a single constant table and cuts two smaller tables out
 * of it. storedOf() walks the window's table and copies the entries that lie in one group and name
 * a column, so a field is described once and the stored lists follow from it. Each table is a
 * local static: the first call builds it and later calls return a reference to the same object. A
 * stored list may be asked for first, since that call builds the window's table on its way.
 */
#include "insurerlists/arrearsfields.h"

namespace kelvora::insurerlists {

// An entry's order here is also its order in the stored lists. Text1_0 to Text1_9 stand in rows 0
// to 9, Text1_10 to Text1_13 in rows 0 to 3 of column 1, and each captionName carries the number
// of its box. A new profile box needs both a group and a column, or storedOf() passes over it.
const FieldTable& arrearsWindowFields() {
    // The agent pickers show the name only and are bound to the agent's key.
    // clang-format off
    static const FieldTable t = {
        {.control = "FőBizt", .kind = FieldKind::Picker, .caption = "Válassza ki a biztosítót:", .picker = {2, 0, 1, ""}},
        {.control = "LblFRec", .kind = FieldKind::Display},
        {.control = "cmdSzures", .kind = FieldKind::Button, .caption = "Szűrés"},
        {.control = "Kezdete", .caption = "Beszámolási határidő:"},
        {.control = "cmdBetolt", .kind = FieldKind::Button, .caption = "Betöltés"},
        {.control = "CmbSzűrés", .kind = FieldKind::ListCombo, .caption = "Szűrés"},
        {.control = "Chck", .kind = FieldKind::Check, .caption = "Lejártak is"},
        {.control = "Kiválaszt1", .kind = FieldKind::Picker, .caption = "Üzletkötő", .picker = {5, 0, 2, ";0 pt;0 pt;0 pt;0 pt"}},
        {.control = "Text1_0", .caption = "Kötvényszám:", .place = {.group = "parameterek", .row = 0}, .column = "KtvSzam", .captionName = "Label7_0"},
        {.control = "Text1_1", .caption = "Éves díj:", .place = {.group = "parameterek", .row = 1}, .column = "EDij", .captionName = "Label7_1"},
        {.control = "Text1_2", .caption = "Díjrendezettség:", .place = {.group = "parameterek", .row = 2}, .column = "DijFizetveIg", .captionName = "Label7_2"},
        {.control = "Text1_3", .caption = "Nem fizetett napok:", .place = {.group = "parameterek", .row = 3}, .column = "NemFizNapok", .captionName = "Label7_3"},
        {.control = "Text1_4", .caption = "Díjhátralék:", .place = {.group = "parameterek", .row = 4}, .column = "DijHatralek", .captionName = "Label7_4"},
        {.control = "Text1_5", .caption = "Szerződő neve:", .place = {.group = "parameterek", .row = 5}, .column = "SzerzNeve", .captionName = "Label7_5"},
        {.control = "Text1_6", .caption = "Szerződő címe irányítószám:", .place = {.group = "parameterek", .row = 6}, .column = "SzerzIrSzam", .captionName = "Label7_6"},
        {.control = "Text1_7", .caption = "Szerződő címe város:", .place = {.group = "parameterek", .row = 7}, .column = "SzerzVaros", .captionName = "Label7_7"},
        {.control = "Text1_8", .caption = "Szerződő címe utca:", .place = {.group = "parameterek", .row = 8}, .column = "SzerzUtca", .captionName = "Label7_8"},
        {.control = "Text1_9", .caption = "Szerződő telefon:", .place = {.group = "parameterek", .row = 9}, .column = "SzerzTelefon", .captionName = "Label7_9"},
        {.control = "Text1_10", .caption = "Főbiztosító kódja:", .place = {.group = "parameterek", .row = 0, .column = 1}, .column = "FoBiztKod_rsz", .captionName = "Label7_10"},
        {.control = "Text1_11", .caption = "Fájltípus:", .place = {.group = "parameterek", .row = 1, .column = 1}, .column = "FajlTipus_rsz", .captionName = "Label7_11"},
        {.control = "Text1_12", .caption = "Elválasztó:", .place = {.group = "parameterek", .row = 2, .column = 1}, .column = "Elvalaszto_rsz", .captionName = "Label7_12"},
        {.control = "Text1_13", .caption = "Elsősor:", .place = {.group = "parameterek", .row = 3, .column = 1}, .column = "elsosor_rsz", .captionName = "Label7_13"},
        {.control = "Command1", .kind = FieldKind::Button, .caption = "Rögzít", .place = {.group = "parameterek", .row = 5, .column = 1}},
        {.control = "FGData", .kind = FieldKind::Grid},
        {.control = "Label9", .kind = FieldKind::Display},
        {.control = "CmdNyomt", .kind = FieldKind::Button, .caption = "Nyomtatás"},
        {.control = "Kiválasztott", .kind = FieldKind::Picker, .caption = "Elintéző", .place = {.group = "intezes", .row = 0}, .column = "KiIntezte", .picker = {5, 0, 2, ";0 pt;0 pt;0 pt;0 pt"}},
        {.control = "TxtEDátum", .kind = FieldKind::Date, .caption = "Elintézés dátuma", .place = {.group = "intezes", .row = 1}, .column = "ElintezesDatum"},
        {.control = "CmbStatusz", .kind = FieldKind::ListCombo, .caption = "Státusz", .place = {.group = "intezes", .row = 2}, .column = "ElintezesStatusz"},
        {.control = "CmdModosit", .kind = FieldKind::Button, .caption = "Módosít", .place = {.group = "intezes", .row = 4}},
        {.control = "TxtMegj", .caption = "Megjegyzés", .place = {.group = "intezes", .row = 3}},
        {.control = "Label10", .kind = FieldKind::Display},
        {.control = "cmbTorles", .kind = FieldKind::Button, .caption = "Rosszul betöltött lista törlése"},
    };
    // clang-format on
    return t;
}

namespace {
// The fields of a group that have a column.
FieldTable storedOf(const char* group) {
    FieldTable out;
    // Both tests count: Command1 and CmdModosit lie in a group but have no column, so they drop
    // out. The column is read through its pointer, which must therefore point at a text, if only
    // an empty one. The table's group is read as UTF-8 and the argument as Latin-1, so group names
    // have to stay plain ASCII to match.
    for (const FieldSpec& f : arrearsWindowFields())
        if (QString::fromUtf8(f.place.group) == QLatin1String(group) && *f.column) out << f;
    return out;
}
}  // namespace

// Of the five entries in "intezes", CmdModosit and TxtMegj name no column, which leaves KiIntezte,
// ElintezesDatum and ElintezesStatusz, in that order.
const FieldTable& arrearsHandlingFields() {
    static const FieldTable t = storedOf("intezes");
    return t;
}

// The group has fifteen entries; without Command1 fourteen remain, from KtvSzam to elsosor_rsz.
const FieldTable& arrearsProfileFields() {
    static const FieldTable t = storedOf("parameterek");
    return t;
}

}  // namespace kelvora::insurerlists
