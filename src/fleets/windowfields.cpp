/*
 * Describes the controls of seven windows as tables: kind, caption, place in the layout, and where
 * needed the database column, picker columns and date behaviour. Each accessor builds its table on
 * the first call and gives out a reference to that one constant object, so callers can keep it for
 * the life of the program. Grid rows take their headings from the small functions at the top. The
 * vehicle window shows how a table is used: the form creates and lays out its controls from it by
 * name, index and group, and its record editor is built from the same table.
 */
#include "fleets/windowfields.h"

namespace kelvora::fleets {

namespace {
// The order must match the columns ktvszam, kezdet and storno with which the vehicle window fills
// the grid. That window also sets the same three texts in its constructor, so a change is needed
// in both places.
QStringList vehicleContractHeadings() {
    return {QStringLiteral("Kötvényszám"), QStringLiteral("Kezdet"), QStringLiteral("Törlés")};
}
// Headings of the fleet window's first grid, one line per fleet: its name and its insurer.
QStringList fleetHeadings() {
    return {QStringLiteral("Flotta neve"), QStringLiteral("Biztosító")};
}
// Shared by both contract grids of the fleet window, the contracts in the fleet and those outside
// it, so a change here alters both. The empty first and last texts still count as columns: there
// are seven, and the policy number is column 1, not 0.
QStringList fleetContractHeadings() {
    return {QString(),
            QStringLiteral("Kötvény"),
            QStringLiteral("Éves díj"),
            QStringLiteral("Rendszám"),
            QStringLiteral("Kezdés"),
            QStringLiteral("Törlés"),
            QString()};
}
// Nine columns, of which the last two have no heading text. Removing the empty entries would leave
// seven and change the column count of the grid's headings.
QStringList transferHeadings() {
    return {QStringLiteral("Főbiztosító"),
            QStringLiteral("Főmódozat"),
            QStringLiteral("Kötvényszám"),
            QStringLiteral("Rendszám"),
            QStringLiteral("Állapot"),
            QStringLiteral("Leadás dátuma"),
            QStringLiteral("Örökítés dátuma"),
            QString(),
            QString()};
}

// The contract editor's mode while a loan contract is entered or changed: the hand-in date field
// is left alone then.
bool loanContractOpen(int editorMode) {
    // Used as the .plainWhile condition of the hand-in date in transferEntryFields(). For mode 3
    // it gives true and the date help is off; for other modes, such as 0 or 1, it gives false and
    // the help applies.
    return editorMode == 3;
}
}  // namespace

// Twelve rows have a .column, the same twelve values that VehicleFields holds. The plate appears
// twice: CmbBoxRendszám only searches and has no column, TxtRendszám is the stored field. The
// .picker numbers are the column count, the column shown as text and the column that gives the
// value: {2, 0, 1} fits rows of plate and id, where the id is hidden by its width of 0 pt. In the
// operator picker, {6, 0, 3} shows the name and gives the client code, which is column 3 of
// operatorRows().
const FieldTable& vehicleWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "CmbBoxRendszám", .kind = FieldKind::Picker, .caption = "Rendszám", .tag = "<0>", .place = {.group = "keres", .row = 0}, .picker = {2, 0, 1, "90 pt;0 pt"}, .widthChars = 14},
        {.control = "CmbBoxÜT", .kind = FieldKind::Picker, .caption = "Üzembentartó", .tag = "<1>", .place = {.group = "adat", .row = 0, .span = 2}, .column = "uzembentarto", .picker = {6, 0, 3, "110 pt;200 pt;0 pt;0 pt;0 pt;70 pt"}, .widthChars = 30},
        {.control = "TxtRendszám", .caption = "Rendszám", .tag = "<1>", .place = {.group = "adat", .row = 1}, .column = "rendszam", .widthChars = 14},
        {.control = "TxtAlvázszám", .caption = "Alvázszám", .tag = "<1>", .place = {.group = "adat", .row = 1, .column = 1}, .column = "alvazszam", .widthChars = 20},
        {.control = "TxtFajta", .caption = "Fajta", .tag = "<1>", .place = {.group = "adat", .row = 2}, .column = "fajta"},
        {.control = "TxtTípus", .caption = "Típus", .tag = "<1>", .place = {.group = "adat", .row = 2, .column = 1}, .column = "tipus"},
        {.control = "TxtÉrték", .caption = "Érték", .tag = "<1>", .place = {.group = "adat", .row = 3}, .column = "ertek"},
        {.control = "TxtCcm", .caption = "Lökettérfogat", .tag = "<1>", .place = {.group = "adat", .row = 3, .column = 1}, .column = "ccm"},
        {.control = "TxtSzSzem", .caption = "Szállítható szem.szám", .tag = "<1>", .place = {.group = "adat", .row = 4}, .column = "szszem"},
        {.control = "TxtGyÉv", .caption = "Gyártási év", .tag = "<1>", .place = {.group = "adat", .row = 4, .column = 1}, .column = "gyev"},
        {.control = "TxtTBír", .caption = "Teherbírás", .tag = "<1>", .place = {.group = "adat", .row = 5}, .column = "teherbiras"},
        {.control = "TxtForgHely", .kind = FieldKind::Date, .caption = "Forgalomba helyezés", .tag = "<1>", .place = {.group = "adat", .row = 5, .column = 1}, .column = "forghely", .date = {.fillToday = DateFill::OnFocus}, .widthChars = 12},
        {.control = "TxtMegj", .caption = "Megjegyzés", .tag = "<1>", .place = {.group = "adat", .row = 6, .span = 2}, .column = "megj"},
        {.control = "FGData", .kind = FieldKind::Grid, .place = {.group = "lista"}, .items = vehicleContractHeadings},
        {.control = "CmdB", .index = 0, .kind = FieldKind::Button, .caption = "Új", .place = {.group = "gombok", .row = 0}},
        {.control = "CmdB", .index = 1, .kind = FieldKind::Button, .caption = "Módosít", .place = {.group = "gombok", .row = 1}},
        {.control = "CmdB", .index = 2, .kind = FieldKind::Button, .caption = "Törlés", .place = {.group = "gombok", .row = 2}},
        {.control = "CmdB", .index = 3, .kind = FieldKind::Button, .caption = "OK", .place = {.group = "gombok", .row = 3}},
        {.control = "CmdB", .index = 4, .kind = FieldKind::Button, .caption = "Mégsem", .place = {.group = "gombok", .row = 4}},
    };
    // clang-format on
    return t;
}

