/*
 * Describes the controls of the stationery windows as tables of name, kind, caption and place,
 * from which a FieldForm builds them. A window passes its table to the form, lays out the groups
 * and then fetches its controls by the names given here. Control and group names are therefore
 * keys shared with the windows: a renamed entry needs the same change in the window's lookups. The
 * tables are function-local statics, built on the first call and returned by reference, so they
 * outlive the forms that use them and do not depend on initialization order between source files.
 */
#include "stationery/stationeryfields.h"

#include "stationery/stationerykinds.h"

namespace kelvora::stationery {

namespace {

// Short names for the commonest kinds keep each table entry on one line; the rarer kinds are
// written out.
constexpr auto T = FieldKind::Text;
constexpr auto P = FieldKind::Picker;
constexpr auto B = FieldKind::Button;

// Three captions for the three columns of a range listing. fillRangeListing() sets the same texts
// again after it has resized the grid, so a change of wording or column order belongs in both
// places.
QStringList rangeHeadings() {
    return {QStringLiteral("Száma"), QStringLiteral("Állapot"), QStringLiteral("Üzletkötő")};
}
// Eight entries for eight columns. The last three have no caption but still take their place, so
// that the number of headings matches the number of columns.
QStringList issuedHeadings() {
    return {QStringLiteral("Biztosító"),
            QStringLiteral("Nyomt. megnev."),
            QStringLiteral("-tól"),
            QStringLiteral("-ig"),
            QStringLiteral("Üzletkötő"),
            QString(),
            QString(),
            QString()};
}
// Six entries to match the six columns of Darabszámok in the list window. The blank ones head the
// insurer code, agent and kind that the window keeps there at zero width.
QStringList countHeadings() {
    return {QStringLiteral("Biztosító"),
            QStringLiteral("Nyomtatványtípus"),
            QStringLiteral("Darab"),
            QString(),
            QString(),
            QString()};
}
// The captions end after the state, but DrillDown() also fills column 2 with the agent's name, 3
// with the insurer and 4 with the kind. The blanks keep those columns in the grid.
QStringList serialHeadings() {
    return {QStringLiteral("Sorszám"), QStringLiteral("Állapot"), QString(), QString(), QString(), QString()};
}
// Fills the old and new state combos. The state change window takes index + 1 as the state number,
// so these names must stay in the order of the numbers, starting with state 1.
QStringList states() {
    return stateNames();
}
// The list window has its own set of names but the same rule: chosenState() adds 1 to the index,
// so an entry's position decides which state is counted.
QStringList filterStates() {
    return stateFilterNames();
}

}  // namespace

// Names no group, so the three fields belong to the unnamed one and stand in a single column, in
// rows 0 to 2.
const FieldTable& typeFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "FőBizt", .kind = P, .caption = "Főbiztosító:", .place = {.row = 0}, .picker = kCodeList, .widthChars = 30},
        {.control = "Módozat", .kind = P, .caption = "Főmódozat:", .place = {.row = 1}, .picker = kCodeList, .widthChars = 30},
        {.control = "NyomtNév", .kind = T, .caption = "Nyomtatvány megnevezése:", .place = {.row = 2}, .widthChars = 30},
    };
    // clang-format on
    return t;
}

