/*
 * Describes the invoice window's controls in one table and derives two smaller tables from it, one
 * for the header and one for the line entry. An entry joins a control to its caption, its place in
 * a group and, where it has one, its database column. The derived tables are filtered from the
 * full one by column and group, so a field is added or moved in a single place and the selections
 * follow.
 */
#include "invoicing/invoicefields.h"

namespace kelvora::invoicing {

namespace {
// The order is part of the data: CmbTípus sets itemDataIsPosition, so a kind's position is the
// value the window works with. A new kind belongs at the end, because one put in front would shift
// the existing values.
QStringList buyerKinds() {
    return {QStringLiteral("Biztosítók"), QStringLiteral("Ügyfél")};
}
// Calendar days come first, working days second. Unlike the buyer's kind, the CmbNap entry does
// not set itemDataIsPosition.
QStringList dayKinds() {
    return {QStringLiteral("Naptári nap"), QStringLiteral("Munkanap")};
}
}  // namespace

// Built once on the first call and then shared by reference, so callers must not expect a table of
// their own. Two members are called column: the one inside place is a position within the group,
// the outer one names the database column. TxtNért has place column 0 but no database column, so
// neither selection below takes it. The buttons CmdB share one name and differ by index, which
// also tells apart the two captioned OK, 3 and 8. The rights in the tags of CmdB 5 and 6 are those
// InvoiceEditor::load() asks for and must change together with it. The initializers have to keep
// the member order of FieldSpec, or the table does not compile.
const FieldTable& invoiceWindowFields() {
    // The buyer's kind keeps its position as its item data (0 insurers, 1 clients). The new
    // invoice, the credit note and the copy ask for their rights.
    // clang-format off
    static const FieldTable t = {
        {.control = "CmbTípus", .kind = FieldKind::CodeCombo, .caption = "Típus", .tag = "<1>", .place = {.group = "vevo", .row = 0}, .items = buyerKinds, .itemDataIsPosition = true},
        {.control = "cmbPartner", .kind = FieldKind::ListCombo, .caption = "Partner", .tag = "<1>", .place = {.group = "vevo", .row = 1}, .column = "PARTNER"},
        {.control = "txtPartner", .caption = "Cégnév", .tag = "(0)", .place = {.group = "vevo", .row = 2}},
        {.control = "TxtVáros", .caption = "Város", .tag = "(0)", .place = {.group = "vevo", .row = 3}},
        {.control = "TxtCím", .caption = "Cím", .tag = "(0)", .place = {.group = "vevo", .row = 4}},
        {.control = "DTPKelt", .kind = FieldKind::Date, .caption = "Számla kelte", .column = "SZKELT", .date = {.picker = true}},
        {.control = "DTPTelj", .kind = FieldKind::Date, .caption = "Teljesítés ideje", .column = "SZTELJ", .date = {.picker = true}},
        {.control = "DTPFizHat", .kind = FieldKind::Date, .caption = "Fizetési határidő", .column = "FIZHAT", .date = {.picker = true}},
        {.control = "CmbFizmód", .kind = FieldKind::ListCombo, .caption = "Fizetési mód", .tag = "<1>", .column = "FIZMOD"},
        {.control = "TxtNap", .caption = "Napok", .tag = "<1>"},
        {.control = "CmbNap", .kind = FieldKind::CodeCombo, .tag = "<1>", .items = dayKinds},
        {.control = "chkFolyamatos", .kind = FieldKind::Check, .caption = "Folyamatos teljesítés", .tag = "<1>"},
        {.control = "CmbValuta", .kind = FieldKind::ListCombo, .caption = "Valuta", .tag = "<1>", .place = {.group = "valuta", .row = 0}},
        {.control = "TxtÁrfolyam", .caption = "Árfolyam", .tag = "<1>", .place = {.group = "valuta", .row = 1}},
        {.control = "CmbBankSzla", .kind = FieldKind::ListCombo, .caption = "Bankszlasz.", .tag = "<1>", .place = {.group = "bank", .row = 0}, .column = "BANKSZLA"},
        {.control = "TxtBank", .caption = "Bank", .tag = "(0)", .place = {.group = "bank", .row = 1}},
        {.control = "FGSped", .index = 0, .kind = FieldKind::Grid},
        {.control = "TxtNért", .caption = "Nettó összesen", .tag = "(0)", .place = {.group = "osszesen", .row = 0, .column = 0}},
        {.control = "TxtÁért", .caption = "ÁFA érték", .tag = "(0)", .place = {.group = "osszesen", .row = 0, .column = 1}},
        {.control = "TxtBért", .caption = "Bruttó összes", .tag = "(0)", .place = {.group = "osszesen", .row = 0, .column = 2}},
        {.control = "TxtNért1", .caption = "Nettó össz.", .tag = "(0)", .place = {.group = "osszesen", .row = 1, .column = 0}},
        {.control = "TxtÁért1", .caption = "ÁFA ért.", .tag = "(0)", .place = {.group = "osszesen", .row = 1, .column = 1}},
        {.control = "TxtBért1", .caption = "Bruttó össz.", .tag = "(0)", .place = {.group = "osszesen", .row = 1, .column = 2}},
        {.control = "CmbTételtípus", .kind = FieldKind::ListCombo, .caption = "Tétel típus", .tag = "<2>", .place = {.group = "tetel", .row = 0, .column = 0}},
        {.control = "TxtCikkszám", .caption = "Cikk", .tag = "<2>", .place = {.group = "tetel", .row = 0, .column = 1}, .column = "CIKKSZ"},
        {.control = "TxtTétel", .caption = "Tétel megnevezése", .tag = "<2>", .place = {.group = "tetel", .row = 1, .column = 0}, .column = "MEGN"},
        {.control = "CmbME", .kind = FieldKind::ListCombo, .caption = "Menny. E.", .tag = "<2>", .place = {.group = "tetel", .row = 1, .column = 1}, .column = "ME"},
        {.control = "TxtMenny", .caption = "Mennyiség", .tag = "<2>", .place = {.group = "tetel", .row = 2, .column = 0}, .column = "MENNY", .conversion = Conversion::AmountComma},
        {.control = "CmbÁFA", .kind = FieldKind::ListCombo, .caption = "ÁFA kulcs", .tag = "<2>", .place = {.group = "tetel", .row = 2, .column = 1}, .column = "AFA"},
        {.control = "TxtÁr", .caption = "Egység ár", .tag = "<2>", .place = {.group = "tetel", .row = 3, .column = 0}, .column = "AR", .conversion = Conversion::AmountComma},
        {.control = "TxtVTSZ", .caption = "Vámtarifaszám", .tag = "<2>", .place = {.group = "tetel", .row = 3, .column = 1}, .column = "VTSZ"},
        {.control = "TxtMell", .caption = "Melléklet", .tag = "<1><3>", .place = {.group = "tetel", .row = 4, .column = 0}},
        // its tab names the note on the screen; its caption names it where a refused store asks
        {.control = "TxtMegj", .kind = FieldKind::MultiLine, .caption = "Számla megjegyzés", .tag = "<4>", .column = "MEGJ"},
        {.control = "chkAFAtovabb", .kind = FieldKind::Check, .caption = "ÁFA áthárítás", .place = {.group = "mondatok", .column = 0}},
        {.control = "chkPenzforg", .kind = FieldKind::Check, .caption = "Pénzforgalmi elszámolás", .place = {.group = "mondatok", .column = 1}},
        {.control = "chkTovabbertekesit", .kind = FieldKind::Check, .caption = "Továbbértékesítés", .place = {.group = "mondatok", .column = 2}},
        {.control = "CmdB", .index = 0, .kind = FieldKind::Button, .caption = "Új", .tag = "<1>", .place = {.group = "gombok", .column = 0}},
        {.control = "CmdB", .index = 1, .kind = FieldKind::Button, .caption = "Módosít", .tag = "<1>", .place = {.group = "gombok", .column = 1}},
        {.control = "CmdB", .index = 2, .kind = FieldKind::Button, .caption = "Töröl", .tag = "<1>", .place = {.group = "gombok", .column = 2}},
        {.control = "CmdB", .index = 3, .kind = FieldKind::Button, .caption = "OK", .tag = "<2>", .place = {.group = "gombok", .column = 3}},
        {.control = "CmdB", .index = 4, .kind = FieldKind::Button, .caption = "Mégsem", .tag = "<2>", .place = {.group = "gombok", .column = 4}},
        {.control = "CmdB", .index = 5, .kind = FieldKind::Button, .caption = "Új számla", .tag = "<0>[280001]", .place = {.group = "gombok", .column = 5}},
        {.control = "CmdB", .index = 6, .kind = FieldKind::Button, .caption = "Jóváírás", .tag = "<0>[280002]", .place = {.group = "gombok", .column = 6}},
        {.control = "CmdB", .index = 7, .kind = FieldKind::Button, .caption = "Nyomtat.", .tag = "<1><3>", .place = {.group = "gombok", .column = 7}},
        {.control = "CmdB", .index = 8, .kind = FieldKind::Button, .caption = "OK", .tag = "<4>", .place = {.group = "gombok", .column = 8}},
        {.control = "CmdB", .index = 9, .kind = FieldKind::Button, .caption = "Módosítás", .tag = "<1><3>", .place = {.group = "gombok", .column = 9}},
        {.control = "CmdB", .index = 10, .kind = FieldKind::Button, .caption = "Másolat", .tag = "<0>[280003]", .place = {.group = "gombok", .column = 10}},
        {.control = "CmdB", .index = 11, .kind = FieldKind::Button, .caption = "Gyűjtő", .tag = "<1>", .place = {.group = "gombok", .column = 11}},
        {.control = "cmbFolyamatos", .kind = FieldKind::Button, .caption = "Folyamatos számlák generálása", .place = {.group = "gombok", .column = 12}},
    };
    // clang-format on
    return t;
}

namespace {
// The line entry's fields stand in the group "tetel".
bool isLineField(const FieldSpec& f) {
    // The group name alone decides, so moving a control with a column into or out of "tetel" also
    // moves it between the two tables below. The pointers are wrapped to compare the text; a bare
    // comparison would compare addresses.
    return QLatin1String(f.place.group) == QLatin1String("tetel");
}
}  // namespace

// Picks the entries with a database column outside the line group: PARTNER, SZKELT, SZTELJ,
// FIZHAT, FIZMOD, BANKSZLA and MEGJ. These are the same seven columns as
// InvoiceEditor::headerKeys(), and a column added to one has to be added to the other, or
// shownHeader() gives no value for the field. Currency and rate have no column here, so they are
// not among them; the editor stores them through storeRate().
FieldTable invoiceHeaderFields() {
    FieldTable out;
    // The test reads the first character of the column name, so an entry without a column must
    // hold an empty string, not a null pointer.
    for (const FieldSpec& f : invoiceWindowFields())
        if (*f.column && !isLineField(f)) out << f;
    return out;
}

// The counterpart for the line entry: CIKKSZ, MEGN, ME, MENNY, AFA, AR and VTSZ. CmbTételtípus and
// TxtMell stand in the same group but name no column, so they are left out. Like the header's,
// this table is built anew on each call and belongs to the caller, in the order of the full table.
FieldTable invoiceLineFields() {
    FieldTable out;
    for (const FieldSpec& f : invoiceWindowFields())
        if (*f.column && isLineField(f)) out << f;
    return out;
}

}  // namespace kelvora::invoicing
