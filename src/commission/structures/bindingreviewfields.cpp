/*
 * Holds the review window's controls in one static table, from which the window builds its
 * FieldForm and then fetches every control by name.
 */
#include "commission/structures/bindingreviewfields.h"

namespace kelvora::commission::structures {

// The window asks for an indexed control as name(index), so FGData with index 1 is found as
// "FGData(1)" and Label1 with index 3 as "Label1(3)". A control renamed or renumbered here needs
// the same change in the window's constructor.
const FieldTable& bindingReviewWindowFields() {
    // The insurer picker shows the insurer's name and is bound to its code.
    // clang-format off
    static const FieldTable t = {
        {.control = "FőBizt", .kind = FieldKind::Picker, .caption = "Biztosító:", .picker = {2, 0, 1, "160 pt;50 pt"}},
        {.control = "Kezdete", .kind = FieldKind::Date, .caption = "Azon szerződéseket listázza, melyek kezdete nagyobb mint"},
        {.control = "cmdLekerdez", .kind = FieldKind::Button, .caption = "Lekérdez"},
        {.control = "FGData", .index = 0, .kind = FieldKind::Grid},
        {.control = "cmdAtallit", .kind = FieldKind::Button, .caption = "A z összes átállítása kötésire"},
        {.control = "cmdExcelÁtadás", .kind = FieldKind::Button, .caption = "Lekérdezés eredményei excelbe"},
        {.control = "FGData", .index = 1, .kind = FieldKind::Grid},
        {.control = "Label1", .index = 3, .kind = FieldKind::Display},
        {.control = "Label1", .index = 4, .kind = FieldKind::Display},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::commission::structures