// Several controls share a name here and differ only by .index, so the index is what identifies a
// button, not its position. OK has index 4 and Cancel index 3, although OK stands to the left; in
// the vehicle window it is the other way round, 3 for OK and 4 for Cancel. The tags split the
// controls into three sets: "<0>" for the client picker and the buttons that start something,
// "<1>" for the fleet's name, insurer, OK and Cancel, and "<2>" for OK and Cancel of the contract
// part. Only the name and the insurer have a database column.
const FieldTable& fleetWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "CmbBoxÜgyfél", .kind = FieldKind::Picker, .caption = "Ügyfél", .tag = "<0>", .place = {.group = "ugyfel", .row = 0}, .picker = {7, 0, 4, "110 pt;200 pt;0 pt;0 pt;0 pt;70 pt;0 pt"}, .widthChars = 30},
        {.control = "FGData", .index = 0, .kind = FieldKind::Grid, .place = {.group = "flottak"}, .items = fleetHeadings},
        {.control = "TxtNév", .caption = "Flotta neve", .tag = "<1>", .place = {.group = "fejlec", .row = 0}, .column = "NEV", .widthChars = 24},
        {.control = "CmbBiztosító", .kind = FieldKind::ListCombo, .caption = "Biztosító", .tag = "<1>", .place = {.group = "fejlec", .row = 1}, .column = "BIZTOSITO"},
        {.control = "CmdB", .index = 0, .kind = FieldKind::Button, .caption = "Új", .tag = "<0>", .place = {.group = "flottagombok", .row = 0, .column = 0}},
        {.control = "CmdB", .index = 1, .kind = FieldKind::Button, .caption = "Módosítás", .tag = "<0>", .place = {.group = "flottagombok", .row = 0, .column = 1}},
        {.control = "CmdB", .index = 2, .kind = FieldKind::Button, .caption = "Törlés", .tag = "<0>", .place = {.group = "flottagombok", .row = 0, .column = 2}},
        {.control = "CmdB", .index = 4, .kind = FieldKind::Button, .caption = "OK", .tag = "<1>", .place = {.group = "flottagombok", .row = 0, .column = 3}},
        {.control = "CmdB", .index = 3, .kind = FieldKind::Button, .caption = "Mégsem", .tag = "<1>", .place = {.group = "flottagombok", .row = 0, .column = 4}},
        {.control = "FGData", .index = 1, .kind = FieldKind::Grid, .caption = "Flotta szerződések", .place = {.group = "bent"}, .items = fleetContractHeadings},
        {.control = "TxtMegj", .kind = FieldKind::MultiLine, .place = {.group = "bent", .row = 1}},
        {.control = "FGData", .index = 2, .kind = FieldKind::Grid, .caption = "Flottán kívüli szerződések", .place = {.group = "kint"}, .items = fleetContractHeadings},
        {.control = "TxtMegj1", .kind = FieldKind::MultiLine, .place = {.group = "kint", .row = 1}},
        {.control = "CmdB", .index = 5, .kind = FieldKind::Button, .caption = "Módosítás", .tag = "<0>", .place = {.group = "szerzgombok", .row = 0, .column = 0}},
        {.control = "CmdB", .index = 6, .kind = FieldKind::Button, .caption = "OK", .tag = "<2>", .place = {.group = "szerzgombok", .row = 0, .column = 1}},
        {.control = "CmdB", .index = 7, .kind = FieldKind::Button, .caption = "Mégsem", .tag = "<2>", .place = {.group = "szerzgombok", .row = 0, .column = 2}},
    };
    // clang-format on
    return t;
}

