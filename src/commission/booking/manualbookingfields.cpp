/*
 * Describes the booking window's fields as static tables: the contract data shown, the agent, the
 * period, the amounts and, in a field of its own, the choice of closing.
 */
#include "commission/booking/manualbookingfields.h"

namespace kelvora::commission::booking {

namespace {

// Same order as KeziKonyveles::zaras: 0 is the latest closing, 1 the next one.
QStringList zarasok() {
    return {QStringLiteral("A legutolsó záráshoz kerüljön a tétel"),
            QStringLiteral("A következő záráshoz kerüljön a tétel")};
}

// Shared by both ends of the period. The fields do not fill in today themselves; an empty start
// gets it from jutalekAlapIdoszakSzamol().
constexpr DateFieldOptions kIdoszak{
    .fillToday = DateFill::Never, .onLeave = DateLeave::Rewrite, .typingAid = false};
constexpr auto T = FieldKind::Text;

}  // namespace

// The picker's four widths match the rows of uzletkotoSorok(): two visible columns, then the key
// UKKOD in column 2 and the name in column 3, both with zero width.
const FieldTable& keziKonyvelesMezok() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Kötvényszám", .kind = FieldKind::Display, .caption = "Kötvényszám:", .place = {.row = 0, .span = 2}},
        {.control = "ÉvesDíj", .kind = FieldKind::Display, .caption = "Éves díj:", .place = {.row = 1, .span = 2}},
        {.control = "ÜK1", .kind = FieldKind::Picker, .caption = "Üzletkötő:", .place = {.row = 2, .span = 2}, .picker = {4, 0, 2, "150 pt;60 pt;0 pt;0 pt"}},
        {.control = "TerhKezd", .kind = FieldKind::Date, .caption = "Időszak:", .place = {.row = 3}, .date = kIdoszak, .widthChars = 11},
        {.control = "TerhVege", .kind = FieldKind::Date, .caption = "-", .place = {.row = 3, .column = 1}, .date = kIdoszak, .widthChars = 11},
        {.control = "txtJutAlap", .kind = T, .caption = "Jutalék alap:", .place = {.row = 4}, .widthChars = 12},
        {.control = "txtJutSzaz", .kind = T, .caption = "Jutalék%:", .place = {.row = 5}, .widthChars = 12},
        {.control = "JutalékÖsszeg", .kind = T, .caption = "Jutalék összeg:", .place = {.row = 6}, .widthChars = 12},
        {.control = "ChkKotesi", .kind = FieldKind::Check, .caption = "Kötési jutalék: ", .place = {.row = 7, .span = 2}},
    };
    // clang-format on
    return t;
}

const FieldSpec& zarasValasztoMezo() {
    static const FieldSpec f{.control = "optZaras", .kind = FieldKind::CodeCombo, .items = zarasok};
    return f;
}

}  // namespace kelvora::commission::booking
