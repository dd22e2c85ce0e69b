#pragma once

#include "common/rules/textfieldstate.h"

class QLineEdit;

namespace kelvora {

// The state of a line edit: the caret is the start of its selection when it has one.
TextFieldState readFieldState(const QLineEdit& field);
// Writes text, caret and selection back (the text only when it changed); gives the focus when asked.
void writeFieldState(QLineEdit& field, const TextFieldState& state);

}  // namespace kelvora
