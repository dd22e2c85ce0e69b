#pragma once

// One grammar for the column references of the insurers' file layouts. A layout text names where
// a value stands in a line or row:
//   "3"          one column, counted from 0
//   "2,3"        a list of columns whose texts are joined
//   "5,10"       in fixed-width lines: start (from 1) and length
//   "5R1,10"     a column and, after "R", a substring of its text: start (from 1) and length
//   "-1"         not in the file (any negative number)
// Numbers are read by the old runtime's leading-number rule (blanks ignored, "." the only decimal
// point, reading stops at the first other character, nothing read gives 0).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kelvora::imports {

// The number a layout text stands for (the leading-number rule).
double layoutNumber(const QString& text);
// A column or position number: the layout number rounded to a whole number, a half to the even one.
int wholeLayoutNumber(const QString& text);

struct ColumnRef {
    bool present = false;  // false: the layout column is null (absent)
    QString text;          // the layout text as stored
    QStringList entries;   // the text split at the list separator
    double number = 0;     // the number read from the whole text

    static ColumnRef absent() { return {}; }
    static ColumnRef parse(const QString& text, QChar separator = QLatin1Char(','));

    // Given when present and its number reaches the limit (0: "at least 0", 1: "greater than 0").
    bool given(int minimum = 0) const { return present && number >= minimum; }
    // The entries as whole column numbers; nothing when an entry is not a whole number (an empty
    // entry included), so that the caller can report the layout as faulty.
    const std::optional<std::vector<int>>& columns() const { return columns_; }
    // A fixed-width position pair from the first two entries: start (from 1) and length; nothing
    // when there is no length, the start is not above 0 or the length is negative.
    struct Span {
        int start = 0;
        int length = 0;
    };
    std::optional<Span> span() const;
    // The substring part of "5R1,10": start (from 1) and length after the first capital "R".
    std::optional<Span> substring() const;

  private:
    std::optional<std::vector<int>> columns_ = std::vector<int>{};
};

}  // namespace kelvora::imports
