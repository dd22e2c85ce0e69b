#pragma once

// The mouse wheel turned over a drop-down or a spin box that the clerk has not clicked into scrolls
// the window it stands in, as it does over the rest of the window, and leaves the value alone: a
// window scrolled by the wheel never changes a choice the clerk did not make. Once the control has
// the focus the wheel steps through its values as ever.

class QObject;

namespace kelvora {

// Watches the application's wheel events; owned by `owner`.
void installWheelGuard(QObject* owner);

}  // namespace kelvora
