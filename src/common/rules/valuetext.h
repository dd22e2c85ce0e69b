#pragma once

// The texts a window shows for a value read from the database, one function per way of showing it.
// A null (or invalid) value is the empty text in each.

#include <QString>
#include <QVariant>

namespace kelvora {

// The value as it converts: a text as it is, a number in the C locale, a date as "yyyy-MM-dd".
QString plainText(const QVariant& value);

// The old runtime's Format with an empty pattern: a text as it is, a number in its general text
// (decimal comma), a date in the short date text with its time when it has one.
QString formattedText(const QVariant& value);

// The text of a list cell: a date as "yyyy.mm.dd", a date and time as "yyyy.mm.dd hh:mm" (midnight
// as the date alone), a floating-point number in its general text, anything else as it converts.
QString listText(const QVariant& value);

// The text of a number: a whole number as its digits, another in its general text; a value that is
// no number as it converts.
QString numberText(const QVariant& value);

// The text of the contract editor's fields and grids, which keep numbers in the form they are typed
// back in: a date (also of a date and time) as "yyyy.mm.dd", a floating-point number in its general
// text with a decimal point, anything else as it converts.
QString decimalPointText(const QVariant& value);

// A stored number in the form a query takes it back (commission recalculation, agent record fields):
// anything that reads as a finite number (a numeric text too) in its general text with a decimal
// point, anything else as it converts.
QString sqlDecimalText(const QVariant& value);

// The text of a message box or an exported list cell: a true/false as "Igaz"/"Hamis", a text as it
// is, a floating-point number, a date, a date and time or a time as formattedText, anything else
// (whole numbers keep all their digits) as it converts.
QString truthText(const QVariant& value);

// The text of a numeric grid cell: a true/false as "Igaz"/"Hamis", a floating-point number as
// numberText, anything else (whole numbers keep all their digits) as it converts.
QString numberOrTruthText(const QVariant& value);

// The text of the insurer and mode windows' fields: a floating-point number in its general text,
// anything else as it converts (a date too, as "yyyy-MM-dd", unlike listText).
QString generalFloatText(const QVariant& value);

// The text of a field whose blank value means none (the agent editor): a text of blanks only is the
// empty text, anything else as it converts, blanks kept.
QString blankAsEmptyText(const QVariant& value);

// The value as it converts, without its leading and trailing blanks (the commission list parameters).
QString trimmedText(const QVariant& value);

}  // namespace kelvora
