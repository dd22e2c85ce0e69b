#include "reports/smalllistwindowfields.h"

namespace kelvora::reports {

namespace {

QStringList noCommissionGroupings() {
    return {QStringLiteral("Biztosítónként"),
            QStringLiteral("Üzletkötőnként (minden partner szerepeljen benne)"),
            QStringLiteral("Üzletkötőnként (csak az alkuszok szerepeljenek benne)"),
            QStringLiteral("Üzletkötőnként (csak a márkakereskedők szerepeljenek benne)")};
}

}  // namespace

const FieldTable& noCommissionWindowFields() {
    // The sentence's words are the captions of the limits and the unit of the second.
    // clang-format off
    static const FieldTable t = {
        {.control = "txtNapok1", .caption = "A lekérdezésben a"},
        {.control = "txtNapok2", .caption = "napnál régebbi, de", .suffix = "napnál nem régebbi kezdetű szerződések szerepeljenek."},
        {.control = "lblDatum2", .kind = FieldKind::Display},
        {.control = "cmbCsoportositas", .kind = FieldKind::CodeCombo, .caption = "A lekérdezés csoportosítása:", .place = {.group = "csoportositas"}, .items = noCommissionGroupings},
        {.control = "cmdListaKészítés", .kind = FieldKind::Button, .caption = "Lista készítése"},
        {.control = "cmdListaKészítésExcelbe", .kind = FieldKind::Button, .caption = "Lista készítése excelbe"},
    };
    // clang-format on
    return t;
}

const FieldTable& clientContractsWindowFields() {
    // The client picker is bound to the client's key (its fifth column). The date range's caption
    // names the kind of date chosen.
    // clang-format off
    static const FieldTable t = {
        {.control = "Text3"},
        {.control = "Szerződő", .kind = FieldKind::Picker, .caption = "Ügyfél:", .picker = {7, -1, 4, ""}},
        {.control = "Text1", .kind = FieldKind::Date, .caption = "Szerződés kezdete:", .captionName = "Label1", .suffix = "-tól"},
        {.control = "Text2", .kind = FieldKind::Date, .suffix = "-ig"},
        {.control = "Törölt", .kind = FieldKind::Check, .caption = "Törölt szerződéseket is"},
        {.control = "BiztositoCB", .kind = FieldKind::ListCombo, .caption = "Főbiztosító:"},
        {.control = "ModozatCB", .kind = FieldKind::ListCombo, .caption = "Főmódozat:"},
        {.control = "chkExcelbe", .kind = FieldKind::Check, .caption = "A listák Excelben jelenjenek meg"},
        {.control = "JutListNyom", .kind = FieldKind::Button, .caption = "Lista &nyomtatása"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::reports
