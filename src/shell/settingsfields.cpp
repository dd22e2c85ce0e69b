/*
 * Builds a table of four two-way switches on the first call and gives every caller the same
 * constant reference. Each entry joins a control name and a caption to a row and to the function
 * that supplies its two choices.
 */
#include "shell/settingsfields.h"

namespace kelvora {

namespace {
// The order of the texts carries meaning, because the position decides the stored value: "Név
// szerint" at position 0 is stored as 1, "Kód szerint" as 2. Swapping them would turn round the
// choices already stored.
QStringList megjelenites() {
    return {QStringLiteral("Név szerint"), QStringLiteral("Kód szerint")};
}
QStringList betoltes() {
    return {QStringLiteral("ablak betöltésével egyidőben"), QStringLiteral("CTRL + Enter  -re")};
}
QStringList konyveles() {
    return {QStringLiteral("Csak az élő szerződésekre"), QStringLiteral("Törölt szerződésekre is")};
}
QStringList kilepettek() {
    return {QStringLiteral("nem jelennek meg"), QStringLiteral("megjelennek")};
}
constexpr auto K = FieldKind::CodeCombo;
}  // namespace

const FieldTable& beallitasMezok() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Option1", .kind = K, .caption = "Üzletkötők megjelenítése", .place = {.row = 0}, .items = megjelenites},
        {.control = "Option2", .kind = K, .caption = "Adatok betöltése", .place = {.row = 1}, .items = betoltes},
        {.control = "CsakÉlőJutalék", .kind = K, .caption = "Jutaléktételek könyvelhetők", .place = {.row = 2}, .items = konyveles},
        {.control = "CsakÉlőÜK", .kind = K, .caption = "Üzletkötő módosításnál a kilépettek", .place = {.row = 3}, .items = kilepettek},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora
