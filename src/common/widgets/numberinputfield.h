#pragma once

// The number typing filters on a line edit.

#include "common/rules/numberinput.h"
#include "common/widgets/lineeditstate.h"

class QLineEdit;

namespace kelvora {

// The filters on a line edit: SzamSzovegSzur after every edit (the caret goes to the end), and
// SzamBillentyuSzur on every typed character. Owned by the field.
void wireNumberTextFilter(QLineEdit* field);
void wireNumberKeyFilter(QLineEdit* field, qint16 tizedesek, bool negativ);

}  // namespace kelvora
