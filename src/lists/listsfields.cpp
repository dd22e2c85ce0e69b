/*
 * Describes the input fields, grids and buttons of the list windows as constant tables, one
 * function per window, along with the functions that supply grid headings and combo entries. A
 * table is a function-local static, built on the first call and then shared by reference, so it
 * has to stay the same for every window that reads it. Heading functions are put into the tables
 * by name, not called there. A FieldForm made from a table, as in layOutListFields, lays the
 * controls out. A control is told apart by its name together with its index, and only within its
 * own table: Text1 is a date in one and a text in another.
 */
#include "lists/listsfields.h"

#include "lists/clientlist.h"

namespace kelvora::lists {

namespace {
// Short names for the field kinds used most, so that a table entry stays on one line; ListCombo
// and CodeCombo are written out where they occur.
constexpr auto T = FieldKind::Text;
constexpr auto D = FieldKind::Date;
constexpr auto P = FieldKind::Picker;
constexpr auto C = FieldKind::Check;
constexpr auto G = FieldKind::Grid;
constexpr auto B = FieldKind::Button;
// Passes on the entries of classificationEntries unchanged, so the classification choices are kept
// in one place and this table holds no copy of them.
QStringList classificationItems() {
    return classificationEntries();
}
}  // namespace

// The order is that of the columns countsByMainInsurer selects: the main insurer's name under the
// empty heading, then count and premium of life contracts, then the same pair for the others. A
// change of order there needs the same change here.
QStringList countHeadings() {
    return {QString(), QStringLiteral("Élet db"), QStringLiteral("Élet díj"), QStringLiteral("Nem élet db"),
            QStringLiteral("Nem élet díj")};
}

// Five columns like the count headings, with the life pair before the non-life pair, but each pair
// splits the commission into positive and negative instead of count and premium.
QStringList commissionHeadings() {
    return {QString(), QStringLiteral("Élet pozitív jutalék"), QStringLiteral("Élet negatív jutalék"),
            QStringLiteral("Nem élet pozitív jutalék"), QStringLiteral("Nem élet negatív jutalék")};
}

// Two of the grids share the count headings, one for the contracts brokered in the year and one
// for the year-end holdings; the third has the commission headings. The limit of four characters
// fits the years 1000 to 9999 that yearOf accepts, but does not by itself keep out a shorter or
// non-numeric entry, for which yearOf throws.
const FieldTable& supervisoryFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "txtJelentesEve", .kind = T, .caption = "Év:", .place = {.group = "ev"}, .widthChars = 8, .maxLength = 4},
        {.control = "cmbJelentesKeszites", .kind = B, .caption = "Jelentés készítése", .place = {.group = "ev", .column = 1}},
        {.control = "grdTargyevebenKozvetitett", .kind = G, .place = {.group = "kozvetitett"}, .items = countHeadings},
        {.control = "grdEvvegiZaroAllomany", .kind = G, .place = {.group = "allomany"}, .items = countHeadings},
        {.control = "grdJutalek", .kind = G, .place = {.group = "jutalek"}, .items = commissionHeadings},
        {.control = "cmdExcelOpen", .kind = B, .caption = "Az alábbi adatokból készült táblázat megnyitása Excelben", .place = {.group = "megnyit"}},
    };
    // clang-format on
    return t;
}

// Picker columns count from 0 and the width list has one entry per column. With five columns, text
// column 3 is the 180 pt one, while bound column 2 has width 0 and so supplies the value unseen.
// Text2 has no caption because it continues the row of Text1, the two reading as one period;
// dueDateList counts both end days in.
const FieldTable& dueDateFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Text3", .kind = T, .caption = "Mappa neve:", .place = {.row = 0}, .widthChars = 24},
        {.control = "ÜK1", .kind = P, .caption = "Üzletkötő:", .place = {.row = 1}, .picker = {.count = 5, .textColumn = 3, .boundColumn = 2, .widths = "0 pt;0 pt;0 pt;180 pt;40 pt"}, .widthChars = 30},
        {.control = "Text1", .kind = D, .caption = "Időszak:", .place = {.row = 2}, .suffix = "-tól", .widthChars = 11},
        {.control = "Text2", .kind = D, .place = {.row = 2, .column = 1}, .suffix = "-ig", .widthChars = 11},
        {.control = "Command1", .kind = B, .caption = "Listakészítés indítása", .place = {.row = 3}},
    };
    // clang-format on
    return t;
}

