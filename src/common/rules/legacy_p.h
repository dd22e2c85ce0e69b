#pragma once

// Internal to the legacy helpers: decimal rounding on the digits a value shows.

#include <QDate>
#include <QString>

namespace kelvora::legacy::detail {

enum class Tie { AwayFromZero, ToEven, TowardZero };

// |value| rounded to `decimals` places, as decimal digits: `integer` without leading zeros (empty
// for a whole part of 0) and `fraction` of exactly max(decimals, 0) digits.
struct DecimalDigits {
    QString integer;
    QString fraction;
    bool isZero() const;
};

DecimalDigits roundDecimal(double absValue, int decimals, Tie tie);
// The double of rounded digits, with its sign.
double toValue(const DecimalDigits& digits, bool negative);

// Days of the old runtime's date serial numbers count from this day.
QDate serialEpoch();

}  // namespace kelvora::legacy::detail