// Four groups, each with a range and a save button of its own and with rows numbered from 0 again.
// The captions repeat between the groups, so the control names are what tells the fields apart.
// The receipt group has no main insurer picker and starts directly with the range.
const FieldTable& intakeFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "FőBizt", .kind = P, .caption = "Főbiztosító:", .place = {.group = "ajanlat", .row = 0}, .picker = kCodeList, .widthChars = 30},
        {.control = "NyomtTip", .kind = P, .caption = "Nyomtatványtípus:", .place = {.group = "ajanlat", .row = 1}, .picker = kCodeList, .widthChars = 30},
        {.control = "Sorszám1", .kind = T, .caption = "Sorszám (-tól)", .place = {.group = "ajanlat", .row = 2}, .widthChars = 16},
        {.control = "Sorszám2", .kind = T, .caption = "Sorszám (-ig)", .place = {.group = "ajanlat", .row = 3}, .widthChars = 16},
        {.control = "Rögzít", .kind = B, .caption = "&Rögzítés", .place = {.group = "ajanlat", .row = 4}},
        {.control = "cmbFobiztZK", .kind = P, .caption = "Főbiztosító:", .place = {.group = "zold", .row = 0}, .picker = kCodeList, .widthChars = 30},
        {.control = "txtZoldkTol", .kind = T, .caption = "Sorszám (-tól)", .place = {.group = "zold", .row = 1}, .widthChars = 16},
        {.control = "txtZoldkIg", .kind = T, .caption = "Sorszám (-ig)", .place = {.group = "zold", .row = 2}, .widthChars = 16},
        {.control = "cmdZoldKartya", .kind = B, .caption = "&Rögzítés", .place = {.group = "zold", .row = 3}},
        {.control = "cmbFobiztEdCsekk", .kind = P, .caption = "Főbiztosító:", .place = {.group = "csekk", .row = 0}, .picker = kCodeList, .widthChars = 30},
        {.control = "txtEdCsekkTol", .kind = T, .caption = "Sorszám (-tól)", .place = {.group = "csekk", .row = 1}, .widthChars = 16},
        {.control = "txtEdCsekkIg", .kind = T, .caption = "Sorszám (-ig)", .place = {.group = "csekk", .row = 2}, .widthChars = 16},
        {.control = "cmdEdCsekk", .kind = B, .caption = "&Rögzítés", .place = {.group = "csekk", .row = 3}},
        {.control = "txtNyugtaTol", .kind = T, .caption = "Sorszám (-tól)", .place = {.group = "nyugta", .row = 0}, .widthChars = 16},
        {.control = "txtNyugtaIg", .kind = T, .caption = "Sorszám (-ig)", .place = {.group = "nyugta", .row = 1}, .widthChars = 16},
        {.control = "cmdNyugta", .kind = B, .caption = "&Rögzítés", .place = {.group = "nyugta", .row = 2}},
    };
    // clang-format on
    return t;
}

// The unnamed group holds the inputs in the order in which they are filled in; the grid and the
// button have groups of their own, which the window places below. RegiAllapot comes after the
// range on purpose: leaving it starts the listing, and by then the fields above it should be
// filled. The items entries name the functions themselves, not their results.
const FieldTable& stateChangeFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "FőBizt", .kind = P, .caption = "Főbiztosító:", .place = {.row = 0}, .picker = kCodeList, .widthChars = 30},
        {.control = "NyomtTip", .kind = P, .caption = "Nyomtatványtípus:", .place = {.row = 1}, .picker = kCodeList},
        {.control = "Sorszám1", .kind = T, .caption = "Sorszám (-tól)", .place = {.row = 2}, .widthChars = 16},
        {.control = "Sorszám2", .kind = T, .caption = "Sorszám (-ig)", .place = {.row = 3}, .widthChars = 16},
        {.control = "RegiAllapot", .kind = FieldKind::CodeCombo, .caption = "Régi állapot:", .place = {.row = 4}, .items = states},
        {.control = "UjAllapot", .kind = FieldKind::CodeCombo, .caption = "Új állapot:", .place = {.row = 5}, .items = states},
        {.control = "Nyomt", .kind = FieldKind::Grid, .place = {.group = "racs"}, .items = rangeHeadings},
        {.control = "Rögzít", .kind = B, .caption = "&Rögzítés", .place = {.group = "gombok"}},
    };
    // clang-format on
    return t;
}

// The upload group is two columns wide: the start and end of its range share row 1, with the
// caption of the second serving as the dash between them, and the two product checks share row 3.
// The entries above them use a span of 2 to cover both columns. The three buttons of the gombok
// group stand side by side by column, all in the default row.
const FieldTable& issueFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "FőBizt", .kind = P, .caption = "Főbiztosító:", .place = {.row = 0}, .picker = kCodeList, .widthChars = 30},
        {.control = "NyomtTip", .kind = P, .caption = "Nyomtatványtípus:", .place = {.row = 1}, .picker = kCodeList, .widthChars = 30},
        {.control = "Sorszám1", .kind = T, .caption = "Sorszám (-tól)", .place = {.row = 2}, .widthChars = 16},
        {.control = "Sorszám2", .kind = T, .caption = "Sorszám (-ig)", .place = {.row = 3}, .widthChars = 16},
        {.control = "ÜK1", .kind = P, .caption = "Üzletkötő:", .place = {.row = 4}, .picker = kAgentList, .widthChars = 30},
        {.control = "Nyomt", .kind = FieldKind::Grid, .place = {.group = "lista"}, .items = rangeHeadings},
        {.control = "Kiadottak", .kind = FieldKind::Grid, .place = {.group = "kiadottak"}, .items = issuedHeadings},
        {.control = "Rögzít", .kind = B, .caption = "&Hozzáadás", .place = {.group = "gombok", .column = 0}},
        {.control = "Nyomtatas", .kind = B, .caption = "&Nyomtatás", .place = {.group = "gombok", .column = 1}},
        {.control = "Kilep", .kind = B, .caption = "&Kilépés", .place = {.group = "gombok", .column = 2}},
        {.control = "cmbFobiztkodWEB", .kind = P, .caption = "Főbiztosító:", .place = {.group = "feltoltes", .row = 0, .span = 2}, .picker = kCodeList, .widthChars = 30},
        {.control = "txtWEBsorszamtol", .kind = T, .caption = "Sorszám:", .place = {.group = "feltoltes", .row = 1}, .widthChars = 14},
        {.control = "txtWEBsorszamIg", .kind = T, .caption = "-", .place = {.group = "feltoltes", .row = 1, .column = 1}, .widthChars = 14},
        {.control = "lblTermekek", .kind = FieldKind::Display, .caption = "Mely termékekhez használható a sorszám?", .place = {.group = "feltoltes", .row = 2, .span = 2}},
        {.control = "chkCasco", .kind = FieldKind::Check, .caption = "casco", .place = {.group = "feltoltes", .row = 3}},
        {.control = "chkGFB", .kind = FieldKind::Check, .caption = "KGFB", .place = {.group = "feltoltes", .row = 3, .column = 1}},
        {.control = "cmdFeltolt", .kind = B, .caption = "Feltöltés", .place = {.group = "feltoltes", .row = 4}},
    };
    // clang-format on
    return t;
}

