#pragma once

// The date procedures on a line edit, and the wiring that makes a line edit a date field.

#include "common/rules/datefieldoptions.h"
#include "common/rules/dateinput.h"
#include "common/widgets/lineeditstate.h"

class QLineEdit;

namespace kelvora {

// The same procedures on a line edit (the QLineEdit's caret, selection and focus).
void DatumMezoMaiNapTolt(QLineEdit* field);
void DatumMezoBillentyuKezel(QLineEdit* field, qint16& keyCode, qint16& shift);
void DatumMezoGepelesSegit(QLineEdit* field, qint16& keyAscii);
void DatumMezoErvenyesit(QLineEdit* field, bool& cancel);

// Makes a line edit a date field: today on getting the focus, the key rules on every key, the
// validation when the focus leaves (a wrong date takes the focus back). Owned by the field. The
// options say when today's date fills in, whether Delete empties the field and what leaving does.
void wireDateField(QLineEdit* field, const DateFieldOptions& options = {});
// True for a line edit made a date field (a DatumMezo too).
bool isDateField(const QLineEdit* field);

}  // namespace kelvora
