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

}  // namespace kelvora
