/*
 * Describes the controls of the loaded-item lists as data, from which ItemListPanel builds its
 * widgets.
 */
#include "commission/import/itemlistfields.h"

namespace kelvora::commission::import {

// The table is built at the first call and shared afterwards, so the reference stays valid. The
// panel looks controls up by these names, an indexed one as "CmdB(0)" or "FGData(1)"; a changed
// name or index must be changed there too.
const FieldTable& itemListFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "chkBeazon", .kind = FieldKind::Check, .caption = "Csak a nem beazonosított tételeket mutassa"},
        {.control = "chkCsakAktualis", .kind = FieldKind::Check, .caption = "Csak a most betöltöttek"},
        {.control = "cmbJutListaExcelbe", .kind = FieldKind::Button, .caption = "Jutalékellenőrzés megnyitása excelben"},
        {.control = "CmdB", .index = 0, .kind = FieldKind::Button, .caption = "Hibalista"},
        {.control = "chkHibaListaExcelbe", .kind = FieldKind::Check, .caption = "A hibalistát excelbe kérem"},
        {.control = "cmdDuplaTetelek", .kind = FieldKind::Button, .caption = "Dupla tételek"},
        {.control = "FGData", .index = 0, .kind = FieldKind::Grid},
        {.control = "FGData", .index = 1, .kind = FieldKind::Grid},
        {.control = "grdSzerzodesek", .kind = FieldKind::Grid},
    };
    // clang-format on
    return t;
}

}  // namespace kelvora::commission::import
