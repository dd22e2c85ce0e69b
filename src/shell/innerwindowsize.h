#pragma once

// The opening size of a feature window inside the main window: everything its layout (and the
// content of its scroll areas) asks for, within the working area. A window whose smallest layout
// does not fit the working area scrolls inside its frame, so every control can be reached.

class QMdiSubWindow;

namespace kelvora {

void fitInnerWindow(QMdiSubWindow* sub);

// Once shown: a window that prepares itself when it is first shown (what it shows, what it hides)
// and so fits the working area after all loses its scroll frame and takes its opening size.
void refitShownWindow(QMdiSubWindow* sub);

}  // namespace kelvora