// Check1 has index 1 although no index 0 exists in this table, so it must be looked up with that
// index. Its span of 2 lets the long caption run over both date columns.
const FieldTable& agentListFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Check1", .index = 1, .kind = C, .caption = "Csak az aktív (még nem kiléptetett) üzletkötők kerüljenek a listába", .place = {.row = 0, .span = 2}},
        {.control = "Kezdete", .kind = D, .caption = "A teljesítményérékeléskor az alábbi időszak adatait mutassa:", .place = {.row = 1}, .suffix = "-tól", .widthChars = 11},
        {.control = "Vege", .kind = D, .place = {.row = 1, .column = 1}, .suffix = "-ig", .widthChars = 11},
        {.control = "cmdListakeszites", .kind = B, .caption = "Listakészítés", .place = {.row = 2}},
    };
    // clang-format on
    return t;
}

// The Datum fields form three ranges, an even index being the start and the next odd one the end:
// 0 and 1 mandate start, 2 and 3 mandate end, 4 and 5 next contact. filteredClients takes the
// first four at positions 5 to 8 but the last two at 10 and 11, since the classification sits at
// 9; index plus five is therefore wrong for the last pair.
const FieldTable& clientListFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "txtUgyfelnev", .kind = T, .caption = "Ügyfél neve:", .place = {.group = "nev", .row = 0}, .widthChars = 30},
        {.control = "Text1", .kind = T, .caption = "Lakcím/székhely: város:", .place = {.group = "szures", .row = 0}, .widthChars = 20},
        {.control = "Text2", .kind = T, .caption = "irányítószám:", .place = {.group = "szures", .row = 1}, .suffix = "-tól", .widthChars = 6},
        {.control = "Text3", .kind = T, .place = {.group = "szures", .row = 1, .column = 1}, .suffix = "-ig", .widthChars = 6},
        {.control = "Datum", .index = 0, .kind = D, .caption = "Megbízási szerződés kezdete:", .place = {.group = "szures", .row = 2}, .suffix = "-tól", .widthChars = 11},
        {.control = "Datum", .index = 1, .kind = D, .place = {.group = "szures", .row = 2, .column = 1}, .suffix = "-ig", .widthChars = 11},
        {.control = "Datum", .index = 2, .kind = D, .caption = "Megbízási szerződés vége:", .place = {.group = "szures", .row = 3}, .suffix = "-tól", .widthChars = 11},
        {.control = "Datum", .index = 3, .kind = D, .place = {.group = "szures", .row = 3, .column = 1}, .suffix = "-ig", .widthChars = 11},
        {.control = "Datum", .index = 4, .kind = D, .caption = "Következő megkeresés időpontja:", .place = {.group = "szures", .row = 4}, .suffix = "-tól", .widthChars = 11},
        {.control = "Datum", .index = 5, .kind = D, .place = {.group = "szures", .row = 4, .column = 1}, .suffix = "-ig", .widthChars = 11},
        {.control = "Osztályozás", .kind = FieldKind::CodeCombo, .caption = "Besorolás:", .place = {.group = "szures", .row = 5}, .items = classificationItems, .widthChars = 20},
        {.control = "Üzletkötő", .index = 0, .kind = P, .caption = "Üzletkötő:", .place = {.group = "szures", .row = 6}, .picker = {.count = 4, .textColumn = 3, .boundColumn = 2, .widths = "0 pt;0 pt;0 pt;150 pt"}, .widthChars = 30},
        {.control = "Check1", .index = 0, .kind = C, .caption = "Magánszemélyek", .place = {.group = "szures", .row = 7}},
        {.control = "Check1", .index = 1, .kind = C, .caption = "Cégek", .place = {.group = "szures", .row = 7, .column = 1}},
        {.control = "cmbFobiztosito", .kind = P, .caption = "Csak azon ügyfelek listázása, akiknek van élő szerződésük a következő biztosítónál:", .place = {.group = "fobizt", .row = 0}, .picker = {.count = 3, .textColumn = 0, .boundColumn = 1, .widths = "200 pt;0 pt;0 pt"}, .widthChars = 30},
        {.control = "cmdLista", .kind = B, .caption = "Listakészítés", .place = {.group = "gomb", .row = 0}},
    };
    // clang-format on
    return t;
}

