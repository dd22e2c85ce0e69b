#pragma once

// The key codes and shift states that the windows' key handlers are written against: the codes
// of the old key-down events (13 Enter, 27 Escape, 46 Delete, 37-40 arrows, 65-90 letters ...)
// and the shift state as a bit set (1 Shift, 2 Ctrl, 4 Alt).

#include <Qt>
#include <QtGlobal>

namespace kelvora {

// The key code of a Qt key; 0 for a key that has none.
qint16 vbBillentyuKod(int qtKey);
// The shift state of the modifiers.
qint16 vbShiftAllapot(Qt::KeyboardModifiers modifiers);

}  // namespace kelvora
