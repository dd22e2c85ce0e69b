/*
 * Describes the controls of the list parameters window as static data, from which Allomanylista
 * builds its widgets and then finds them by name. The control names and the group names datumok,
 * szurok and nyomtatas tie the two together, so a name changed here must also change in the
 * window's lookups and layout calls. Entries without a group are placed one by one in the window's
 * constructor. The option groups are separate specs, each naming a function that supplies its
 * captions.
 */
#include "commission/entry/listparametersfields.h"

namespace kelvora::commission {

namespace {

// The position is the rdatra number, so the order must stay in step with datumFajtaFelirat and
// datumFajtaKod: the second entry is 1 and leads to code 3, or 4 with deleted contracts.
QStringList dateKinds() {
    return {QStringLiteral("Szerződés kezdete szerint"), QStringLiteral("Rögzítés dátuma szerint"),
            QStringLiteral("Lízinglejárat szerint")};
}

// Position 0 stands for agents and 1 for car dealers, as in ListaMezok::allListTul.
QStringList listOwners() {
    return {QStringLiteral("&Üzletkötői"), QStringLiteral("&Márkakereskedői")};
}

// Same order as the letters in idoszakBetu; moving an entry would send the letter of another
// period.
QStringList summaryPeriods() {
    return {QStringLiteral("Évente"), QStringLiteral("Félévente"), QStringLiteral("Negyedévente"),
            QStringLiteral("Havonta")};
}

constexpr auto B = FieldKind::Button;

}  // namespace

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid for the form that uses it.
const FieldTable& listParametersWindowFields() {
    // The period's caption Label1 names the date the list filters by. The agent picker shows the
    // agent's code and is bound to the agent's key.
    // clang-format off
    static const FieldTable t = {
        {.control = "Text1", .caption = "Szerződés kezdete:", .place = {.group = "datumok"}, .captionName = "Label1", .suffix = "-tól"},
        {.control = "Text2", .place = {.group = "datumok", .column = 1}, .suffix = "-ig"},
        {.control = "Törölt", .kind = FieldKind::Check, .caption = "Törölt szerződéseket is"},
        {.control = "BiztositoCB", .kind = FieldKind::ListCombo, .caption = "Főbiztosító:", .place = {.group = "szurok", .row = 0}},
        {.control = "ModozatCB", .kind = FieldKind::ListCombo, .caption = "Főmódozat:", .place = {.group = "szurok", .row = 1}},
        {.control = "ÜK1", .kind = FieldKind::Picker, .caption = "Üzletkötő:", .place = {.group = "szurok", .row = 2}, .picker = {5, 3, 2, "0 pt;0 pt;0 pt;70 pt;0 pt"}},
        {.control = "chkExcelbe", .kind = FieldKind::Check},
        {.control = "Label9", .kind = FieldKind::Display, .caption = "A listák Excelben jelenjenek meg"},
        {.control = "JutListNyom", .kind = B, .caption = "Állománylista &nyomtatása", .place = {.group = "nyomtatas", .row = 0}},
        {.control = "cmbEvfordulosLista", .kind = B, .caption = "É&vfordulós lista nyomtatása", .place = {.group = "nyomtatas", .row = 0, .column = 1}},
        {.control = "cmdUgyfListNyomt", .kind = B, .caption = "Ü&gyféllista nyomtatása", .place = {.group = "nyomtatas", .row = 1}},
        {.control = "cmdJutalékok", .kind = B, .caption = "Befolyt és kifizetett &jutalékok", .place = {.group = "nyomtatas", .row = 1, .column = 1}},
        {.control = "lblJutLista", .kind = FieldKind::Display, .caption = "jutaléklistánál a vizsgált időszak kezdete és vége", .place = {.group = "nyomtatas", .row = 2, .span = 2}},
    };
    // clang-format on
    return t;
}

const FieldSpec& dateKindField() {
    static const FieldSpec f{.control = "RDatra",
                             .kind = FieldKind::CodeCombo,
                             .caption = "Melyik adat szerint szűrje a listát",
                             .items = dateKinds};
    return f;
}

const FieldSpec& listOwnerField() {
    static const FieldSpec f{.control = "ÁllListTul", .kind = FieldKind::CodeCombo, .items = listOwners};
    return f;
}

const FieldSpec& summaryPeriodField() {
    static const FieldSpec f{.control = "optJutOsszesites",
                             .kind = FieldKind::CodeCombo,
                             .caption = "Időszakok jutalék összesítéshez",
                             .items = summaryPeriods};
    return f;
}

}  // namespace kelvora::commission