// No row has a .column or a tag, so this table ties nothing to the database by itself. The hand-in
// date puts in today's date on a key, not on focus as in the vehicle window, and is normalised
// when it is left, except while loanContractOpen() holds. The length limits are 50 characters for
// the policy number and 20 for the plate; .widthChars sets only the visible width, so 14
// characters show of a plate that may have 20.
const FieldTable& transferEntryFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Szerződő", .kind = FieldKind::Picker, .caption = "Ügyfél neve:", .place = {.row = 0}, .picker = {7, 0, 3, "110 pt;200 pt;0 pt;0 pt;0 pt;70 pt;0 pt"}, .widthChars = 30},
        {.control = "Főmódozat", .kind = FieldKind::Picker, .caption = "Főmódozat:", .place = {.row = 1}, .picker = {2, 0, 1, "150 pt;0 pt"}},
        {.control = "KtvSzám", .caption = "Kötvényszám:", .place = {.row = 2}, .widthChars = 20, .maxLength = 50},
        {.control = "LeadásDátuma", .kind = FieldKind::Date, .caption = "Leadás dátuma:", .place = {.row = 3}, .date = {.fillToday = DateFill::OnKey, .deleteClears = true, .onLeave = DateLeave::Normalise, .plainWhile = loanContractOpen}, .widthChars = 12},
        {.control = "Rendszám", .caption = "Rendszám:", .place = {.row = 4}, .widthChars = 14, .maxLength = 20},
        {.control = "FőBizt", .kind = FieldKind::Picker, .caption = "Biztosító:", .place = {.row = 5}, .picker = {3, 0, 1, "150 pt;0 pt;0 pt"}},
        {.control = "Command1", .kind = FieldKind::Button, .caption = "&Rögzítés", .place = {.group = "gombok", .row = 0, .column = 0}},
        {.control = "Command2", .kind = FieldKind::Button, .caption = "&Mégsem", .place = {.group = "gombok", .row = 0, .column = 1}},
    };
    // clang-format on
    return t;
}

// FőBizt is a plain list here but a three-column picker in transferEntryFields(). The same control
// name does not mean the same kind of control in two windows, so code that fetches it by name must
// ask for the right type.
const FieldTable& transferStateFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Keresett", .kind = FieldKind::Picker, .caption = "Ügyfél neve:", .place = {.group = "ugyfel", .row = 0}, .picker = {7, 0, 3, "110 pt;200 pt;0 pt;0 pt;0 pt;70 pt;0 pt"}, .widthChars = 30},
        {.control = "FőBizt", .kind = FieldKind::ListCombo, .caption = "Főbiztosító:", .place = {.group = "nyomtat", .row = 0}},
        {.control = "Command1", .kind = FieldKind::Button, .caption = "Nyomtatás", .place = {.group = "nyomtat", .row = 0, .column = 1}},
        {.control = "Rekordok", .kind = FieldKind::Grid, .place = {.group = "lista"}, .items = transferHeadings},
    };
    // clang-format on
    return t;
}

