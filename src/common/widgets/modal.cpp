/*
 * Prepares a dialog's commands and Enter key, then runs it in its modal loop or, when a handler is
 * set, shows it just while the handler acts on it.
 */
#include "common/widgets/modal.h"

#include "common/widgets/buttonenter.h"
#include "common/widgets/dialogcommands.h"

namespace kelvora {

namespace {
std::function<void(QDialog&)>& handler() {
    static std::function<void(QDialog&)> h;
    return h;
}
}  // namespace

int execModal(QDialog& dialog) {
    giveDialogCommands(&dialog);
    pressFocusedButtonOnEnter(&dialog);
    if (handler()) {
        // A handler that closes nothing thus gives Rejected.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        handler()(dialog);
        dialog.hide();
        return dialog.result();
    }
    return dialog.exec();
}

void setModalHandler(std::function<void(QDialog&)> h) {
    handler() = std::move(h);
}

}  // namespace kelvora
