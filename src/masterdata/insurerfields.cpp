/*
 * Describes the entry fields of an insurer in one table, built on the first call and shared
 * afterwards. The record code takes the columns that a change writes from it and hands it to the
 * length check before a store. That check names controls and columns by their texts, so a name
 * changed here has to be changed there as well.
 */
#include "masterdata/insurerfields.h"

namespace kelvora::masterdata {

namespace {
constexpr auto T = FieldKind::Text;
constexpr auto K = FieldKind::CodeCombo;  // filled from the code tables when the window loads
}  // namespace

// The text fields with a maxLength are the ones checked for length before a store. TxtFHat has no
// limit because its text is turned into a number on the way to FIDO, and the coded fields store
// the code of the chosen item.
const FieldTable& biztositoMezok() {
    // clang-format off
    static const FieldTable t = {
        // the main insurer: its name shown, its short code the value
        {.control = "FőBizt", .kind = FieldKind::Picker, .caption = "Pénzintézet neve:", .tag = "<1>", .place = {.row = 0}, .column = "Főbiztosító", .picker = {2, 0, 1, "200 pt;60 pt"}},
        {.control = "TxtÜgynökkód", .kind = T, .caption = "Ügynökkód", .tag = "<1>", .place = {.row = 1}, .column = "UGYNOKKOD", .maxLength = 50},
        {.control = "BNeve", .kind = T, .caption = "Partner neve:", .tag = "<1>", .place = {.row = 2}, .column = "BiztNeve", .maxLength = 255},
        {.control = "BCíme", .kind = T, .caption = "címe:", .tag = "<1>", .place = {.row = 3}, .column = "LevCim", .maxLength = 255},
        {.control = "Vezető", .kind = T, .caption = "Kapcsolattartó (vezető):", .tag = "<1>", .place = {.row = 4}, .column = "FiókVezető", .maxLength = 255},
        {.control = "TxtAdószám", .kind = T, .caption = "Adószám", .tag = "<1>", .place = {.row = 5}, .column = "ADOSZAM", .maxLength = 30},
        {.control = "TxtEUAdószám", .kind = T, .caption = "EU adószám", .tag = "<1>", .place = {.row = 6}, .column = "EUADOSZAM", .maxLength = 30},
        {.control = "CmbBszla", .kind = K, .caption = "Banszlaszám számlázáshoz", .tag = "<1>", .place = {.row = 7}, .column = "CBSZLA", .suffix = "A választott bankszámlaszám kerül a partnernek kiállított számlákra."},
        {.control = "CmbFizmód", .kind = K, .caption = "Fizetési mód", .tag = "<1>", .place = {.row = 8}, .column = "FMOD"},
        {.control = "TxtFHat", .kind = T, .caption = "Fizetési határidő", .tag = "<1>", .place = {.row = 9}, .column = "FIDO"},
        {.control = "CmbValuta", .kind = K, .caption = "Felajánlott pénznem", .tag = "<1>", .place = {.row = 10}, .column = "VALUTA"},
        {.control = "CmbNyelv", .kind = K, .caption = "Nyelv", .tag = "<1>", .place = {.row = 11}, .column = "NYELV"},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::masterdata
