/*
 * Converts numbers and dates from text, rounds numbers, and writes both back as text with a
 * decimal comma and year-first dates. Number texts are scanned by scanNumber(), on which the
 * lenient val() and the strict numericValue() are built. Rounding meets in roundWith(), which
 * falls back on decimal digits where the binary value alone could mislead. Date texts end in
 * build(), which checks the calendar and the year range. Readers that return an optional report
 * bad input as nothing, whereas the numeric conversions throw RuntimeError.
 */
#include "common/rules/legacy.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy_p.h"
#include "db/numbervalue.h"

#include <cmath>
#include <limits>

namespace kelvora::legacy {

RuntimeError::RuntimeError(Kind kind, const QString& description)
    : Error(description, QString::number(static_cast<int>(kind))), kind_(kind) {}

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The no-break space counts as a blank too, so numbers pasted with one around them still read.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0);
}

[[noreturn]] void overflow() {
    throw RuntimeError(RuntimeError::Overflow, QStringLiteral("Túlcsordulás"));
}

// Reads "[+-]digits[.digits][(E|D)[+-]digits]" from s at i; `separators` are the decimal
// separators accepted. Returns the number's text in C form, or an empty text when no digit is found;
// i is left behind the last character used.
QString scanNumber(const QString& s, qsizetype& i, const QString& separators, bool blanksAfterSign) {
    QString out;
    const qsizetype n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-')) out += QLatin1Char('-');
        ++i;
        if (blanksAfterSign)
            while (i < n && isBlank(s[i])) ++i;
    }
    bool anyDigit = false;
    while (i < n && isDigit(s[i])) {
        out += s[i++];
        anyDigit = true;
    }
    if (i < n && separators.contains(s[i])) {
        out += QLatin1Char('.');
        ++i;
        while (i < n && isDigit(s[i])) {
            out += s[i++];
            anyDigit = true;
        }
    }
    // A sign or a separator alone is no number; ".5" and "5." both are, since one digit on either
    // side is enough.
    if (!anyDigit) return {};
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) exponent += s[j++];
        bool expDigit = false;
        while (j < n && isDigit(s[j])) {
            exponent += s[j++];
            expDigit = true;
        }
        if (expDigit) {
            out += exponent;
            i = j;
        }
    }
    return out;
}

// Minus zero equals 0.0 in the comparison, so "-0" comes out as plain zero and no sign can show up
// later in a text.
double positiveZero(double v) {
    return v == 0.0 ? 0.0 : v;
}

}  // namespace

// ---- Reading numbers ------------------------------------------------------------------------

double val(const QString& text) {
    QString s;
    s.reserve(text.size());
    // Blanks are dropped inside the text as well, so "1 234" reads as 1234. Whatever follows the
    // number is ignored: "12 db" gives 12.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) s += c;
    qsizetype i = 0;
    const QString number = scanNumber(s, i, QStringLiteral("."), false);
    if (number.isEmpty()) return 0.0;
    const double v = number.toDouble();
    if (!std::isfinite(v)) overflow();
    return positiveZero(v);
}