// Twelve columns, of which 0 and 3 have an empty heading but still hold their place. Dropping one
// of the empty entries would shift the rest, moving the tick column "Pipa" from 11 to 10.
QStringList forwardingHeadings() {
    return {QString(),
            QStringLiteral("Ajánlatszám"),
            QStringLiteral("Ügyfél neve"),
            QString(),
            QStringLiteral("Ügyfél címe"),
            QStringLiteral("Módozat"),
            QStringLiteral("Rendszám"),
            QStringLiteral("Elsődíjas csekk"),
            QStringLiteral("Kezdet"),
            QStringLiteral("Éves díj"),
            QStringLiteral("Befiz. díj"),
            QStringLiteral("Pipa")};
}

// The indices 29 and 30 match the CmdB29 and CmdB30 members of FrmAjTovLista and are unrelated to
// the grid columns 0 and 1. Neither button has a caption in the table, and the period combo has no
// entries here.
const FieldTable& forwardingFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "BiztositoCB", .kind = P, .caption = "Biztosító választása:", .place = {.group = "valaszt", .row = 0}, .picker = {.count = 2, .textColumn = 0, .boundColumn = 1, .widths = "200 pt;0 pt"}, .widthChars = 30},
        {.control = "cmbIdoszak", .kind = FieldKind::ListCombo, .caption = "Időszak:", .place = {.group = "valaszt", .row = 1}, .widthChars = 16},
        {.control = "FGData", .kind = G, .place = {.group = "racs"}, .items = forwardingHeadings},
        {.control = "CmdB", .index = 29, .kind = B, .place = {.group = "gombok", .row = 0, .column = 0}},
        {.control = "CmdB", .index = 30, .kind = B, .place = {.group = "gombok", .row = 0, .column = 1}},
        {.control = "cmbAjTovNyomt", .kind = B, .caption = "Ajánlattovábbító nyomtatása", .place = {.group = "gombok", .row = 0, .column = 2}},
    };
    // clang-format on
    return t;
}

// Nine columns, and unlike the other grids column 0 has a heading of its own, the status.
QStringList awaitingHeadings() {
    return {QStringLiteral("Státusz"),   QStringLiteral("Aj.szám"),  QStringLiteral("Típus"),
            QStringLiteral("Biztosító"), QStringLiteral("díj"),      QStringLiteral("kock.vis.d."),
            QStringLiteral("rendszám"),  QStringLiteral("Szerződő"), QStringLiteral("Város")};
}

// The four buttons share one name, so the index alone tells them apart. It happens to equal the
// column here; to move a button, change its column and keep its index.
const FieldTable& awaitingFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "FGData", .kind = G, .place = {.group = "racs"}, .items = awaitingHeadings},
        {.control = "CmdB", .index = 0, .kind = B, .caption = "Stornó", .place = {.group = "gombok", .row = 0, .column = 0}},
        {.control = "CmdB", .index = 1, .kind = B, .caption = "Frissít", .place = {.group = "gombok", .row = 0, .column = 1}},
        {.control = "CmdB", .index = 2, .kind = B, .caption = "Betölt", .place = {.group = "gombok", .row = 0, .column = 2}},
        {.control = "CmdB", .index = 3, .kind = B, .caption = "Berögzített", .place = {.group = "gombok", .row = 0, .column = 3}},
    };
    // clang-format on
    return t;
}

// Row numbers are positions and may leave gaps: row 1 is unused between the periods and the group
// combo. The agent picker has four columns here against five in the due date table, so its width
// list is one entry shorter too.
const FieldTable& statisticsFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "cmbIdoszak", .index = 0, .kind = FieldKind::ListCombo, .caption = "Időszak:", .place = {.group = "Paraméterek", .row = 0}, .widthChars = 10},
        {.control = "cmbIdoszak", .index = 1, .kind = FieldKind::ListCombo, .place = {.group = "Paraméterek", .row = 0, .column = 1}, .suffix = "-ig", .widthChars = 10},
        {.control = "cmbCsoportok", .kind = FieldKind::ListCombo, .place = {.group = "Paraméterek", .row = 2}, .widthChars = 30},
        {.control = "ÜK1", .kind = P, .place = {.group = "Paraméterek", .row = 3}, .picker = {.count = 4, .textColumn = 3, .boundColumn = 2, .widths = "0 pt;0 pt;0 pt;150 pt"}, .widthChars = 30},
        {.control = "cmbReportkeszit", .kind = B, .caption = "Mutasd a grafikont!", .place = {.group = "Paraméterek", .row = 4}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::lists
