#pragma once

class QAbstractButton;
class QWidget;

namespace kelvora {

// A window's default command, which Enter runs, and its cancel command, which Esc runs, as in a
// dialog box. Enter runs the default command from any field that does not use Enter itself (a
// button with the focus runs itself, buttonenter.h; a multi-line text keeps its new line); either
// key does nothing while its command is disabled or hidden. Either command may be nullptr.
void setDialogCommands(QWidget* window, QAbstractButton* defaultCommand, QAbstractButton* cancelCommand);

QAbstractButton* dialogDefaultCommand(const QWidget* window);
QAbstractButton* dialogCancelCommand(const QWidget* window);

// A dialog that declared no commands takes them from its buttons: a button box's accepting and
// rejecting buttons, else the one button of each kind named by its text ("OK", "Rendben",
// "Kiválaszt"…; "Mégsem", "Cancel", "Bezár"…). Shown modal, every dialog goes through here.
void giveDialogCommands(QWidget* window);

}  // namespace kelvora
