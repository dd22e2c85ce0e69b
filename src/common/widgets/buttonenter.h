#pragma once

// Enter on a button that has the focus presses it, in every window: a clerk who moves to "Mentés"
// or "OK" with Tab and presses Enter sees the button act, inside the main window as in a dialog
// box. (Qt's buttons take Space only; Enter presses a dialog box's default button, and a window
// inside the main window is no dialog box.)

class QWidget;

namespace kelvora {

// Enter (Return or the keypad's Enter, without Shift, Ctrl or Alt) given to a push button or tool
// button of the window that has the focus clicks that button, once (a held key's repeats click
// nothing more, and no dialog box's default button is pressed as well). Enter in a field keeps its
// meaning (a text field's search, a list's own command, a note's new line), and a dialog box's
// default command still answers Enter from its fields. The windows of the registry get it as they
// are made, every modal dialog as it is shown (execModal) and every window that declares its
// commands (setDialogCommands) as it does; a second call does nothing. (One watcher of the
// application's keys serves every such window.)
void pressFocusedButtonOnEnter(QWidget* window);

// Whether the window has it (the test of every window reads it).
bool pressesFocusedButtonOnEnter(const QWidget* window);

}  // namespace kelvora
