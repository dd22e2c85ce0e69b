#pragma once

// Sizes taken from a widget's own font and content instead of pixel numbers.

class QWidget;

namespace kelvora {

// The width of `chars` average characters of the widget's font.
int charsWidth(const QWidget* widget, int chars);

// The height of `lines` text lines of the widget's font.
int linesHeight(const QWidget* widget, int lines);

// Gives a window the size its layout asks for (all its content shown), within the screen's
// available area; the user can resize it from there.
void openAtContentSize(QWidget* window);

}  // namespace kelvora
