/*
 * Describes the search fields of the commission lookup as a table of data, with the choice of
 * search kind, the value picker and the client picker placed in one group.
 */
#include "masterdata/commissionlookupfields.h"

#include "common/widgets/pickers.h"

namespace kelvora::masterdata {

namespace {

// The entries of KerAdat, in the order of the search kinds of KotvenyszamValasztoTolt.
QStringList keresesiAdatok() {
    // The position of an entry is what links it to its search kind, so a new entry or a changed
    // order has to be matched there.
    return {
        QStringLiteral("Kötvényszám"),        QStringLiteral("Rendszám"), QStringLiteral("Lízingazonosító"),
        QStringLiteral("Ajánlatszám"),        QStringLiteral("Ügyfél"),   QStringLiteral("Fájlazonosító"),
        QStringLiteral("Szerződés azonosító")};
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The client picker stands last in the table but takes row 1, above the searched value
// in row 2.
const FieldTable& jutalekKeresesMezok() {
    // clang-format off
    static const FieldTable t = {
        {.control = "KerAdat", .kind = FieldKind::CodeCombo, .caption = "Melyik adatra keressen:", .place = {.group = "kereses", .row = 0}, .items = keresesiAdatok},
        {.control = "Keresendő", .kind = FieldKind::Picker, .caption = "A keresett érték:", .place = {.group = "kereses", .row = 2}, .picker = {5, 0, 1, kKotvenyOszlopSzelessegek}},
        {.control = "KeresettÜgyfél", .kind = FieldKind::Picker, .caption = "Az ügyfél neve:", .place = {.group = "kereses", .row = 1}, .picker = {7, 0, 4, kUgyfelOszlopSzelessegek}},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::masterdata
