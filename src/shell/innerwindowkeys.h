#pragma once

// Alt with a letter inside a feature window inside the main window presses that window's button
// before the main menu sees it: the button whose caption marks the letter ("&Rögzítés"), or else
// the one visible button whose caption begins with it ("Rögzítés" for Alt+R, "Mégsem" for Alt+M).
// Without such a button the main menu opens as usual.

class QMdiSubWindow;
class QObject;

namespace kelvora {

// Watches the application's keys for the feature windows of the main window; owned by `owner`.
void installInnerWindowKeys(QObject* owner);

}  // namespace kelvora