// The captionName of ÜK1 names its label, which the window fetches and hides together with the
// picker. Frame1 is both the group here and the name under which the window lays that group out
// inside its group box, so the two strings must stay equal.
const FieldTable& listFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Állapotok", .kind = FieldKind::CodeCombo, .caption = "Állapot:", .place = {.row = 0}, .items = filterStates},
        {.control = "ÜK1", .kind = P, .caption = "Üzletkötő:", .place = {.row = 1}, .picker = kAgentList, .captionName = "Label5"},
        {.control = "Darabszámok", .kind = FieldKind::Grid, .place = {.group = "darab"}, .items = countHeadings},
        {.control = "Nyomt", .kind = FieldKind::Grid, .place = {.group = "sorszamok"}, .items = serialHeadings},
        {.control = "FőBizt", .kind = P, .caption = "Pénzintézet neve:", .place = {.group = "Frame1", .row = 0}, .picker = kCodeList, .captionName = "Lbl", .widthChars = 30},
        {.control = "Picture1", .kind = B, .caption = "&Lista fájlba", .place = {.group = "Frame1", .row = 1}},
        {.control = "cmdListaNyomtat", .kind = B, .caption = "&Nyomtatás", .place = {.group = "gombok"}},
    };
    // clang-format on
    return t;
}

// Laid out on three columns. Row 3 holds the three address parts side by side under the caption of
// the first, and row 6 the two dates with a dash as the second caption. Entries with a span of 3
// take the full width, so a fourth column would mean changing those spans as well.
const FieldTable& greenCardFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "lblBiztNeve", .kind = FieldKind::Display, .caption = "Biztosító:", .place = {.row = 0, .span = 3}, .captionName = "lblBiztosito"},
        {.control = "txtKtvSzam", .kind = T, .caption = "Kötvényszám:", .place = {.row = 1, .span = 3}},
        {.control = "txtUgyfelNeve", .kind = T, .caption = "Ügyfél neve:", .place = {.row = 2, .span = 3}},
        {.control = "txtUgyfelCimeIrSzam", .kind = T, .caption = "Ügyfél címe:", .place = {.row = 3}, .widthChars = 6},
        {.control = "txtUgyfelCimeVaros", .kind = T, .place = {.row = 3, .column = 1}, .widthChars = 16},
        {.control = "txtUgyfelCimeUtca", .kind = T, .place = {.row = 3, .column = 2}, .widthChars = 24},
        {.control = "txtRendszam", .kind = T, .caption = "Rendszám:", .place = {.row = 4}, .widthChars = 12},
        {.control = "txtZoldkartyaSorszama", .kind = T, .caption = "A kiadott kártya száma:", .place = {.row = 5}, .widthChars = 16},
        {.control = "txtErvenyesTol", .kind = FieldKind::Date, .caption = "Érvényességi idő:", .place = {.row = 6}, .widthChars = 11},
        {.control = "txtErvenyesIg", .kind = FieldKind::Date, .caption = "-", .place = {.row = 6, .column = 1}, .widthChars = 11},
        {.control = "lblUtolsoKiadottErv", .kind = FieldKind::Display, .place = {.row = 7, .span = 3}},
        {.control = "cmdRogzit", .kind = B, .caption = "&Rögzítés", .place = {.row = 8}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::stationery
