#pragma once

// The number typing filters on a line edit.

#include "common/rules/numberinput.h"
#include "common/widgets/lineeditstate.h"

class QLineEdit;

namespace kelvora {

// The message a number field gives for a character it does not take.
QString hibasSzamSzoveg();  // "Ez nem szám"
void hibasSzamUzenet();

// The filters on a line edit: SzamSzovegSzur after every edit (the caret goes to the end), and
// SzamBillentyuSzur on every typed character. Owned by the field. A typed character that the
// filter drops or refuses (a letter, a second decimal separator) shows hibasSzamSzoveg, so the
// number kept is never silently another one than the user typed.
void wireNumberTextFilter(QLineEdit* field);
void wireNumberKeyFilter(QLineEdit* field, qint16 tizedesek, bool negativ);

}  // namespace kelvora
