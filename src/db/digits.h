#pragma once

#include <QString>

namespace kelvora::db {

// The number that the ASCII digits text[from, from + n) write; -1 when one of them is not one.
// For the fixed places of a date text (a year of 4 digits, a month and a day of 2), read without
// a pattern because lists and files read many of them.
inline int digitsAt(const QString& text, qsizetype from, qsizetype n) {
    int v = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

}  // namespace kelvora::db
