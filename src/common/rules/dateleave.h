#pragma once

// What leaving a date field does, by its options, on the field's state: the same rule for the
// date widget and for a window's own checks before it stores.

#include "common/rules/datefieldoptions.h"
#include "common/rules/textfieldstate.h"

namespace kelvora {

// Runs the field's leave rule on its state (the wrong-date messages included), in the window's
// editor mode. Returns false when the leave is refused: the focus stays, the whole text selected.
// A good date is written back as the rule says; with Check the text stays as typed.
bool dateFieldLeave(TextFieldState& field, const DateFieldOptions& options, int editorMode);

// True while the options make the field a plain line edit in the window's editor mode.
inline bool dateFieldPlain(const DateFieldOptions& options, int editorMode) {
    return options.plainWhile && options.plainWhile(editorMode);
}

}  // namespace kelvora
