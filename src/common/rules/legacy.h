#pragma once

// The number, date and text rules of the old runtime that the whole program relies on, each as one
// named helper: reading a leading number, the numeric test, whole-number conversion, rounding,
// date recognition and the Format patterns. Formatting is always Hungarian (decimal comma, a blank
// between thousands, year-month-day dates), whatever the machine's own locale says.
//
// Ties in rounding are judged on the value's 15-digit decimal form (the digits the user sees), so
// 1.005 rounds to 1.01 and 12345 * 0.1 is an exact half, although neither is exact in binary.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include "db/error.h"

namespace kelvora::legacy {

// A failure of one of these helpers, with the old runtime's error number and a Hungarian text.
class RuntimeError : public Error {
  public:
    enum Kind { InvalidArgument = 5, Overflow = 6, OutOfRange = 9, TypeMismatch = 13, InvalidUseOfNull = 94 };
    RuntimeError(Kind kind, const QString& description);
    Kind kind() const { return kind_; }
    int number() const { return static_cast<int>(kind_); }

  private:
    Kind kind_;
};

// ---- Reading numbers ------------------------------------------------------------------------

// The leading number of a text (the old Val): blanks, tabs and line feeds are skipped wherever they
// stand; then an optional sign, digits, at most one decimal point (a point; a comma or any other
// character ends the number) and an optional exponent (E or D, an optional sign, digits). A text
// that does not start with a number gives 0. Throws Overflow for a number beyond the double range.
double val(const QString& text);
// The same with every decimal comma read as a point first (fields that accept "12,5").
double valDecimalComma(const QString& text);
// The leading digits of a text as a whole number (serial numbers of forms): blanks before them are
// skipped, the first character that is not a digit ends them. Nothing when the text does not begin
// with a digit, or when its digits pass the 64-bit range (a serial is never cut short silently).
std::optional<qint64> leadingDigits(const QString& text);
// The same, 0 when there is no number to read.
qint64 leadingDigitsOrZero(const QString& text);

// The numeric test of a Hungarian workstation: blanks before and after are allowed, then an optional
// sign, digits with at most one decimal separator (a comma or a point), an optional exponent. The
// empty text and a text of blanks are not numeric.
bool isNumeric(const QString& text);
// Numbers and Booleans are numeric; a null, a date or a non-numeric text is not.
bool isNumeric(const QVariant& value);
// The value of a numeric text by the test above; nothing when the text is not numeric.
std::optional<double> numericValue(const QString& text);
// A value as a double (the old CDbl): numbers, Booleans (true is -1), numeric texts. Throws
// InvalidUseOfNull for a null and TypeMismatch for anything else.
double toDouble(const QVariant& value);

// ---- Whole numbers and rounding ---------------------------------------------------------------

// Rounds to `decimals` places (negative: tens, hundreds...), a half going to the even neighbour.
double roundHalfEven(double value, int decimals = 0);
// Rounds to `decimals` places, a half going upwards (towards plus infinity), as floor(x + 0.5)
// judged on the digits the value shows: 2.5 gives 3, -2.5 gives -2, -2.6 gives -3.
double roundHalfUp(double value, int decimals = 0);
// Whole-number conversion (CInt, CLng): a half to the even neighbour; Overflow outside the
// 16-bit / 32-bit range (and for NaN).
qint16 toInt16(double value);
qint32 toInt32(double value);
// The same for tagged values: numbers, Booleans and numeric texts (see toDouble).
qint16 toInt16(const QVariant& value);
qint32 toInt32(const QVariant& value);

// Money rounding: `decimals` places (0 whole units, 2 hundredths, -1 tens), a half away from zero.
double roundMoney(double value, int decimals);
// The same by position: the value rounded to a multiple of 10^position (position -2 gives
// hundredths, 1 tens). The position is a 16-bit number; -32768 and results beyond the double
// range raise Overflow.
double roundAtPosition(int position, double value);

// ---- Dates ------------------------------------------------------------------------------------

enum class DateForms {
    Separated,    // yyyy.mm.dd, yyyy.mm.dd., yyyy-mm-dd, yyyy/mm/dd, two-digit years; a time may follow
    AllowCompact  // also yyyymmdd and yymmdd (digits only)
};

// Reads a date text in year-month-day order, with an optional time ("hh:mm" or "hh:mm:ss", 24-hour)
// after a blank. Month and day may have one or two digits, a blank may follow each separator, the
// year has four digits or two (00-29 are 2000-2029, 30-99 are 1930-1999). Blanks before and after
// are ignored. A date that does not exist (the 30th of February) or lies outside the years
// 100-9999 is not read.
std::optional<QDateTime> parseDateTime(const QString& text, DateForms forms = DateForms::Separated);
std::optional<QDate> parseDate(const QString& text, DateForms forms = DateForms::Separated);
bool isDate(const QString& text, DateForms forms = DateForms::Separated);
// The year of a two-digit year by the 1930-2029 window.
int expandTwoDigitYear(int year);
// The years the old runtime's dates cover.
bool inDateRange(const QDate& date);

// The one date text of the system, "yyyy.mm.dd" (the empty text for a null date).
QString dateText(const QDate& date);
// "yyyy.mm.dd hh:mm".
QString dateTimeText(const QDateTime& value);
// The workstation's short date text. The system is set up for year, point, two-digit month, point,
// two-digit day, which is what this gives on every machine.
QString shortDateText(const QDate& date);

// Hungarian month and day names (month 1-12; day of week 1 Monday ... 7 Sunday).
QString monthName(int month, bool abbreviated = false);
QString dayName(int dayOfWeek, bool abbreviated = false);

// ---- Texts of numbers and the Format patterns -------------------------------------------------

// The general text of a number (the old CStr on a Hungarian workstation): up to 15 significant
// digits, decimal comma, no grouping, exponent form ("1E+15", "1E-05") only for very large or very
// small magnitudes. Throws Overflow for NaN and infinities.
QString generalText(double value);

// The Format patterns.
// Numbers: 0 (a digit, zero when none), # (a digit when there is one), . (the decimal comma), a
// comma between digit placeholders (a blank every three digits), a comma just before the decimal
// point or the end (divides by 1000), % (multiplies by 100 and shows "%"), "quoted" and \escaped
// literals, any other character shown as it stands; up to three sections separated by ';'
// (positive; negative without sign; zero). Digits are rounded half away from zero. A blank or other
// literal standing between integer digit placeholders shows only once a digit stands to its left, so
// "### ### ###" gives "12 345" for 12345 and the empty text for 0, and "#,##0 Ft" gives "5 Ft".
// Dates: yyyy, yy, m/mm (month; minute right after an hour or before seconds), mmm, mmmm (month
// names), d, dd, ddd, dddd (day names), h, hh, n, nn, s, ss; letters are read in either case, so
// "hh:MM" shows minutes and "YYYY.mmmm" the year and the month's name. A pattern is a date pattern
// when it has such letters and no 0 or # placeholder; a number given to one is a date serial (days
// since 1899.12.30, the time as the fraction), as in the old runtime.
// An empty pattern gives the general text (numbers) or the short date text and time (dates).
QString format(double value, const QString& pattern);
QString format(const QDate& value, const QString& pattern);
QString format(const QDateTime& value, const QString& pattern);
// Tagged values: a null gives the empty text; dates and numbers as above; a text is formatted as a
// date or a number when it reads as one for the pattern, and is returned unchanged otherwise.
QString format(const QVariant& value, const QString& pattern);

}  // namespace kelvora::legacy
