/*
 * Carries text, caret and selection between a line edit and a plain state value, one function for
 * each direction.
 */
#include "common/widgets/lineeditstate.h"

#include <QLineEdit>

namespace kelvora {

TextFieldState readFieldState(const QLineEdit& field) {
    TextFieldState state;
    state.text = field.text();
    if (field.hasSelectedText()) {
        state.caret = field.selectionStart();
        state.selectionLength = static_cast<int>(field.selectedText().size());
    } else {
        state.caret = field.cursorPosition();
    }
    return state;
}

void writeFieldState(QLineEdit& field, const TextFieldState& state) {
    // setText moves the caret to the end and drops the selection, so it has to come before the
    // caret or selection is placed.
    if (field.text() != state.text) field.setText(state.text);
    if (state.selectionLength > 0)
        field.setSelection(state.caret, state.selectionLength);
    else
        field.setCursorPosition(state.caret);
    if (state.focusRequested) field.setFocus(Qt::OtherFocusReason);
}

}  // namespace kelvora
