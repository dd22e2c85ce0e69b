#pragma once

// How a window marks the fields it requires during an edit: a light orange background (red 255,
// green 224, blue 192), the field's own colour again when the edit ends. A field whose check names
// it when it is left empty carries the mark while it can be typed into.

class QWidget;

namespace kelvora {

void kotelezoJelol(QWidget* mezo, bool jelol);
// Whether the field carries the mark.
bool kotelezoJelolve(const QWidget* mezo);

}  // namespace kelvora
