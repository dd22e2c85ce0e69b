/*
 * Describes the fields of the mode window as one constant table and cuts from it the part that a
 * record's store writes. An entry ties a control's name, and its index where the control is an
 * array, to a kind, a caption, a tag, a place in the layout and a database column.
 * modozatAblakMezok builds the table on its first call and hands out that same object afterwards.
 * modozatAblakCsoport walks it through that function and copies the matching entries, so an edit
 * of the table reaches both. Apart from this table there is no shared state, and the two can be
 * called in any order.
 */
#include "masterdata/modewindowfields.h"

namespace kelvora::masterdata {

// The table is a function-local static, so it is built once and the returned reference stays good
// until the program ends. The index is that of the control array and not a place on the screen:
// the first-year rates stand from left to right as Text1 0, 5 and 2, the maintenance rates as 1, 4
// and 3. ModozatBetoltes and modozatMezok use the same indexes, so renumbering an entry here would
// tie a box to another rate's column. An entry without a caption continues the row begun by its
// neighbour. The designated initializers have to keep the order in which the structs declare their
// members.
const FieldTable& modozatAblakMezok() {
    using K = FieldKind;
    // clang-format off
    static const FieldTable t = {
        // the mode's own fields
        {.control = "Megnevezés", .kind = K::Text, .caption = "Megnevezése:", .tag = "<1>", .place = {.group = "Módozat", .row = 0, .span = 3}, .column = "MODNEVE"},
        {.control = "CmbTípus", .kind = K::ListCombo, .caption = "Típusa:", .tag = "<1>", .place = {.group = "Módozat", .row = 1, .span = 3}, .column = "MODTIP"},
        {.control = "RövidNév", .kind = K::Text, .caption = "Rövid név:", .tag = "<1>", .place = {.group = "Módozat", .row = 2}, .column = "MODROVNEV", .maxLength = 6},
        {.control = "TxtMLM", .kind = K::Text, .caption = "MLM", .tag = "<1>", .place = {.group = "Módozat", .row = 2, .column = 1, .span = 2}, .column = "MLMOssz"},
        {.control = "CmbÉvford", .kind = K::ListCombo, .caption = "Évforduló:", .tag = "<1>", .place = {.group = "Módozat", .row = 3}, .column = "EVFORD", .captionName = "LblÉvford"},
        {.control = "txtSztornotartalek", .kind = K::Text, .caption = "Sztornót.", .tag = "<1>", .place = {.group = "Módozat", .row = 3, .column = 1, .span = 2}, .column = "Sztornotartalek"},
        {.control = "chkMegjelenit", .kind = K::Check, .caption = "Szerződésrögzítéskor használható", .tag = "<1>", .place = {.group = "Módozat", .row = 4, .span = 3}, .column = "MODJKP2"},
        {.control = "Évfüggő", .kind = K::Check, .caption = "Évfüggő jutalékkulcs", .tag = "<1>", .place = {.group = "Módozat", .row = 5, .span = 3}, .column = "MODEVF"},
        {.control = "lblPolicyNumberRule", .kind = K::Display, .caption = "Kötvényszámképzés az ajánlatszámból", .place = {.group = "Módozat", .row = 6, .span = 3}},
        {.control = "Text1", .index = 6, .kind = K::Text, .caption = "Az ajánlatszám elé kerül:", .tag = "<1>", .place = {.group = "Módozat", .row = 7, .span = 3}, .column = "MODktvszelotag"},
        {.control = "Text1", .index = 7, .kind = K::Text, .caption = "Az ajánlatszám mögé kerül:", .tag = "<1>", .place = {.group = "Módozat", .row = 8, .span = 3}, .column = "MODktvszutotag"},
        {.control = "chkLUHNkell", .kind = K::Check, .caption = "LUHN kód", .tag = "<1>", .place = {.group = "Módozat", .row = 9, .span = 3}, .column = "LUHNkell"},
        // the commission rates: expected, public and per mode, for the first year and maintenance
        {.control = "lblExpectedRates", .kind = K::Display, .caption = "Várt", .place = {.group = "Módozat", .row = 10}},
        {.control = "LblPublikus", .kind = K::Display, .caption = "Publikus", .place = {.group = "Módozat", .row = 10, .column = 1}},
        {.control = "LblModozatonkenti", .kind = K::Display, .caption = "Módozatonkénti 1", .place = {.group = "Módozat", .row = 10, .column = 2}},
        {.control = "Text1", .index = 0, .kind = K::Text, .caption = "Kötési:", .tag = "<1>", .place = {.group = "Módozat", .row = 11}, .column = "MODJUTKPRI"},
        {.control = "Text1", .index = 5, .kind = K::Text, .tag = "<1>", .place = {.group = "Módozat", .row = 11, .column = 1}, .column = "ModJutkK1"},
        {.control = "Text1", .index = 2, .kind = K::Text, .tag = "<1>", .place = {.group = "Módozat", .row = 11, .column = 2}, .column = "KMODJUTKPRI"},
        {.control = "Text1", .index = 1, .kind = K::Text, .caption = "Fenntartási:", .tag = "<1>", .place = {.group = "Módozat", .row = 12}, .column = "MODFENPRI"},
        {.control = "Text1", .index = 4, .kind = K::Text, .tag = "<1>", .place = {.group = "Módozat", .row = 12, .column = 1}, .column = "ModFenk1"},
        {.control = "Text1", .index = 3, .kind = K::Text, .tag = "<1>", .place = {.group = "Módozat", .row = 12, .column = 2}, .column = "KMODFENPRI"},
        {.control = "cmbKotUtem", .kind = K::ListCombo, .caption = "Kötési jutalék rendszeressége:", .tag = "<1>", .place = {.group = "Módozat", .row = 13, .span = 3}, .column = "ModKotUt"},
        {.control = "cmbFentUtem", .kind = K::ListCombo, .caption = "Fenntartási jutalék rendszeressége:", .tag = "<1>", .place = {.group = "Módozat", .row = 14, .span = 3}, .column = "ModFentUt"},
        {.control = "cmbJutalekAlap", .kind = K::ListCombo, .caption = "A jutalék alapja:", .tag = "<1>", .place = {.group = "Módozat", .row = 15, .span = 3}, .column = "MODJALPRI"},
        {.control = "txtAllListKodok", .kind = K::Text, .caption = "Állománylista kódok:", .tag = "<1>", .place = {.group = "Módozat", .row = 16, .span = 2}, .column = "BiztositoKod"},
        {.control = "CommandButton1", .kind = K::Button, .caption = "...", .place = {.group = "Módozat", .row = 16, .column = 2}},
        // the year row
        {.control = "TxtÉv", .kind = K::Text, .caption = "Tartam:", .tag = "<2>", .place = {.group = "Év", .row = 0}, .column = "EV"},
        {.control = "lblReceivedRates", .kind = K::Display, .caption = "Kapott jut.%", .place = {.group = "Év", .row = 1}},
        {.control = "LblKifizetett", .kind = K::Display, .caption = "Kifizetett jut. %", .place = {.group = "Év", .row = 1, .column = 1}},
        {.control = "TxtKjut", .kind = K::Text, .caption = "Kötési jutalék", .tag = "<2>", .place = {.group = "Év", .row = 2}, .column = "KOTES"},
        {.control = "TxtKKJut", .kind = K::Text, .tag = "<2>", .place = {.group = "Év", .row = 2, .column = 1}, .column = "KKOTES"},
        {.control = "TxtKFenn", .kind = K::Text, .caption = "Fenntartási jutalék", .tag = "<2>", .place = {.group = "Év", .row = 3}, .column = "FENNTART"},
        {.control = "TxtKKFenn", .kind = K::Text, .tag = "<2>", .place = {.group = "Év", .row = 3, .column = 1}, .column = "KFENNTART"},
        // the MLM band
        {.control = "TxtMLMÉv", .kind = K::Text, .caption = "Év", .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 0}, .column = "ev"},
        {.control = "CmbMLMGyak", .kind = K::ListCombo, .caption = "Gyakoriság", .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 0, .column = 2}, .column = "gyakorisag"},
        {.control = "TxtMLMTartam", .index = 0, .kind = K::Text, .caption = "Tartam", .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 1}, .column = "tartamtol"},
        {.control = "TxtMLMTartam", .index = 1, .kind = K::Text, .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 1, .column = 1}, .column = "tartamig"},
        {.control = "CmbMLMMód", .kind = K::ListCombo, .caption = "Mód", .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 1, .column = 2}, .column = "mod"},
        {.control = "TxtMLMÉvesdíj", .index = 0, .kind = K::Text, .caption = "Éves díj", .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 2}, .column = "evesdijtol"},
        {.control = "TxtMLMÉvesdíj", .index = 1, .kind = K::Text, .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 2, .column = 1}, .column = "evesdijig"},
        {.control = "TxOFaktor", .kind = K::Text, .caption = "Osztó faktor", .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 2, .column = 2}, .column = "faktor"},
        {.control = "TxtMLMBizt", .index = 0, .kind = K::Text, .caption = "Biztosítása összeg", .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 3}, .column = "biztosszegtol"},
        {.control = "TxtMLMBizt", .index = 1, .kind = K::Text, .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 3, .column = 1}, .column = "biztosszegig"},
        {.control = "TxtMLmFaktor", .kind = K::Text, .caption = "Faktor %", .tag = "<3>", .place = {.tab = 1, .group = "MLM", .row = 3, .column = 2}, .column = "faktorszaz"},
    };
    // clang-format on
    return t;
}

// Returns a new table by value, which the caller may keep or change without touching the shared
// one. The entries keep their order in the full table. A group name that no entry carries gives an
// empty table, not an error.
FieldTable modozatAblakCsoport(const char* csoport) {
    // Filled by copies of the entries, so the result does not depend on references into the static
    // table.
    FieldTable out;
    // Two conditions must hold. The group name is compared byte by byte, so case and accents have
    // to match the table exactly. The column name must have a first character, which drops
    // headings and buttons that no store writes; the test reads through the pointer, so an entry
    // without a column needs an empty string there and not a null. For "Év" seven entries match
    // the group, the headings lblReceivedRates and LblKifizetett fall out, and five remain: EV,
    // KOTES, KKOTES, FENNTART and KFENNTART. For "MLM" the eleven entries have columns and stay.
    for (const FieldSpec& f : modozatAblakMezok())
        if (qstrcmp(f.place.group, csoport) == 0 && *f.column) out << f;
    // A new field joins its record's group by its entry alone: with the right group and a column
    // it appears here without a change to this function.
    return out;
}

}  // namespace kelvora::masterdata