// Text1 and Text2 are the two ends of one date range: they share row 4 in columns 0 and 1, and the
// suffixes "-tól" and "-ig" mark from and to. Only the first has a caption, which serves for both.
// The other rows span both columns to line up with the pair.
const FieldTable& transferListFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "ÜK1", .kind = FieldKind::Picker, .caption = "Üzletkötő:", .place = {.row = 0, .span = 2}, .picker = {5, 0, 2, "110 pt;150 pt;0 pt;0 pt;0 pt"}, .widthChars = 24},
        {.control = "BiztositoCB", .kind = FieldKind::ListCombo, .caption = "Főbiztosító:", .place = {.row = 2, .span = 2}},
        {.control = "ModozatCB", .kind = FieldKind::ListCombo, .caption = "Főmódozat:", .place = {.row = 3, .span = 2}},
        {.control = "Text1", .kind = FieldKind::Date, .caption = "Leadás (rögzítés) dátuma:", .place = {.row = 4}, .date = {.fillToday = DateFill::OnFocus}, .suffix = "-tól", .widthChars = 12},
        {.control = "Text2", .kind = FieldKind::Date, .place = {.row = 4, .column = 1}, .date = {.fillToday = DateFill::OnFocus}, .suffix = "-ig", .widthChars = 12},
        {.control = "chkExcelbe", .kind = FieldKind::Check, .caption = "A listák Excelben jelenjenek meg", .place = {.row = 5, .span = 2}},
        {.control = "JutListNyom", .kind = FieldKind::Button, .caption = "Örökítési lista &nyomtatása", .place = {.row = 6, .span = 2}},
    };
    // clang-format on
    return t;
}

// Both agent pickers use {4, 3, 2}: four columns, of which the last is shown and column 2 gives
// the value. The first three have no width, so rows filled in another order would show nothing
// useful. Index 0 is the agent who hands over and index 1 the one who takes over. The check boxes
// count from 1 instead, so that 1, 2 and 3 stand for the first, second and third agent.
const FieldTable& holdingsTransferFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "ÜK1", .index = 0, .kind = FieldKind::Picker, .caption = "Az örökhagyó (jelenlegi) üzletkötő:", .place = {.row = 0}, .picker = {4, 3, 2, "0 pt;0 pt;0 pt;180 pt"}, .widthChars = 28},
        {.control = "ÜK1", .index = 1, .kind = FieldKind::Picker, .caption = "Az örökös üzletkötő:", .place = {.row = 1}, .picker = {4, 3, 2, "0 pt;0 pt;0 pt;180 pt"}, .widthChars = 28},
        {.control = "chkUzletkoto", .index = 1, .kind = FieldKind::Check, .caption = "az örökhagyó az első üzletkötő", .place = {.group = "hol", .row = 0}},
        {.control = "chkUzletkoto", .index = 2, .kind = FieldKind::Check, .caption = "az örökhagyó a második üzletkötő", .place = {.group = "hol", .row = 1}},
        {.control = "chkUzletkoto", .index = 3, .kind = FieldKind::Check, .caption = "az örökhagyó a harmadik üzletkötő", .place = {.group = "hol", .row = 2}},
        {.control = "chkUgyfelorokites", .kind = FieldKind::Check, .caption = "Örökítse az ügyfeleket is", .place = {.row = 2}},
        {.control = "cmbOrokites", .kind = FieldKind::Button, .caption = "Örökítés most", .place = {.group = "gombok", .row = 0, .column = 0}},
        {.control = "cmdKilep", .kind = FieldKind::Button, .caption = "Kilépés", .place = {.group = "gombok", .row = 0, .column = 1}},
    };
    // clang-format on
    return t;
}

// The control names do not tell the kind: cmbOK and cmbMegsem are buttons, and BiztositoCB is a
// picker here but a plain list in transferListFields(). Both picker columns have a width, 180 pt
// and 40 pt, so the value column is visible beside the text, unlike in the two-column pickers of
// the other windows, which hide it with 0 pt.
const FieldTable& forwardingInsurerFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Label1", .kind = FieldKind::Display, .caption = "Melyik biztosító ajánlattovábbítóját készítsem el?", .place = {.row = 0}},
        {.control = "BiztositoCB", .kind = FieldKind::Picker, .place = {.row = 1}, .picker = {2, 0, 1, "180 pt;40 pt"}, .widthChars = 30},
        {.control = "cmbOK", .kind = FieldKind::Button, .caption = "Ajánlattovábbító nyomtatása", .place = {.group = "gombok", .row = 0, .column = 0}},
        {.control = "cmbMegsem", .kind = FieldKind::Button, .caption = "Kilépés nyomtatás nélkül", .place = {.group = "gombok", .row = 0, .column = 1}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::fleets
