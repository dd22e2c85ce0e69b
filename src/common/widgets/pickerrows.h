#pragma once

// A picker's row kept over a refill: a value chosen in a picker is put back only when its row is
// among the picker's rows, and a window that reads a record again fills the picker with the stored
// value's row alone. The chosen row is taken before, and offered again after the refill.

#include <QVariantList>

namespace kelvora {

class TobboszlopKombo;

// The cells of the picker's chosen row; none when no row is chosen.
QVariantList chosenPickerRow(const TobboszlopKombo& picker);
// `row` added to the picker's rows unless a row of its bound value is there already; the chosen
// row stays chosen. An empty row adds nothing.
void offerPickerRow(TobboszlopKombo& picker, const QVariantList& row);

}  // namespace kelvora
