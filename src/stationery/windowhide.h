#pragma once

class QWidget;

namespace kelvora::stationery {

// Hides a feature window and its frame inside the main window; shown again, it is as it was.
void hideWindow(QWidget* window);
// Closes a feature window with its frame.
void closeWindow(QWidget* window);

}  // namespace kelvora::stationery