std::optional<qint64> leadingDigits(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    // QChar::isDigit() also accepts digits of other scripts, which the arithmetic below can't
    // handle; the second test limits it to ASCII.
    if (i >= text.size() || !text[i].isDigit() || text[i].unicode() > 0x7f) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i) {
        const int digit = text[i].unicode() - '0';
        // Checked before multiplying, as signed overflow is undefined. With 922337203685477580
        // read so far, a 7 still fits and gives the largest qint64, but an 8 gives nothing.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

qint64 leadingDigitsOrZero(const QString& text) {
    return leadingDigits(text).value_or(0);
}

double valDecimalComma(const QString& text) {
    QString s = text;
    // Every comma becomes a point, and val() stops at the second one: "1,5" gives 1.5 and
    // "1,234,5" gives 1.234.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return val(s);
}

std::optional<double> numericValue(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    if (begin == end) return std::nullopt;
    const QString s = text.mid(begin, end - begin);
    qsizetype i = 0;
    // Either separator is accepted but only once, so there is no digit grouping: in "1.234,5" the
    // scan stops at the comma and the text is refused. Blanks may follow the sign, so "- 5" is -5.
    const QString number = scanNumber(s, i, QStringLiteral(",."), true);
    if (number.isEmpty() || i != s.size()) return std::nullopt;  // "5E" or "5x" is not a number
    const double v = number.toDouble();
    // Unlike val(), a number too large for a double is reported as not numeric instead of
    // throwing.
    if (!std::isfinite(v)) return std::nullopt;
    return positiveZero(v);
}

bool isNumeric(const QString& text) {
    return numericValue(text).has_value();
}

bool isNumeric(const QVariant& value) {
    if (isNullValue(value)) return false;
    if (value.typeId() == QMetaType::Bool || db::holdsNumber(value)) return true;
    if (value.typeId() == QMetaType::QString) return isNumeric(value.toString());
    return false;
}

double toDouble(const QVariant& value) {
    if (isNullValue(value))
        throw RuntimeError(RuntimeError::InvalidUseOfNull, QStringLiteral("Érvénytelen a Null használata"));
    // True is -1, not 1, and the whole-number conversions from a variant inherit that.
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1.0 : 0.0;
    if (db::holdsNumber(value)) return value.toDouble();
    // A date becomes the days since serialEpoch(), with the time as a fraction of a day: noon on
    // 1900-01-01 is 2.5.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        const double days = static_cast<double>(detail::serialEpoch().daysTo(dt.date()));
        return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    if (value.canConvert<QString>()) {
        if (const auto v = numericValue(value.toString())) return *v;
    }
    throw RuntimeError(RuntimeError::TypeMismatch, QStringLiteral("Típuseltérés"));
}

// ---- Decimal rounding -------------------------------------------------------------------------

namespace detail {

bool DecimalDigits::isZero() const {
    // Relies on roundDecimal() storing the integer part without leading zeros, so that any
    // character in it means a value other than zero.
    if (!integer.isEmpty()) return false;
    for (QChar c : fraction)
        if (c != QLatin1Char('0')) return false;
    return true;
}

namespace {
// Adds one to a digit string, carrying leftwards: "199" becomes "200" and "99" becomes "100". An
// empty string becomes "1", which roundDecimal() needs when 0.7 rounds up to 1.
void increment(QString& digits) {
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
    }
    digits.prepend(QLatin1Char('1'));
}
}  // namespace

DecimalDigits roundDecimal(double absValue, int decimals, Tie tie) {
    DecimalDigits out;
    const int fractionDigits = decimals > 0 ? decimals : 0;
    QString n;  // round(absValue * 10^decimals) as a digit string
    if (absValue != 0.0 && std::isfinite(absValue)) {
        // Fifteen significant digits hide the binary error, so that the tie rules see the half a
        // person would see. 1.005 is stored slightly below its decimal value but reads here as
        // 1.00500000000000; to two decimals, away from zero, it gives 1.01.
        const QString e = QString::number(absValue, 'e', 14);  // d.dddddddddddddde+XX
        const qsizetype ePos = e.indexOf(QLatin1Char('e'));
        QString mantissa = e.left(ePos);
        mantissa.remove(QLatin1Char('.'));
        const int exponent = e.mid(ePos + 1).toInt();
        // How many mantissa digits survive: those before the decimal point plus the decimals asked
        // for. For 1234.5 to one decimal the exponent is 3, so 5 digits are kept.
        const qsizetype keep = static_cast<qsizetype>(exponent) + 1 + decimals;
        // More places are asked for than there are digits, so nothing is rounded and zeros fill
        // the rest. A negative `keep` matches neither branch: 0.04 to a whole number has keep -1,
        // n stays empty and the result is zero.
        if (keep >= mantissa.size()) {
            n = mantissa + QString(keep - mantissa.size(), QLatin1Char('0'));
        } else if (keep >= 0) {
            n = mantissa.left(keep);
            const QChar next = mantissa[keep];
            bool restNonZero = false;
            for (qsizetype j = keep + 1; j < mantissa.size(); ++j)
                if (mantissa[j] != QLatin1Char('0')) restNonZero = true;
            bool up;
            if (tie == Tie::AwayFromZero) {
                up = next >= QLatin1Char('5');
            } else if (tie == Tie::TowardZero) {
                up = next > QLatin1Char('5') || (next == QLatin1Char('5') && restNonZero);
            } else {
                // With no digit kept, the last one counts as an even 0, so 0.5 gives 0, while 1.5
                // gives 2.
                const bool lastOdd = !n.isEmpty() && (n.back().unicode() - '0') % 2 == 1;
                up = next > QLatin1Char('5') || (next == QLatin1Char('5') && (restNonZero || lastOdd));
            }
            if (up) increment(n);
        }
    }
    qsizetype lead = 0;
    while (lead < n.size() && n[lead] == QLatin1Char('0')) ++lead;
    n = n.mid(lead);
    if (decimals > 0) {
        // Restores the zeros lost in front: 0.05 to two decimals has n "5", which must become "05"
        // to split into an empty integer part and the fraction "05".
        if (n.size() < fractionDigits) n.prepend(QString(fractionDigits - n.size(), QLatin1Char('0')));
        out.integer = n.left(n.size() - fractionDigits);
        out.fraction = n.right(fractionDigits);
        lead = 0;
        while (lead < out.integer.size() && out.integer[lead] == QLatin1Char('0')) ++lead;
        out.integer = out.integer.mid(lead);
    } else if (!n.isEmpty()) {
        // Puts back the places rounded away: 1234 to -2 decimals has n "12" and gives "1200".
        out.integer = n + QString(-decimals, QLatin1Char('0'));
    }
    return out;
}

double toValue(const DecimalDigits& digits, bool negative) {
    // Comes before the sign is applied, so a small negative value that rounds away gives 0 and not
    // minus zero.
    if (digits.isZero()) return 0.0;
    QString s = digits.integer.isEmpty() ? QStringLiteral("0") : digits.integer;
    if (!digits.fraction.isEmpty()) s += QLatin1Char('.') + digits.fraction;
    const double v = s.toDouble();
    if (!std::isfinite(v)) overflow();
    return negative ? -v : v;
}

QDate serialEpoch() {
    return QDate(1899, 12, 30);
}

}  // namespace detail

