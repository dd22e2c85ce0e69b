#pragma once

// The date values shared by the date fields and pickers: a null date, comparing two values and
// reading a date out of a value.

#include <QDate>
#include <QVariant>

namespace kelvora {

// A null date value: a QVariant of type QDate that isNull().
QVariant nullDatumErtek();

// Two date values are the same when both are null or both hold the same date.
bool ugyanazADatum(const QVariant& a, const QVariant& b);

// The date a non-null value holds: a QDate, the date of a QDateTime, or a date text (compact
// forms accepted); an invalid QDate for anything else.
QDate datumErtekbol(const QVariant& value);

}  // namespace kelvora
