/*
 * Describes the fixed controls of the in-force list window in one static table, built on the first
 * call and shared by reference afterwards. FrmAllomany builds its FieldForm from it and then
 * fetches the controls by name to lay them out; the date box is added by the window itself.
 */
#include "insurerlists/inforcewindowfields.h"

namespace kelvora::insurerlists {

// The control names are the keys of the lookups in FrmAllomany's constructor, which also expects
// matching widget types, so name, kind and lookup have to change together. Felirat_0 and Felirat_1
// stand on either side of the date box and read as one sentence with it. The code in the tags is
// the one registerInsurerLists() registers.
const FieldTable& inForceWindowFields() {
    // The console (Text2, Command3, Command4) asks for the table's own right.
    // clang-format off
    static const FieldTable t = {
        {.control = "BiztositoCB", .kind = FieldKind::ListCombo, .caption = "Biztosító:", .captionName = "Label1"},
        {.control = "Combo1", .kind = FieldKind::ListCombo},
        {.control = "Command1", .kind = FieldKind::Button, .caption = "Betöltés"},
        {.control = "cmbRogzit", .kind = FieldKind::Button, .caption = "Paraméterek rögzítése"},
        {.control = "cmdUjLeiras", .kind = FieldKind::Button, .caption = "Új állomány-leírás..."},
        {.control = "LblFRec", .kind = FieldKind::Display},
        {.control = "lblUjLeiras", .kind = FieldKind::Display, .caption = "Egy biztosító első állomány-leírása az „Új állomány-leírás...” gombbal készül: a dobozokba a fájl oszlopainak sorszáma kerül (0-tól), majd „Paraméterek rögzítése”. Meglévő leírás módosítása: Ctrl + jobb egérgomb a „Betöltés” gombon."},
        {.control = "Text1", .kind = FieldKind::MultiLine},
        {.control = "Grid2", .kind = FieldKind::Grid},
        {.control = "Command2", .kind = FieldKind::Button, .caption = "Állomány tábla törlése"},
        {.control = "CmdB", .kind = FieldKind::Button, .caption = "Biztosító állománysorok törlése"},
        {.control = "Felirat_0", .kind = FieldKind::Display, .caption = "Azon sorok törlése, ahol a törlés dátuma "},
        {.control = "Felirat_1", .kind = FieldKind::Display, .caption = "előtti."},
        {.control = "cmdTorol", .kind = FieldKind::Button, .caption = "-> Végrehajt"},
        {.control = "Text2", .tag = "[640001]"},
        {.control = "Command3", .kind = FieldKind::Button, .caption = "Exec", .tag = "[640001]"},
        {.control = "Command4", .kind = FieldKind::Button, .caption = "Állománytábla", .tag = "[640001]"},
        {.control = "Grid1", .kind = FieldKind::Grid},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::insurerlists