// ---- Whole numbers and rounding ---------------------------------------------------------------

namespace {
double roundWith(double value, int decimals, detail::Tie tie) {
    if (std::isnan(value)) overflow();
    // Infinity passes through here, so callers that must not return it test for it themselves, as
    // toWhole() and roundMoney() do.
    if (std::isinf(value)) return value;
    if (decimals > 330) return value;  // far below what a double can tell apart
    if (decimals < -330) return 0.0;   // every double is below half of such a unit
    // To a whole number, a value whose fraction lies clearly off a half rounds to its nearest whole
    // number whatever its fifteen-digit reading is (that reading moves a value by at most five
    // parts in 10^15, far inside the slack kept here): the digit work below is only for the rest.
    const double a = std::fabs(value);
    if (decimals == 0 && a < 1e12) {
        const double whole = std::floor(a);
        const double fraction = a - whole;
        // 2.3 is 0.2 away from a half and is settled here as 2; 2.5 goes on to the digits, where
        // the tie rule decides. The slack grows with the value and reaches a half near 5e11, from
        // where the digits decide everything.
        if (std::fabs(fraction - 0.5) > a * 1e-12 + 1e-300) {
            const double r = fraction > 0.5 ? whole + 1 : whole;
            return r == 0 ? 0.0 : (value < 0 ? -r : r);
        }
    }
    return detail::toValue(detail::roundDecimal(std::fabs(value), decimals, tie), value < 0);
}

template <typename Int>
Int toWhole(double value) {
    if (!std::isfinite(value)) overflow();
    const double r = roundWith(value, 0, detail::Tie::ToEven);
    // The range is tested after rounding: for qint16, 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and overflows. It must precede the cast, which is undefined for a
    // value out of range.
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        overflow();
    return static_cast<Int>(r);
}
}  // namespace

double roundHalfEven(double value, int decimals) {
    return roundWith(value, decimals, detail::Tie::ToEven);
}

qint16 toInt16(double value) {
    return toWhole<qint16>(value);
}

qint32 toInt32(double value) {
    return toWhole<qint32>(value);
}

qint16 toInt16(const QVariant& value) {
    return toInt16(toDouble(value));
}

qint32 toInt32(const QVariant& value) {
    return toInt32(toDouble(value));
}

double roundHalfUp(double value, int decimals) {
    // Upwards is away from zero above zero and towards it below.
    return roundWith(value, decimals, value < 0 ? detail::Tie::TowardZero : detail::Tie::AwayFromZero);
}

double roundMoney(double value, int decimals) {
    // Ties go away from zero on both sides, so -2.5 gives -3 where roundHalfUp() gives -2.
    const double r = roundWith(value, decimals, detail::Tie::AwayFromZero);
    if (!std::isfinite(r)) overflow();
    return r;
}

