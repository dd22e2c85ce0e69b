/*
 * Describes the entry window's controls as data: a field form builds the widgets from the first
 * table, and the window fetches them by the control names given here, so a name changed here must
 * change there too. The one-row tables for the mode's key are copied from the same description and
 * differ in kind and column, which is where the rewrite of the key takes its column name from.
 * Each table is built on the first call and handed out by reference afterwards.
 */
#include "commission/entry/entryfields.h"

namespace kelvora::commission {

namespace {

// The order is the option's index: the window passes 0 for Havi up to 3 for Éves to
// FizUtemKod_Click, and its loop expects four buttons.
QStringList frequencies() {
    return {QStringLiteral("Havi"), QStringLiteral("Negyedéves"), QStringLiteral("Féléves"),
            QStringLiteral("Éves")};
}

constexpr auto D = FieldKind::Display;

}  // namespace

const FieldTable& entryWindowFields() {
    // The contract's data are labels the look-up fills, each under a caption label of its own.
    // The period's two dates share one cell, each followed by its "-tól" / "-ig".
    // clang-format off
    static const FieldTable t = {
        {.control = "Text1", .place = {.group = "kereses"}},
        {.control = "Ügyfélnév", .kind = D, .caption = "Ügyfél neve:", .place = {.group = "adatok", .row = 0}, .captionName = "ÜgyfélnévCaption"},
        {.control = "Címe", .kind = D, .caption = "Levelezési címe:", .place = {.group = "adatok", .row = 1}, .captionName = "CímeCaption"},
        {.control = "Üzletkötő", .kind = D, .caption = "Üzletkötő neve:", .place = {.group = "adatok", .row = 2}, .captionName = "ÜzletkötőCaption"},
        {.control = "SzKezd", .kind = D, .caption = "Szerződés kezdete:", .place = {.group = "adatok", .row = 3}, .captionName = "SzKezdCaption"},
        {.control = "FizÜtem", .kind = D, .caption = "Fizetési ütem:", .place = {.group = "adatok", .row = 4}, .captionName = "FizÜtemCaption"},
        {.control = "KapottJutalék", .kind = D, .caption = "Eddig kapott jut.:", .place = {.group = "adatok", .row = 5}, .captionName = "KapottJutalékCaption"},
        {.control = "ÉvesDíj", .caption = "Éves díj:", .place = {.group = "jutalek", .row = 0}, .selectOnFocus = true},
        {.control = "JutalékAlap", .caption = "Jutalék alap:", .place = {.group = "jutalek", .row = 1}, .selectOnFocus = true},
        {.control = "Jutalékkulcs", .caption = "Jutalék %", .place = {.group = "jutalek", .row = 2}, .selectOnFocus = true},
        {.control = "JutalékÖsszeg", .caption = "Jutalék összege:", .place = {.group = "jutalek", .row = 3}, .selectOnFocus = true},
        {.control = "ÉrvényesTól", .caption = "Jutalék érvényes:", .place = {.group = "jutalek", .row = 4}, .suffix = "-tól"},
        {.control = "ÉrvényesIg", .place = {.group = "jutalek", .row = 4, .sub = 1}, .suffix = "-ig"},
        {.control = "Kötési", .kind = FieldKind::Check, .caption = "Kötési jutalék", .place = {.group = "jutalek", .row = 5}},
        {.control = "Command1", .kind = FieldKind::Button, .place = {.group = "gombok"}},
        {.control = "Command2", .kind = FieldKind::Button, .caption = "EUB jutalékok", .place = {.group = "gombok", .column = 1}},
    };
    // clang-format on
    return t;
}

// The row is copied, so the control name stays the one on screen while the shared table keeps its
// own row unchanged. The result of findField is dereferenced at once: the Jutalékkulcs row must
// stay in the window's table.
const FieldTable& modeKeyFields(bool binding) {
    static const auto keyField = [](const char* column) {
        FieldSpec f = *findField(entryWindowFields(), QStringLiteral("Jutalékkulcs"));
        f.kind = FieldKind::Number;
        f.column = column;
        return FieldTable{f};
    };
    static const FieldTable bindingKey = keyField("MODJUTKPRI");
    static const FieldTable maintenanceKey = keyField("MODFENPRI");
    return binding ? bindingKey : maintenanceKey;
}

// The items are given as the function itself, not as a list made here.
const FieldSpec& paymentFrequencyField() {
    static const FieldSpec f{.control = "FizUtemKod",
                             .kind = FieldKind::CodeCombo,
                             .caption = "Fizetési ütem",
                             .items = frequencies};
    return f;
}

}  // namespace kelvora::commission
