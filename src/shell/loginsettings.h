#pragma once

#include <QString>
#include <functional>

namespace kelvora {

// Reads the own-data restriction, the four per-user settings and the installation settings into
// the session, and hides the menu entries they switch off (through `elrejt`, by control name).
// Failing statements are skipped silently; a setting then keeps its value.
void BeallitasokBeolvas(const std::function<void(const QString& vezerlo)>& elrejt);

}  // namespace kelvora
