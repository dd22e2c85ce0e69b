/*
 * Describes the rights window's controls in one static table, from which FrmGrant builds its form
 * and its record editors. A row gives a control's kind, tag and place, and for a stored field also
 * its column. The two text functions are handed to the table uncalled and supply the rows of a
 * combo and the headings of the user grid.
 */
#include "admin/grantfields.h"

namespace kelvora::admin {

// The position of a text is the value it stands for: FrmGrant sets the combo's current index from
// the stored number and reads it back the same way, so the second text gives 1. Changing the order
// would change what the stored numbers mean.
QStringList visibilityTexts() {
    return {QStringLiteral("Mindent lát"), QStringLiteral("Csak a sajátjait látja"),
            QStringLiteral("Azokat látja, akik után felüljutalkot kap")};
}

namespace {
// The headings follow the order in which FrmGrant fills the cells of a row and sets its five
// column widths, so a heading moved or added here needs the same change there.
QStringList userListHeadings() {
    return {QStringLiteral("Név"), QStringLiteral("Kód"), QStringLiteral("Jog."), QStringLiteral("Emailnév"),
            QStringLiteral("Emailcím")};
}
}  // namespace

// Built at the first call and shared by all later ones. The single digits in the tags are the
// values of GrantState: the password fields carry 4, the password edit, and OK carries 1 to 4,
// every editing state. The six-digit numbers are rights codes. The buttons share the name CmdB and
// are told apart by index alone, which must agree with GrantButton. The password fields name no
// column because setUserPassword stores them separately, and the check box CsakSaját names none
// because the value is read from cmbCsakSajat. Designated initialisers must keep the order in
// which the struct declares its members.
const FieldTable& grantFields() {
    using K = FieldKind;
    // clang-format off
    static const FieldTable t = {
        {.control = "FGSped", .kind = K::Grid, .tag = "<0>", .place = {.group = "Felhasználói lista", .row = 0}, .items = userListHeadings},
        {.control = "TxtAzon", .kind = K::Text, .caption = "Azonosító", .place = {.group = "Felhasználó adatai", .row = 0}},
        {.control = "Kiválasztott", .kind = K::Picker, .tag = "<1>", .place = {.group = "Felhasználó adatai", .row = 0}, .picker = {.count = 4, .textColumn = 3, .boundColumn = 2, .widths = "0 pt;0 pt;0 pt;200 pt"}},
        {.control = "TxtNév", .kind = K::Text, .caption = "Felhasználónév:", .tag = "<1>", .place = {.group = "Felhasználó adatai", .row = 1}, .column = "UkUserID", .maxLength = 50},
        {.control = "CmbJogosultság", .kind = K::ListCombo, .caption = "Jogosultság", .tag = "<1>", .place = {.group = "Felhasználó adatai", .row = 2}, .column = "UkJogSzint"},
        {.control = "TxtEmailNév", .kind = K::Text, .caption = "Email név:", .tag = "<1>", .place = {.group = "Felhasználó adatai", .row = 3}, .column = "EMailNev", .maxLength = 100},
        {.control = "TxtEmailcím", .kind = K::Text, .caption = "E-mail cím:", .tag = "<1>", .place = {.group = "Felhasználó adatai", .row = 4}, .column = "EmailCim", .maxLength = 100},
        {.control = "cmbCsakSajat", .kind = K::CodeCombo, .caption = "Egyéb szerződések:", .tag = "<1>", .place = {.group = "Felhasználó adatai", .row = 5}, .column = "CsakSaját", .items = visibilityTexts, .itemDataIsPosition = true},
        {.control = "CTarifa", .kind = K::Check, .caption = "WEBen kötött szerződések betöltése", .tag = "<1>", .place = {.group = "Felhasználó adatai", .row = 6}, .column = "CTarifa"},
        {.control = "CsakSaját", .kind = K::Check, .caption = "Csak a saját szerződései:", .tag = "(-1)(0)(1)(2)(3)(4)", .place = {.group = "Felhasználó adatai", .row = 7}},
        {.control = "CmdB", .index = kBtnNewUser, .kind = K::Button, .caption = "Új", .tag = "<0>[410501]", .place = {.group = "Felhasználó gombok", .row = 0, .column = 0}},
        {.control = "CmdB", .index = kBtnChangeUser, .kind = K::Button, .caption = "Módosít", .tag = "<0>[410601]", .place = {.group = "Felhasználó gombok", .row = 0, .column = 1}},
        {.control = "TxtJelszó1", .kind = K::Text, .caption = "Jelszó:", .tag = "<4>", .place = {.group = "Jelszó módosítás", .row = 0}, .maxLength = 100},
        {.control = "TxtJelszó2", .kind = K::Text, .caption = "Jelszó ellenőrzés:", .tag = "<4>", .place = {.group = "Jelszó módosítás", .row = 1}, .maxLength = 100},
        {.control = "CmdB", .index = kBtnNewPassword, .kind = K::Button, .caption = "Új jelszó", .tag = "<0>[410401]", .place = {.group = "Jelszó módosítás", .row = 2}},
        {.control = "TxtCsoportnév", .kind = K::Text, .caption = "Csoportnév", .tag = "<2><3>", .place = {.tab = 1, .group = "Csoport adatok", .row = 0, .span = 2}, .maxLength = 100},
        {.control = "CmdB", .index = kBtnNewGroup, .kind = K::Button, .caption = "Új csoport", .tag = "<0>[410101]", .place = {.tab = 1, .group = "Csoport adatok", .row = 1, .column = 0}},
        {.control = "CmdB", .index = kBtnChangeGroup, .kind = K::Button, .caption = "Módosítás", .tag = "<0>[410103]", .place = {.tab = 1, .group = "Csoport adatok", .row = 1, .column = 1}},
        {.control = "CmdB", .index = kBtnNewSubgroup, .kind = K::Button, .caption = "Új alcsoport", .tag = "<0>[410102]", .place = {.tab = 1, .group = "Csoport adatok", .row = 2, .column = 0}},
        {.control = "CmdB", .index = kBtnDeleteGroup, .kind = K::Button, .caption = "Törlés", .tag = "<0>[410104]", .place = {.tab = 1, .group = "Csoport adatok", .row = 2, .column = 1}},
        {.control = "CmdB", .index = kBtnOk, .kind = K::Button, .caption = "OK", .tag = "<1><2><3><4>", .place = {.tab = 2, .group = "Gombok", .row = 0, .column = 0}},
        {.control = "CmdB", .index = kBtnCancel, .kind = K::Button, .caption = "Mégsem", .tag = "<1><2><3><4>", .place = {.tab = 2, .group = "Gombok", .row = 0, .column = 1}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::admin