double roundAtPosition(int position, double value) {
    // The position is a 16-bit number that is negated: -32768 has no 16-bit negative.
    if (position <= std::numeric_limits<qint16>::min() || position > std::numeric_limits<qint16>::max())
        overflow();
    // Positions count leftwards from the decimal point, the opposite of decimals: position 2
    // rounds 1250 to 1300, and position -2 keeps two decimals.
    return roundMoney(value, -position);
}

// ---- Dates ------------------------------------------------------------------------------------

int expandTwoDigitYear(int year) {
    // 29 becomes 2029 and 30 becomes 1930.
    return year < 30 ? 2000 + year : 1900 + year;
}

bool inDateRange(const QDate& date) {
    return date.isValid() && date.year() >= 100 && date.year() <= 9999;
}

namespace {
// Reads 1..maxDigits digits at i; -1 when there is none.
int readNumber(const QString& s, qsizetype& i, int maxDigits, int* count = nullptr) {
    // Stops after maxDigits and leaves any further digit at i, where the caller's check for a
    // separator or blank fails. `count` lets the caller tell "24" from "0024", which have the same
    // value.
    int value = 0, digits = 0;
    while (i < s.size() && isDigit(s[i]) && digits < maxDigits) {
        value = value * 10 + (s[i].unicode() - '0');
        ++i;
        ++digits;
    }
    if (count) *count = digits;
    return digits == 0 ? -1 : value;
}

void skipBlanks(const QString& s, qsizetype& i) {
    while (i < s.size() && isBlank(s[i])) ++i;
}

std::optional<QDateTime> build(int year, int yearDigits, int month, int day, QTime time) {
    // The number of digits typed decides, not the value: "24" is expanded to 2024, while "0024"
    // stays the year 24 and fails the range test. Years of one or three digits are refused.
    if (yearDigits == 2)
        year = expandTwoDigitYear(year);
    else if (yearDigits != 4)
        return std::nullopt;
    // An impossible day such as February 30 makes an invalid QDate, and an hour of 24 an invalid
    // QTime, so the parsers needn't check these ranges themselves.
    const QDate date(year, month, day);
    if (!inDateRange(date) || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QDateTime> parseCompact(const QString& s) {
    for (QChar c : s)
        if (!isDigit(c)) return std::nullopt;
    // "20240131" and "240131" both give 2024-01-31.
    if (s.size() == 8)
        return build(s.left(4).toInt(), 4, s.mid(4, 2).toInt(), s.mid(6, 2).toInt(), QTime(0, 0));
    if (s.size() == 6)
        return build(s.left(2).toInt(), 2, s.mid(2, 2).toInt(), s.mid(4, 2).toInt(), QTime(0, 0));
    return std::nullopt;
}
}  // namespace

std::optional<QDateTime> parseDateTime(const QString& text, DateForms forms) {
    const QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    if (forms == DateForms::AllowCompact) {
        // A text that isn't a valid compact date falls through to the separated form, which needs
        // a separator after the year and so refuses plain digits.
        if (auto compact = parseCompact(s)) return compact;
    }
    qsizetype i = 0;
    int yearDigits = 0;
    const int year = readNumber(s, i, 4, &yearDigits);
    // A fifth digit in a row is refused here, as is a year with nothing after it.
    if (year < 0 || i >= s.size() || isDigit(s[i])) return std::nullopt;
    const QChar separator = s[i];
    if (separator != QLatin1Char('.') && separator != QLatin1Char('-') && separator != QLatin1Char('/'))
        return std::nullopt;
    ++i;
    skipBlanks(s, i);
    const int month = readNumber(s, i, 2);
    // Both separators must be the same, so "2024.01-05" is refused. Blanks may follow each one, as
    // in "2024. 1. 5.".
    if (month < 0 || i >= s.size() || s[i] != separator) return std::nullopt;
    ++i;
    skipBlanks(s, i);
    const int day = readNumber(s, i, 2);
    if (day < 0) return std::nullopt;
    // Only the form with points may end in one; "2024-01-05-" fails at the blank test below.
    if (i < s.size() && separator == QLatin1Char('.') && s[i] == QLatin1Char('.')) ++i;
    QTime time(0, 0);
    if (i < s.size()) {
        // A blank must divide the date from the time. This also refuses a third digit of the day,
        // which readNumber() leaves behind.
        if (!isBlank(s[i])) return std::nullopt;
        skipBlanks(s, i);
        const int hour = readNumber(s, i, 2);
        if (hour < 0 || i >= s.size() || s[i] != QLatin1Char(':')) return std::nullopt;
        ++i;
        const int minute = readNumber(s, i, 2);
        if (minute < 0) return std::nullopt;
        int second = 0;
        if (i < s.size() && s[i] == QLatin1Char(':')) {
            ++i;
            second = readNumber(s, i, 2);
            if (second < 0) return std::nullopt;
        }
        // Nothing may follow the time, not even an unused digit of the minutes or seconds.
        if (i != s.size()) return std::nullopt;
        time = QTime(hour, minute, second);
    }
    return build(year, yearDigits, month, day, time);
}

std::optional<QDate> parseDate(const QString& text, DateForms forms) {
    if (const auto dt = parseDateTime(text, forms)) return dt->date();
    return std::nullopt;
}

bool isDate(const QString& text, DateForms forms) {
    return parseDateTime(text, forms).has_value();
}

QString dateText(const QDate& date) {
    if (!date.isValid()) return {};
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // four-digit years (every date a list writes) by hand: a long list writes many of them
    if (y < 1000 || y > 9999) return date.toString(QStringLiteral("yyyy.MM.dd"));
    const char16_t text[10] = {char16_t(u'0' + y / 1000),
                               char16_t(u'0' + y / 100 % 10),
                               char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),
                               u'.',
                               char16_t(u'0' + m / 10),
                               char16_t(u'0' + m % 10),
                               u'.',
                               char16_t(u'0' + d / 10),
                               char16_t(u'0' + d % 10)};
    // This constructor copies the ten characters, so the local array need not outlive the call.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString dateTimeText(const QDateTime& value) {
    // Seconds are cut off, not rounded: 08:30:59 is written as 08:30, and reading the text back
    // loses them.
    return value.isValid() ? dateText(value.date()) + value.time().toString(QStringLiteral(" HH:mm"))
                           : QString();
}

QString shortDateText(const QDate& date) {
    return dateText(date);
}

QString monthName(int month, bool abbreviated) {
    static const char* const full[] = {"január",     "február", "március",  "április",
                                       "május",      "június",  "július",   "augusztus",
                                       "szeptember", "október", "november", "december"};
    static const char* const shortNames[] = {"jan.", "febr.", "márc.",  "ápr.", "máj.", "jún.",
                                             "júl.", "aug.",  "szept.", "okt.", "nov.", "dec."};
    if (month < 1 || month > 12) return {};
    return QString::fromUtf8(abbreviated ? shortNames[month - 1] : full[month - 1]);
}

QString dayName(int dayOfWeek, bool abbreviated) {
    static const char* const full[] = {"hétfő",  "kedd",    "szerda",  "csütörtök",
                                       "péntek", "szombat", "vasárnap"};
    static const char* const shortNames[] = {"H", "K", "Sze", "Cs", "P", "Szo", "V"};
    // Days count from Monday as 1, the numbering of QDate::dayOfWeek(); another number gives an
    // empty text.
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    return QString::fromUtf8(abbreviated ? shortNames[dayOfWeek - 1] : full[dayOfWeek - 1]);
}

// ---- General text -----------------------------------------------------------------------------

QString generalText(double value) {
    if (!std::isfinite(value)) overflow();
    // Also catches minus zero, which would otherwise not be sure to lose its sign.
    if (value == 0.0) return QStringLiteral("0");
    // a whole number of at most fifteen digits (most amounts): its digits, without the general
    // conversion's slower path
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
    // Fifteen significant digits drop the binary noise: 0.1 + 0.2 is written as "0,3". Two doubles
    // that differ only beyond them get the same text, so it does not always read back to the same
    // value.
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // Qt writes "1e+15" / "1.5e-05"; the old runtime "1E+15" / "1,5E-05".
        QString exponent = s.mid(e + 1);
        // Qt writes a sign in front of the exponent even when it is positive, so the first
        // character can be split off as the sign without a test.
        const QChar sign = exponent.at(0);
        exponent = exponent.mid(1);
        if (exponent.size() < 2) exponent.prepend(QLatin1Char('0'));
        s = s.left(e) + QLatin1Char('E') + sign + exponent;
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

}  // namespace kelvora::legacy
