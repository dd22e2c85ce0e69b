#pragma once

// The server's own text of a value, as an array element of a multi-row statement and a field of
// COPY both carry it: the number's digits, the day, the text, or null. The two writers share this
// and each writes the form in its own syntax (its null token, its quoting and escapes).

#include <QDate>
#include <QString>
#include <QVariant>

namespace kelvora::db {

struct ServerForm {
    // Unwritable: no form here (a fraction for a whole-number or text column, a fraction that is not
    // finite, an invalid day, a null text that is not a null value, a time, any other kind).
    enum Kind { Unwritable, Null, Digits, Day, Text } kind = Unwritable;
    char digits[40];  // Digits: the number's text, `length` characters
    int length = 0;
    QDate day;                      // Day: a valid day
    const QString* text = nullptr;  // Text: the value's own string
};

// Whether a column of the server's type `type` (as format_type names it) takes a fraction.
bool isFractionType(const QString& type);

// The form of `v` for a column of the server's type `type`, read by the same input function as the
// text the driver sends for it.
ServerForm serverFormOf(const QVariant& v, const QString& type);

}  // namespace kelvora::db
