#pragma once

#include <QString>

namespace kelvora {

// What the shared field procedures see of a text field: its text, the caret (the number of
// characters before it), the length of the selection that starts at the caret, and whether the
// procedure gave the field the focus. The procedures work on this state; thin adapters
// (common/widgets/lineeditstate.h) copy it from and back into a QLineEdit.
struct TextFieldState {
    QString text;
    int caret = 0;
    int selectionLength = 0;
    bool focusRequested = false;

    // Writing the text puts the caret at 0 and clears the selection.
    void setText(const QString& value) {
        text = value;
        caret = 0;
        selectionLength = 0;
    }
    // Setting the caret clamps it to the text.
    void setCaret(int position) {
        caret = position < 0 ? 0 : (position > text.size() ? static_cast<int>(text.size()) : position);
        selectionLength = 0;
    }
};

}  // namespace kelvora
