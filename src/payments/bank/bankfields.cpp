/*
 * Describes the two variants of the bank window, Newer and Older, as data: fields with their
 * places and columns, tab captions, partner types and grid columns. One static table holds the
 * fields of both variants; bankFields picks out the rows of the window asked for, and the narrower
 * field lists are filtered from its result by group name and column. The list functions for
 * statements and items match gridColumns by position, so a change to one side has to be made on
 * the other as well. Nothing here reads the database, and the table is not altered once built.
 */
#include "payments/bank/bankfields.h"

#include "common/widgets/pickers.h"

namespace kelvora::payments {

namespace {

// The values are bits, so Both (3 = 1 + 2) matches the mask of either window in bankFields: 3 & 1
// gives 1 and 3 & 2 gives 2, while NewerOnly against the older mask gives 1 & 2 = 0 and the row is
// dropped. A third window would need the next free bit, 4, and Both widened to include it.
enum Windows { Both = 3, NewerOnly = 1, OlderOnly = 2 };

// One row of the table. A row that gives the field alone appears in both windows. Where just the
// caption differs, olderCaption is enough; where the kind, column, entries or place differ, the
// control is written twice, once NewerOnly and once OlderOnly, as txtOsszeg is with Amount and
// Number. Such a pair must not overlap, or one window would get the control twice.
struct BankField {
    FieldSpec field;
    Windows windows = Both;
    // Null leaves the shared caption in force. bankFields looks at this for the older window only,
    // so it has no effect on a NewerOnly row.
    const char* olderCaption = nullptr;  // the older window's caption where it differs
};

// The items member takes a function rather than a list, so the grids, which have no fixed entries,
// name one that returns an empty list.
QStringList noItems() {
    return {};
}
// CmbPTípus sets itemDataIsPosition, so the place of an entry in this list is its code: "Ügyfél"
// 0, "Biztosító" 1, "Egyéb" 2, "Jutalék" 3, "Csekkszám" 4, "Ügyfél (2)" 5. A new entry belongs at
// the end, as one put in the middle would shift the codes behind it.
QStringList newerPartnerTypes() {
    return {QStringLiteral("Ügyfél"),  QStringLiteral("Biztosító"), QStringLiteral("Egyéb"),
            QStringLiteral("Jutalék"), QStringLiteral("Csekkszám"), QStringLiteral("Ügyfél (2)")};
}
// These are the first three entries of the newer list in the same order, so codes 0 to 2 mean the
// same partner type in both windows. Keep the two lists in step when either one changes.
QStringList olderPartnerTypes() {
    return {QStringLiteral("Ügyfél"), QStringLiteral("Biztosító"), QStringLiteral("Egyéb")};
}
// CmbTípus names the column Tipus and takes the position as its code, so "Azonosító nélküli" is 0
// and "Csekk" is 3. Moving an entry would make payer rows already stored show a different type.
QStringList entryTypes() {
    return {QStringLiteral("Azonosító nélküli"), QStringLiteral("Nem olvasható"), QStringLiteral("Számla"),
            QStringLiteral("Csekk")};
}
// The position is the code that KerAdat carries, from 0 for the cheque number to 3 for the
// contract identifier. Code that tells the kinds of search apart by number depends on this order.
QStringList searchKinds() {
    return {QStringLiteral("Elsődíjas csekk száma"), QStringLiteral("Rendszám"), QStringLiteral("Ügyfél"),
            QStringLiteral("Szerződés azonosító")};
}
// Incoming is 0 and forwarding is 1. CmbRTípus names no column, so the choice is not among the
// fields payerEntryFields returns.
QStringList transferTypes() {
    return {QStringLiteral("Bejövő utalás"), QStringLiteral("Továbbutalás")};
}

// Takes the parts of a Place in a fixed order so that a table row fits on one line. The column and
// span can be left off: at(0, "Frame3b", 1, 6, 2) is tab 0, row 1, column 6, span 2, while at(0,
// "Frame3", 1) is row 1, column 0, span 1. Pass a string literal as group, since it has to live as
// long as the table does.
constexpr Place at(int tab, const char* group, int row, int column = 0, int span = 1) {
    return Place{.tab = tab, .group = group, .row = row, .column = column, .span = span};
}

// The frame outside the tabs where one breakdown row is entered.
constexpr int kBreakdownTab = 9;

// The local static is built on the first call and then shared by reference. Lists made from it
// keep the order of its rows. Control names repeat, so CmdB and FGData entries are told apart by
// .index, and the FGData index is also the number gridColumns takes. Group names are compared as
// whole text by the filters further down: "Frame3" holds the item's fields, "Frame3b" its buttons
// and "Frame3g" its grids. Renaming a group here without changing its filter would leave that
// filter's list empty.
const QVector<BankField>& allFields() {
    // clang-format off
    static const QVector<BankField> t = {
        // Tab 0: accounts, statements, items, ledger export.
        {{.control = "FGData", .index = 0, .kind = FieldKind::Grid, .place = at(0, "Fram0", 0), .items = noItems}},
        {{.control = "FGData", .index = 3, .kind = FieldKind::Grid, .place = at(0, "Fram1g", 0), .items = noItems}},

        {{.control = "txtKivonatszam", .kind = FieldKind::Text, .caption = "Tétel száma:", .place = at(0, "Frame3", 0), .captionName = "Label1", .captionIndex = 0, .widthChars = 10}, NewerOnly},
        // the older window's item stores its number
        {{.control = "txtKivonatszam", .kind = FieldKind::Text, .caption = "Tétel száma", .place = at(0, "Frame3", 0), .column = "KivonatSzam", .captionName = "Label1", .captionIndex = 0, .widthChars = 10}, OlderOnly},
        {{.control = "txtErteknap", .kind = FieldKind::Date, .caption = "Értéknap:", .place = at(0, "Frame3", 0, 1), .column = "Erteknap", .captionName = "Label1", .captionIndex = 2, .widthChars = 11}},
        {{.control = "txtOsszeg", .index = 1, .kind = FieldKind::Amount, .caption = "Terhelt/jóváírt összeg:", .place = at(0, "Frame3", 0, 2), .column = "Osszeg", .captionName = "Label1", .captionIndex = 3, .widthChars = 14}, NewerOnly},
        // the older window filters the typed text as a number field does ("12,5" reads 12.5)
        {{.control = "txtOsszeg", .index = 1, .kind = FieldKind::Number, .caption = "Terhelt/jóváírt összeg:", .place = at(0, "Frame3", 0, 2), .column = "Osszeg", .captionName = "Label1", .captionIndex = 3, .widthChars = 14}, OlderOnly},
        {{.control = "CmbJogcím", .kind = FieldKind::ListCombo, .caption = "Jogcím:", .place = at(0, "Frame3", 1), .column = "Jogcim", .captionName = "Lbl", .captionIndex = 13, .widthChars = 24}, Both, "Jogcím"},
        {{.control = "CmbPTípus", .kind = FieldKind::CodeCombo, .place = at(0, "Frame3", 1, 1), .items = newerPartnerTypes, .itemDataIsPosition = true}, NewerOnly},
        {{.control = "CmbPTípus", .kind = FieldKind::CodeCombo, .place = at(0, "Frame3", 1, 1), .items = olderPartnerTypes, .itemDataIsPosition = true}, OlderOnly},
        {{.control = "CmbUgyf", .kind = FieldKind::Picker, .place = at(0, "Frame3", 1, 2), .picker = {7, 0, 3, kUgyfelOszlopSzelessegek}, .widthChars = 24}},
        {{.control = "CmbBiztosítók", .kind = FieldKind::ListCombo, .place = at(0, "Frame3", 2, 2), .widthChars = 24}},
        {{.control = "CmbCsekk", .kind = FieldKind::ListCombo, .place = at(0, "Frame3", 2, 1), .widthChars = 20}},
        {{.control = "TxtCsekk", .kind = FieldKind::Text, .caption = "Csekkszám:", .place = at(0, "Frame3", 2), .captionName = "Lbl", .captionIndex = 16, .widthChars = 16}, Both, "Csekkszám"},
        {{.control = "TxtNév", .kind = FieldKind::Text, .caption = "Név", .place = at(0, "Frame3", 3), .captionName = "Lbl", .captionIndex = 20, .widthChars = 24}, OlderOnly},
        {{.control = "TxtIrsz", .kind = FieldKind::Text, .caption = "Cím", .place = at(0, "Frame3", 4), .captionName = "Lbl", .captionIndex = 21, .widthChars = 5}, OlderOnly},
        {{.control = "TxtVáros", .kind = FieldKind::Text, .place = at(0, "Frame3", 4, 1), .widthChars = 16}, OlderOnly},
        {{.control = "TxtUtca", .kind = FieldKind::Text, .place = at(0, "Frame3", 4, 2), .widthChars = 24}, OlderOnly},
        {{.control = "Lbl", .index = 17, .kind = FieldKind::Display, .place = at(0, "Frame3", 3, 2)}, OlderOnly},
        {{.control = "TxtKimenő", .kind = FieldKind::Text, .caption = "Kimenő összeg", .place = at(0, "Frame3", 5), .captionName = "Lbl", .captionIndex = 15, .widthChars = 12}},
        {{.control = "Lbl", .index = 14, .kind = FieldKind::Display, .caption = "Összesen : 0", .place = at(0, "Frame3", 5, 1)}},
        {{.control = "LblÖsszeg", .kind = FieldKind::Display, .caption = "Összesen: 0", .place = at(0, "Frame3", 5, 2)}},
        {{.control = "CmdB", .index = 5, .kind = FieldKind::Button, .caption = "Új", .place = at(0, "Frame3b", 0, 0)}},
        {{.control = "CmdB", .index = 6, .kind = FieldKind::Button, .caption = "Módosít", .place = at(0, "Frame3b", 0, 1)}},
        {{.control = "CmdB", .index = 7, .kind = FieldKind::Button, .caption = "Törlés", .place = at(0, "Frame3b", 0, 2)}},
        {{.control = "CmdB", .index = 4, .kind = FieldKind::Button, .caption = "Mégsem", .place = at(0, "Frame3b", 0, 3)}},
        {{.control = "CmdB", .index = 8, .kind = FieldKind::Button, .caption = "Rögzít", .place = at(0, "Frame3b", 0, 4)}},
        {{.control = "CmdB", .index = 15, .kind = FieldKind::Button, .caption = "Mind", .tag = "", .place = at(0, "Frame3b", 0, 5)}},
        {{.control = "CmdB", .index = 16, .kind = FieldKind::Button, .caption = "Egyik sem", .place = at(0, "Frame3b", 0, 6)}},
        {{.control = "CmdB", .index = 17, .kind = FieldKind::Button, .caption = "Fordít", .place = at(0, "Frame3b", 0, 7)}},
        {{.control = "CmdB", .index = 18, .kind = FieldKind::Button, .caption = "Átír", .place = at(0, "Frame3b", 0, 8)}},
        {{.control = "CmdB", .index = 23, .kind = FieldKind::Button, .caption = "Bizt nevek javítása", .place = at(0, "Frame3b", 1, 0, 2)}, OlderOnly, "Bizt nevek"},
        // the newer window has the button too, with no action of its own
        {{.control = "CmdB", .index = 23, .kind = FieldKind::Button, .caption = "Bizt nevek javítása", .place = at(0, "Frame3b", 2, 0, 2)}, NewerOnly},
        {{.control = "CmdB", .index = 24, .kind = FieldKind::Button, .caption = "Új részletezősor", .place = at(0, "Frame3b", 1, 0, 2)}, NewerOnly},
        {{.control = "CmdB", .index = 25, .kind = FieldKind::Button, .caption = "Sor törlése", .place = at(0, "Frame3b", 1, 2, 2)}, NewerOnly},
        {{.control = "CmdB", .index = 26, .kind = FieldKind::Button, .caption = "Sor módosítása", .place = at(0, "Frame3b", 1, 4, 2)}, NewerOnly},
        {{.control = "CmdB", .index = 27, .kind = FieldKind::Button, .caption = "Feladási fájl generálása", .place = at(0, "Frame3b", 1, 6, 2)}, NewerOnly},
        {{.control = "CmdFokFelad_szamla", .kind = FieldKind::Button, .caption = "Főkönyvi feladás", .place = at(0, "Frame3b", 1, 8)}, NewerOnly},
        {{.control = "FGData", .index = 1, .kind = FieldKind::Grid, .place = at(0, "Frame3g", 0), .items = noItems}},
        {{.control = "FGData", .index = 4, .kind = FieldKind::Grid, .place = at(0, "Frame3g", 1), .items = noItems}},

        {{.control = "CmdFokFelad", .kind = FieldKind::Button, .caption = "Főkönyvi feladás", .place = at(0, "Fram3", 0, 0, 2)}},
        {{.control = "TxtFokKezd", .kind = FieldKind::Date, .caption = "Dátum:", .place = at(0, "Fram3", 1), .captionName = "Lbl", .captionIndex = 22, .widthChars = 11}, Both, "Dátum"},
        {{.control = "TxtFokVeg", .kind = FieldKind::Date, .place = at(0, "Fram3", 1, 1), .widthChars = 11}},
        {{.control = "TxtÁllomány", .kind = FieldKind::Text, .caption = "Állomány generálás:", .place = at(0, "Fram3", 2), .captionName = "Lbl", .captionIndex = 23, .widthChars = 6}, Both, "Állomány generálás"},
        {{.control = "CmdB", .index = 19, .kind = FieldKind::Button, .caption = "Generálás", .place = at(0, "Fram3", 2, 1)}},

        // Tab 1: the postal and manual payments of the cheque work. A typed payment's fields
        // name the columns of its payer row (D_BefizetokOsszevontLista) they show: the insurer
        // and the mode by name, the payer by client code, the amount of an incoming payment.
        {{.control = "cmbPEKvalaszt", .kind = FieldKind::Button, .caption = "PEK fájl kiválasztása", .place = at(1, "fraLista", 0)}},
        {{.control = "cmdBetoltes", .kind = FieldKind::Button, .caption = "A fenti lista betöltése", .place = at(1, "fraLista", 0, 1)}},
        {{.control = "Label6", .index = 0, .kind = FieldKind::Display, .caption = "Beérkezett összesen:", .place = at(1, "fraListab", 0)}},
        {{.control = "Label6", .index = 1, .kind = FieldKind::Display, .place = at(1, "fraListab", 0, 1)}},
        {{.control = "Command1", .kind = FieldKind::Button, .caption = "Listák lekérdezése", .place = at(1, "fraFeldolgozas", 0)}},
        {{.control = "txtDatum", .kind = FieldKind::Date, .place = at(1, "fraFeldolgozas", 0, 1), .widthChars = 11}},
        {{.control = "cmbFeldolgoz", .kind = FieldKind::Button, .caption = "Listák feldolgozása", .place = at(1, "fraFeldolgozas", 0, 2)}},
        {{.control = "CmbTípus", .kind = FieldKind::CodeCombo, .caption = "Típus:", .place = at(1, "fraAzonNelkuliRogz", 0), .column = "Tipus", .items = entryTypes, .itemDataIsPosition = true, .captionName = "Lbl", .captionIndex = 0}, Both, "Felvitel típusa"},
        {{.control = "CmbRTípus", .kind = FieldKind::CodeCombo, .caption = "Utalás típusa:", .place = at(1, "fraAzonNelkuliRogz", 0, 1), .items = transferTypes, .itemDataIsPosition = true, .captionName = "Lbl", .captionIndex = 24}, Both, "Típus:"},
        {{.control = "txtBefizAzon", .kind = FieldKind::Text, .caption = "Azonosító:", .place = at(1, "fraAzonNelkuliRogz", 1), .column = "oszlop2", .captionName = "Label2", .widthChars = 16}, Both, "Biz.szám:"},
        {{.control = "Keresett", .kind = FieldKind::Picker, .caption = "Ügyfél:", .place = at(1, "fraAzonNelkuliRogz", 1, 1), .column = "ugyfelid", .picker = {7, 0, 3, kUgyfelOszlopSzelessegek}, .captionName = "Lbl", .captionIndex = 5, .widthChars = 24}, Both, "Befizető:"},
        {{.control = "BiztositoCB", .kind = FieldKind::ListCombo, .caption = "Biztosító:", .place = at(1, "fraAzonNelkuliRogz", 2), .column = "biztosito", .captionName = "Lbl", .captionIndex = 1, .widthChars = 20}},
        {{.control = "ModozatC", .kind = FieldKind::ListCombo, .caption = "Módozat:", .place = at(1, "fraAzonNelkuliRogz", 2, 1), .column = "modozat", .captionName = "Lbl", .captionIndex = 2, .widthChars = 16}},
        {{.control = "txtRendszam", .kind = FieldKind::Text, .caption = "Rendszám:", .place = at(1, "fraAzonNelkuliRogz", 3), .column = "rendszam", .captionName = "Lbl", .captionIndex = 3, .widthChars = 8}},
        {{.control = "txtBefizeto", .kind = FieldKind::Text, .caption = "Befizető:", .place = at(1, "fraAzonNelkuliRogz", 3, 1), .widthChars = 24}, Both, ""},
        {{.control = "txtBefizDat", .kind = FieldKind::Date, .caption = "Befizetés napja:", .place = at(1, "fraAzonNelkuliRogz", 4), .column = "BankkivonatDatum", .captionName = "Label4", .widthChars = 11}, Both, "Befizetés kelte:"},
        {{.control = "txtBefizOsszegAzonNelk", .kind = FieldKind::Amount, .caption = "Összeg:", .place = at(1, "fraAzonNelkuliRogz", 4, 1), .column = "dijeloleg", .captionName = "Lbl", .captionIndex = 4, .widthChars = 12}, Both, "A befizetett összeg:"},
        {{.control = "CmdB", .index = 0, .kind = FieldKind::Button, .caption = "Új", .place = at(1, "fraAzonNelkuliRogzb", 0, 0)}},
        {{.control = "CmdB", .index = 1, .kind = FieldKind::Button, .caption = "Módosít", .place = at(1, "fraAzonNelkuliRogzb", 0, 1)}},
        {{.control = "CmdB", .index = 2, .kind = FieldKind::Button, .caption = "Töröl", .place = at(1, "fraAzonNelkuliRogzb", 0, 2)}},
        {{.control = "CmdB", .index = 3, .kind = FieldKind::Button, .caption = "Mégsem", .place = at(1, "fraAzonNelkuliRogzb", 0, 3)}},
        {{.control = "CmdB", .index = 9, .kind = FieldKind::Button, .caption = "Rögzítés", .place = at(1, "fraAzonNelkuliRogzb", 0, 4)}},
        {{.control = "cmdBeNemFizetettek", .kind = FieldKind::Button, .caption = "Szerződés nélküli befizetések", .place = at(1, "tab1b", 0)}},
        {{.control = "Lbl", .index = 7, .kind = FieldKind::Display, .place = at(1, "Frame1", 0)}},
        {{.control = "Label6", .index = 2, .kind = FieldKind::Display, .place = at(1, "Frame1", 0, 1)}},
        {{.control = "FGData", .index = 2, .kind = FieldKind::Grid, .place = at(1, "Frame2", 0), .items = noItems}},
        {{.control = "Label5", .index = 1, .kind = FieldKind::Display, .caption = "A bankkivonatra rögzített tételek összege:", .place = at(1, "Frame2b", 0)}},
        {{.control = "Label6", .index = 3, .kind = FieldKind::Display, .place = at(1, "Frame2b", 0, 1)}},
        {{.control = "CmdB1", .index = 0, .kind = FieldKind::Button, .caption = "Nem lezárt tételek behalmozása", .place = at(1, "tab1cmd", 0, 0)}},
        {{.control = "CmdB1", .index = 1, .kind = FieldKind::Button, .caption = "Tétel kivétele", .place = at(1, "tab1cmd", 0, 1)}},
        {{.control = "CmdB1", .index = 2, .kind = FieldKind::Button, .caption = "Tételek rögzítése", .place = at(1, "tab1cmd", 1, 0)}},
        {{.control = "CmdB1", .index = 3, .kind = FieldKind::Button, .caption = "Kilépés javításból", .place = at(1, "tab1cmd", 1, 1)}},
        {{.control = "cmbKilep", .kind = FieldKind::Button, .caption = "Kilép", .place = at(1, "tab1cmd", 2, 0)}},
        {{.control = "cmbFeldolgozasExcelbe", .index = 0, .kind = FieldKind::Button, .caption = "Rögzít", .place = at(1, "fraUtalasraVaroTetelekb", 0, 0)}, NewerOnly},
        {{.control = "cmbFeldolgozasExcelbe", .index = 1, .kind = FieldKind::Button, .caption = "Rögzít", .place = at(1, "fraUtalasraVaroTetelekb", 0, 1)}, NewerOnly},
        {{.control = "cmbFeldolgozasExcelbe", .index = 2, .kind = FieldKind::Button, .caption = "Ajánlatszám nélküliek excelbe", .place = at(1, "fraUtalasraVaroTetelekb", 0, 2)}, NewerOnly},

        // Tab 2: the difference list.
        {{.control = "TxtCsk", .kind = FieldKind::Text, .caption = "Csekkszám:", .place = at(2, "Frame4", 0), .widthChars = 16}},
        {{.control = "TxtHatárnap", .kind = FieldKind::Date, .caption = "Értéknap:", .place = at(2, "Frame4", 0, 1), .widthChars = 11}},
        {{.control = "TxtHatárnap1", .kind = FieldKind::Date, .caption = "-", .place = at(2, "Frame4", 0, 2), .widthChars = 11}},
        {{.control = "CmbBoxÜT", .kind = FieldKind::Picker, .caption = "Ügyfél:", .place = at(2, "Frame4", 0, 3), .picker = {7, 0, 3, kUgyfelOszlopSzelessegek}, .widthChars = 24}, Both, "Ügyfél"},
        {{.control = "Command2", .kind = FieldKind::Button, .caption = "Lekérdez", .place = at(2, "Frame4", 0, 4)}},
        {{.control = "CheckBox1", .kind = FieldKind::Check, .caption = "Összes tételt", .place = at(2, "Frame4", 1)}},
        {{.control = "Command3", .kind = FieldKind::Button, .caption = "Nyomtat", .place = at(2, "Frame4", 1, 1)}},
        {{.control = "CmdB", .index = 21, .kind = FieldKind::Button, .caption = "Ajánlat nélküli továbbutalások -> excelbe", .place = at(2, "Frame4", 1, 2)}},
        {{.control = "CmdB", .index = 22, .kind = FieldKind::Button, .caption = "Exportálás->Excel", .place = at(2, "Frame4", 1, 3)}},
        {{.control = "Command5", .kind = FieldKind::Button, .caption = "Plumaknak lista excelbe", .place = at(2, "Frame4", 1, 4)}},
        {{.control = "FGData", .index = 5, .kind = FieldKind::Grid, .place = at(2, "Frame4g", 0), .items = noItems}},
        {{.control = "FGData", .index = 6, .kind = FieldKind::Grid, .place = at(2, "Frame4g", 1), .items = noItems}},

        // Tab 3 (older window): forwarding batches.
        {{.control = "Label3", .kind = FieldKind::Display, .caption = "Label3", .place = at(3, "Fram4", 0)}, OlderOnly},
        {{.control = "FGData", .index = 7, .kind = FieldKind::Grid, .place = at(3, "Fram4", 1), .items = noItems}, OlderOnly},
        {{.control = "CmdB", .index = 20, .kind = FieldKind::Button, .caption = "Lezárás", .place = at(3, "Fram5b", 0)}, OlderOnly},
        {{.control = "Command4", .kind = FieldKind::Button, .caption = "Nyomtatás", .place = at(3, "Fram5b", 0, 1)}, OlderOnly},
        {{.control = "FGData", .index = 8, .kind = FieldKind::Grid, .place = at(3, "Fram5", 0), .items = noItems}, OlderOnly},

        // The invoicing tab (newer window).
        {{.control = "CmdB", .index = 28, .kind = FieldKind::Button, .caption = "Számlázandó tételek lekérése", .place = at(4, "szamlazas", 0)}, NewerOnly},
        {{.control = "CmdB", .index = 29, .kind = FieldKind::Button, .caption = "Minden kijelölést töröl", .place = at(4, "szamlazas", 0, 1)}, NewerOnly},
        {{.control = "CmdB", .index = 30, .kind = FieldKind::Button, .caption = "Mindent kijelöl", .place = at(4, "szamlazas", 0, 2)}, NewerOnly},
        {{.control = "Command6", .kind = FieldKind::Button, .caption = "Számlanyomtatás", .place = at(4, "szamlazas", 0, 3)}, NewerOnly},
        {{.control = "FGData", .index = 9, .kind = FieldKind::Grid, .place = at(4, "szamlazasg", 0), .items = noItems}, NewerOnly},

        // The money search (newer window).
        {{.control = "KerAdat", .kind = FieldKind::CodeCombo, .caption = "Melyik adatra keressen:", .place = at(5, "Picture1", 0), .items = searchKinds, .itemDataIsPosition = true}, NewerOnly},
        {{.control = "Keresendő", .kind = FieldKind::Picker, .caption = "A keresett érték:", .place = at(5, "Picture1", 0, 1), .picker = {7, 0, 3, kUgyfelOszlopSzelessegek}, .widthChars = 24}, NewerOnly},
        {{.control = "lblOsszBefiz", .kind = FieldKind::Display, .place = at(5, "Picture1b", 0)}, NewerOnly},
        {{.control = "lblOsszUtalas", .kind = FieldKind::Display, .place = at(5, "Picture1b", 0, 1)}, NewerOnly},
        {{.control = "lblEgyebInfo", .kind = FieldKind::Display, .place = at(5, "Picture1b", 0, 2)}, NewerOnly},

        // The breakdown frame (newer window).
        {{.control = "txtBankR_csekkazon", .kind = FieldKind::Text, .caption = "Csekkazonosító:", .place = at(kBreakdownTab, "fraBanktételRészletező", 0), .column = "CsekkAzon", .widthChars = 16}, NewerOnly},
        {{.control = "cmbBankR_biztosito", .kind = FieldKind::Text, .caption = "Biztosító:", .place = at(kBreakdownTab, "fraBanktételRészletező", 0, 1), .column = "Biztosito", .widthChars = 24}, NewerOnly},
        {{.control = "cmbBankR_modozat", .kind = FieldKind::Text, .caption = "Módozat:", .place = at(kBreakdownTab, "fraBanktételRészletező", 1), .column = "Modozat", .widthChars = 16}, NewerOnly},
        {{.control = "txtBankR_rendszam", .kind = FieldKind::Text, .caption = "Rendszám:", .place = at(kBreakdownTab, "fraBanktételRészletező", 1, 1), .column = "Rendszam", .widthChars = 10}, NewerOnly},
        {{.control = "cmbBankR_szerzodo", .kind = FieldKind::Text, .caption = "Szerződő neve:", .place = at(kBreakdownTab, "fraBanktételRészletező", 2, 0, 2), .column = "SzerzodoNeve", .widthChars = 30}, NewerOnly},
        {{.control = "txtBankR_IrSzam", .kind = FieldKind::Text, .caption = "Szerződő címe:", .place = at(kBreakdownTab, "fraBanktételRészletező", 3), .column = "SzerzCimIrszam", .widthChars = 5}, NewerOnly},
        {{.control = "txtBankR_Varos", .kind = FieldKind::Text, .place = at(kBreakdownTab, "fraBanktételRészletező", 3, 1), .column = "SzerzCimVaros", .widthChars = 16}, NewerOnly},
        {{.control = "txtBankR_Utca", .kind = FieldKind::Text, .place = at(kBreakdownTab, "fraBanktételRészletező", 4, 0, 2), .column = "SzerzCimUtca", .widthChars = 30}, NewerOnly},
        {{.control = "txtBankR_Osszeg", .kind = FieldKind::Text, .caption = "Jóváírt/terhelt összeg:", .place = at(kBreakdownTab, "fraBanktételRészletező", 5), .column = "Befizetett", .conversion = Conversion::AmountComma, .widthChars = 12}, NewerOnly},
        {{.control = "txtBankR_Ktvszam", .kind = FieldKind::Text, .caption = "Kötvényszám:", .place = at(kBreakdownTab, "fraBanktételRészletező", 5, 1), .column = "KtvSzam", .widthChars = 16}, NewerOnly},
        {{.control = "txtBankR_Ajanlatszam", .kind = FieldKind::Text, .caption = "Ajánlatszám:", .place = at(kBreakdownTab, "fraBanktételRészletező", 6), .column = "Ajanlatszam", .widthChars = 16}, NewerOnly},
        {{.control = "txtBankR_Datum", .kind = FieldKind::Date, .caption = "Befizetés napja:", .place = at(kBreakdownTab, "fraBanktételRészletező", 6, 1), .column = "BefizetesDatum", .widthChars = 11}, NewerOnly},
        {{.control = "cmbBankR_Rogzit", .kind = FieldKind::Button, .caption = "Rögzít", .place = at(kBreakdownTab, "fraBanktételRészletezőb", 0)}, NewerOnly},
        {{.control = "cmbBankR_Megsem", .kind = FieldKind::Button, .caption = "Mégsem", .place = at(kBreakdownTab, "fraBanktételRészletezőb", 0, 1)}, NewerOnly},
    };
    // clang-format on
    return t;
}

}  // namespace

// Gives the fields of one window in table order. A control written once for each window, such as
// txtKivonatszam, comes out a single time, in the form meant for that window. The table is walked
// again on each call and the result is a new list, so a caller may change what it gets.
FieldTable bankFields(BankWindowKind kind) {
    const Windows mine = kind == BankWindowKind::Newer ? NewerOnly : OlderOnly;
    FieldTable out;
    for (const BankField& f : allFields()) {
        // CmbPTípus shows the test at work: with the newer mask 1, its NewerOnly row gives 1 & 1 =
        // 1 and stays, while its OlderOnly row gives 2 & 1 = 0 and is skipped.
        if (!(f.windows & mine)) continue;
        // A copy is needed because the caption may be replaced next. Writing into the shared table
        // would carry the older captions over to the newer window on later calls.
        FieldSpec s = f.field;
        // In the older window txtBefizAzon changes from "Azonosító:" to "Biz.szám:", while
        // BiztositoCB, which has no older caption, keeps "Biztosító:".
        if (kind == BankWindowKind::Older && f.olderCaption) s.caption = f.olderCaption;
        out << s;
    }
    return out;
}

// The fields of a typed payment that have a column in the payer row. Eight of the ten fields in
// the group qualify, as CmbRTípus and txtBefizeto name no column. The whole group belongs to both
// windows, so kind changes captions only, not which fields are returned or their order.
FieldTable payerEntryFields(BankWindowKind kind) {
    FieldTable out;
    // The group must match in full, which keeps out the buttons in "fraAzonNelkuliRogzb". The
    // column test reads the first character through the pointer, so a field's column must never be
    // null, even where it has none to name.
    for (const FieldSpec& f : bankFields(kind))
        if (QString::fromUtf8(f.place.group) == QLatin1String("fraAzonNelkuliRogz") && *f.column) out << f;
    return out;
}

// Takes no kind because the breakdown frame is NewerOnly; asking for the older window's fields
// would give an empty list. All twelve fields of the group name a column, so the column test
// removes none of them today, but it would leave out a field added without one.
FieldTable breakdownRowFields() {
    FieldTable out;
    // The group name has accented letters, so it is compared with a QStringLiteral. QLatin1String,
    // used by the other two filters for plain names, would read each UTF-8 byte as a character of
    // its own; no group would match, and the list would be empty without an error.
    for (const FieldSpec& f : bankFields(BankWindowKind::Newer))
        if (QString::fromUtf8(f.place.group) == QStringLiteral("fraBanktételRészletező") && *f.column)
            out << f;
    return out;
}

// The fields of a statement item that map to a column. The older window gives four: KivonatSzam,
// Erteknap, Osszeg and Jogcim. The newer one gives three, as its txtKivonatszam names no column.
// Osszeg is an Amount field in the newer window and a Number field in the older, so the kind
// passed here must be that of the window being read. The partner, cheque and outgoing amount
// fields of "Frame3" name no column and are left out.
FieldTable itemFields(BankWindowKind kind) {
    FieldTable out;
    for (const FieldSpec& f : bankFields(kind))
        if (QString::fromUtf8(f.place.group) == QLatin1String("Frame3") && *f.column) out << f;
    return out;
}

// Captions in tab order, the first three being common to both windows.
QStringList bankTabCaptions(BankWindowKind kind) {
    QStringList t = {QStringLiteral("Folyószámlakivonat kezelés"),
                     QStringLiteral("Banki pénzek összevezetése"), QStringLiteral("Eltérés lista")};
    // In the older window a caption's position equals the tab number used in the table, with
    // "Dijtovábbutalás" at 3. In the newer window that holds only up to 2: "Számlázás" is at
    // position 3 while its fields carry tab 4, and "Pénzkeresés" is at 4 while its fields carry
    // tab 5. The breakdown frame has no caption here because it lies outside the tabs.
    if (kind == BankWindowKind::Older) return t << QStringLiteral("Dijtovábbutalás");
    return t << QStringLiteral("Számlázás") << QStringLiteral("Pénzkeresés");
}

// Returns the same lists that fill CmbPTípus, so the name of a code can be found by position.
// Check the length first: code 4 is "Csekkszám" in the newer list, but the older list ends at 2.
QStringList partnerTypes(BankWindowKind kind) {
    return kind == BankWindowKind::Newer ? newerPartnerTypes() : olderPartnerTypes();
}

// Field names for the statement grid, in the order of the columns gridColumns gives for index 3:
// "kivonat" goes with "Azonosító", "datum" with "Dátum", and so on to "osszesen" with "Forgalom".
// Adding or moving a name here needs the same change there, or values would stand under the wrong
// heading.
QStringList statementListFields(BankWindowKind kind) {
    QStringList fields = {QStringLiteral("kivonat"), QStringLiteral("datum"), QStringLiteral("nyito"),
                          QStringLiteral("zaro"), QStringLiteral("osszesen")};
    // Added last so that positions 0 to 4 are the same in both windows. It pairs with the sixth
    // column of the newer grid 3, whose number is 0.
    if (kind == BankWindowKind::Newer) fields << QStringLiteral("id");
    return fields;
}

// Field names for the item grid, in the order of the columns for index 1: five in the older window
// and nine in the newer.
QStringList itemListFields(BankWindowKind kind) {
    QStringList fields = {QStringLiteral("nev"), QStringLiteral("Sorszam"), QStringLiteral("Osszeg"),
                          QStringLiteral("Erteknap"), QStringLiteral("FOKKONYV_AZON")};
    // These take positions 5 to 8. ID, Ptipus and Pneve pair with the three columns whose number
    // is 0 in the newer grid 1, and Jutalek pairs with "Jutalék" at 900. Dropping one of the three
    // would move Jutalek off its column.
    if (kind == BankWindowKind::Newer)
        fields << QStringLiteral("ID") << QStringLiteral("Ptipus") << QStringLiteral("Pneve")
               << QStringLiteral("Jutalek");
    return fields;
}

// index is the .index of an FGData control in the field table. The result is empty both for an
// index outside 0 to 9 and for a grid the given window does not have, so a caller has to allow for
// no columns. Entries whose number is 0 still take a position, and removing one would renumber the
// columns after it.
QVector<GridColumn> gridColumns(BankWindowKind kind, int index) {
    const bool older = kind == BankWindowKind::Older;
    switch (index) {
        case 0:
            return {{"Bankszámlaszám", 3000}, {"Bank", 1350}};
        case 1:
            // The older layout is the newer one cut off after "Fkny", in line with the five names
            // itemListFields gives for that window. Column positions 0 to 4 can therefore be used
            // without asking which window it is.
            if (older)
                return {
                    {"Jogcím", 1400}, {"Sorszám", 600}, {"Összeg", 900}, {"Értéknap", 1000}, {"Fkny", 500}};
            return {{"Jogcím", 1400}, {"Sorszám", 600}, {"Összeg", 900}, {"Értéknap", 1000}, {"Fkny", 500},
                    {"Azon", 0},      {"", 0},          {"", 0},         {"Jutalék", 900}};
        // One layout serves both windows, as FGData 2 is listed for both in the field table.
        case 2:
            return {{"Azonosító", 2000}, {"Ügyfél", 2000}, {"Érték", 1000}, {"ID", 600}};
        // Two columns are called "Azonosító" in the newer layout: the first pairs with "kivonat"
        // and the last with "id". Look them up by position, not by caption.
        case 3:
            if (older)
                return {{"Azonosító", 1200},
                        {"Dátum", 1100},
                        {"Nyitó", 1200},
                        {"Záró", 1200},
                        {"Forgalom", 1200}};
            return {{"Azonosító", 1200}, {"Dátum", 1100},    {"Nyitó", 1200},
                    {"Záró", 1200},      {"Forgalom", 1200}, {"Azonosító", 0}};
        // Both windows get the same eleven columns and differ only in the numbers at positions 2
        // and 3: "Azonosító" has 1500 in the older and 1860 in the newer, "Ügyfél" 1500 and 2200.
        // Code that addresses cells by position can thus be shared, with "Bejövő" at 4, "Kimenő"
        // at 5 and "Akt." at 7.
        case 4:
            return {{"", 0},
                    {"", 275},
                    {"Azonosító", older ? 1500 : 1860},
                    {"Ügyfél", older ? 1500 : 2200},
                    {"Bejövő", 1000},
                    {"Kimenő", 1000},
                    {"", 0},
                    {"Akt.", 1000},
                    {"Azon", 0},
                    {"", 0},
                    {"", 0}};
        // Grids 5 and 6 stand in the same group on the difference list tab, but their layouts are
        // unrelated: nine columns here and six in the next case. Neither depends on the window.
        case 5:
            return {{"Szerződő neve", 2000}, {"Módozat", 1000},   {"Rendszám", 900},
                    {"Biztosító", 1500},     {"Csekkszám", 1300}, {"Befizetés", 1100},
                    {"Kifizetés", 1100},     {"Egyenleg", 1100},  {"Ajánlat", 1200}};
        case 6:
            return {{"Bankszámlaszám", 2000}, {"Kivonat/Sorszám", 2000}, {"Biztosító", 2000},
                    {"Dátum", 1300},          {"Jóváírás", 1500},        {"Terhelés", 1500}};
        // Cases 7 and 8 belong to the forwarding tab, whose grids are OlderOnly in the field
        // table, so the newer window gets an empty list for both. The two conditions have to
        // agree: opening a grid to the newer window in the table alone would leave it without
        // columns.
        case 7:
            if (!older) return {};
            return {{"", 1200}, {"", 2000}};
        case 8:
            if (!older) return {};
            return {{"", 2000}, {"", 1400}, {"", 2000}, {"", 1100},
                    {"", 1100}, {"", 1400}, {"", 1200}, {"", 1200}};
        // The reverse of cases 7 and 8: the invoicing grid is NewerOnly. Positions 7 to 9,
        // "Befizetés kelte", "Azon" and "Kiválaszt", have 0 as their number, yet they count, which
        // puts "Befiz. dátum" at position 10 and not 7.
        case 9:
            if (older) return {};
            return {{"I/N", 350},          {"Szerződő neve", 3600}, {"Rendszám", 1400},
                    {"Módozat", 1350},     {"Biztosító", 2050},     {"Csekkszám", 2050},
                    {"Bef. összeg", 1560}, {"Befizetés kelte", 0},  {"Azon", 0},
                    {"Kiválaszt", 0},      {"Befiz. dátum", 1500}};
        default:
            return {};
    }
}

}  // namespace kelvora::payments
