#pragma once

// Typing filters of numeric fields and the formatters of values written into SQL text and files.
// Values to the database still go as bound parameters; these literals are for the texts and files
// that need them.

#include "common/rules/textfieldstate.h"

#include <QString>
#include <QVariant>

namespace kelvora {

// Filters the whole text of a numeric field after a change, looking at the last character only:
// digits stay, a comma becomes a point (or is dropped when a point is there), a second point is
// dropped, a minus stays only as the whole text, anything else is dropped. Rewrites `szoveg`.
QString SzamSzovegSzur(QString& szoveg);

// Filters one typed character: digits, Backspace (8), comma, point and minus pass; a point becomes
// a comma (also in `karakter`); separators are refused when `tizedesek` is 0 or the text already
// has one; a minus is never inserted where typed but, when `negativ`, put in front of the text (the
// caret moves one place right). Returns the character to use, 0 to swallow the key.
qint16 SzamBillentyuSzur(TextFieldState& mezo, qint16& karakter, qint16 tizedesek, bool negativ);

// A date as the quoted literal 'mm/dd/yyyy' ('mm/dd/yyyy hh:mm' with `ido`); "NULL" for a null or
// a text of blanks. `ertek` is rewritten to its text without blanks and with "-" turned into ".".
// A value that is not a date raises legacy::RuntimeError.
QString SqlErtekFormaz(QVariant& ertek, bool ido = false);

// A date read from an outside file as the quoted literal 'yyyy.mm.dd'; "NULL" for "n/a", "0", a
// text containing "Nincs", an empty or null value and anything that does not read as a date.
// "yyyymmdd" is accepted; a longer text is cut to ten characters. Never fails.
QString SqlDatumFormaz(QVariant& ertek, bool ido = false);

// A number with a decimal point and no grouping, up to 15 significant digits (1234.5, -0.25).
QString SqlTizedesFormaz(double szam);

// The text with every apostrophe replaced by the acute accent "´".
QString AposztrofCserel(const QString& szoveg);

}  // namespace kelvora
