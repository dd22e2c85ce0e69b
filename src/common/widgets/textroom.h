#pragma once

// Room for what a window's controls show, whatever the font: a caption keeps the accents of its
// capitals ("Ü", "Ő") inside its height, and a text field is never narrower than three digits or
// the value it holds.

class QWidget;

namespace kelvora {

// Applies both rules to the window's labels and line edits (a line edit keeps growing with the
// values it is given).
void giveTextsTheirRoom(QWidget* window);

}  // namespace kelvora
