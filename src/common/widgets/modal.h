#pragma once

#include <QDialog>
#include <functional>

namespace kelvora {

// Shows a dialog modally, with its commands (dialogcommands.h) and Enter pressing its focused button
// (buttonenter.h). Tests install a handler that acts on the filled dialog (clicks one of
// its buttons, or closes it) instead of running a modal loop.
int execModal(QDialog& dialog);
void setModalHandler(std::function<void(QDialog&)> handler);

}  // namespace kelvora
