#pragma once

class QWidget;

namespace kelvora {

// Hides a feature window without unloading it: its MDI frame when it has one, else the window.
// The main window shows it again, as it was, when its entry is chosen again.
void ablakElrejt(QWidget* ablak);

}  // namespace kelvora
