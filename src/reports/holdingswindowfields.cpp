/*
 * Describes the widgets of the holdings list window as a table from which FieldForm builds them.
 * The range fields are generated from holdingsRanges(), so the names the window looks up and the
 * names the filter reads come from one source. The table is built once and shared.
 */
#include "reports/holdingswindowfields.h"

#include "reports/holdingsfilter.h"

namespace kelvora::reports {

namespace {

// Paired with holdingsRanges() by index alone: caption 1 belongs to chkTorlesDatuma, caption 7 to
// chkEvfordulo. A range added there needs its caption here at the same index, or the loop reads
// past the end of this array.
const char* const kRangeCaptions[] = {
    "Szerződés lejár:", "Törlés dátuma:",    "Rögzítés dátuma:",   "Lízing kezdete:",
    "Lízing lejár:",    "Jutalék rendezve:", "Szerződés kezdete:", "Évforduló:"};

FieldTable makeHoldingsWindowFields() {
    // The agent picker shows the name (its fourth column) and is bound to the agent's key.
    // clang-format off
    FieldTable t = {
        {.control = "ÜK1", .kind = FieldKind::Picker, .caption = "Üzletkötő:", .place = {.row = 0}, .picker = {5, 3, 2, ""}},
        {.control = "BiztositoCB", .kind = FieldKind::ListCombo, .caption = "Főbiztosító:", .place = {.row = 1}},
        {.control = "ModozatCB", .kind = FieldKind::ListCombo, .caption = "Főmódozat:", .place = {.row = 2}},
    };
    const QList<HoldingsRange>& ranges = holdingsRanges();
    // Three entries per range, 24 in all: check box, from and to, on row i in columns 0, 1 and 2
    // of their group. The suffixes become the labels that the window shows and hides with the
    // range.
    for (int i = 0; i < ranges.size(); ++i) {
        t << FieldSpec{.control = ranges[i].check, .kind = FieldKind::Check, .caption = kRangeCaptions[i], .place = {.group = "idoszakok", .row = i}};
        t << FieldSpec{.control = ranges[i].from, .kind = FieldKind::Date, .place = {.group = "idoszakok", .row = i, .column = 1}, .suffix = "-tól"};
        t << FieldSpec{.control = ranges[i].to, .kind = FieldKind::Date, .place = {.group = "idoszakok", .row = i, .column = 2}, .suffix = "-ig"};
    }
    // These entries carry no place; the window's constructor puts them into its own layouts.
    t << FieldSpec{.control = "chkEvfordEvvel", .kind = FieldKind::Check, .caption = "Az évfordulónál ne vegye figyelembe az évet."}
      << FieldSpec{.control = "chkCsakElo", .kind = FieldKind::Check, .caption = "A listában csak az élő szerződések szerepeljenek"}
      << FieldSpec{.control = "JutListNyom", .kind = FieldKind::Button, .caption = "Állománylista"}
      << FieldSpec{.control = "imgListaExcelbe", .kind = FieldKind::Button, .caption = "Üzletkötőnként Excelbe"}
      << FieldSpec{.control = "imgListaPDFbe", .kind = FieldKind::Button, .caption = "Üzletkötőnként PDF-be"}
      << FieldSpec{.control = "cmbDaroderExport", .kind = FieldKind::Button, .caption = "Daroder export"};
    // clang-format on
    return t;
}

}  // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid.
const FieldTable& holdingsWindowFields() {
    static const FieldTable t = makeHoldingsWindowFields();
    return t;
}

}  // namespace kelvora::reports
