#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <algorithm>

namespace kelvora::db {

// The number that the ASCII digits text[from, from + n) write; -1 when one of them is not one.
// For the fixed places of a date text (a year of 4 digits, a month and a day of 2), read without
// a pattern because lists and files read many of them.
inline int digitsAt(QStringView text, qsizetype from, qsizetype n) {
    int v = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// A day of the years 1 to 9999 as the drivers write it, "yyyy-MM-dd" (its ISO text), straight from
// its digits; false for a day outside them, whose text the caller takes from QDate.
inline bool isoDayText(const QDate& d, char (&text)[10]) {
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1 || y > 9999) return false;
    const char digits[10] = {char('0' + y / 1000),
                             char('0' + y / 100 % 10),
                             char('0' + y / 10 % 10),
                             char('0' + y % 10),
                             '-',
                             char('0' + m / 10),
                             char('0' + m % 10),
                             '-',
                             char('0' + day / 10),
                             char('0' + day % 10)};
    std::copy(digits, digits + 10, text);
    return true;
}

}  // namespace kelvora::db
