/*
 * Carries a chosen row across a refill of the picker, comparing rows by the text of their bound
 * column.
 */
#include "common/widgets/pickerrows.h"

#include "common/widgets/multicombo.h"

#include <algorithm>

namespace kelvora {

QVariantList chosenPickerRow(const TobboszlopKombo& picker) {
    QVariantList row;
    if (const int i = picker.listIndex(); i >= 0)
        for (int c = 0; c < picker.columnCount(); ++c) row << picker.list(i, c);
    return row;
}

void offerPickerRow(TobboszlopKombo& picker, const QVariantList& row) {
    if (row.isEmpty()) return;
    // A negative bound column is treated as column 0.
    const int bound = std::max(0, picker.boundColumn());
    const QString value = row.value(bound).toString();
    for (int r = 0; r < picker.listCount(); ++r)
        if (picker.list(r, bound).toString() == value) return;
    // The choice is read before the row is added and set again afterwards, so the added row is not
    // left chosen.
    const int chosen = picker.listIndex();
    picker.addRow(row);
    picker.setListIndex(chosen);
}

}  // namespace kelvora
