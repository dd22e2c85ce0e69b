/*
 * Turns the texts of insurers' files into numbers, dates and policy numbers. The number and date
 * readers mostly try a cheap path for the usual plain form first and leave the rest to the legacy
 * functions, so a quick path may accept only texts on which both agree. Failure is reported as an
 * empty optional; pointNumber also turns the legacy range error into one, and commaNumber and
 * stripPolicyZeros rely on that.
 */
#include "imports/conversions.h"

#include "common/rules/legacy.h"
#include "db/digits.h"

#include <cmath>

namespace kelvora::imports {

namespace {
// The common case of a statement field: an optional minus and up to 15 digits, nothing else
// (with `blanksAround`, perhaps between blanks, which the runtime's reading of a number ignores).
std::optional<double> plainDigits(const QString& text, bool blanksAround = false) {
    qsizetype from = 0, to = text.size();
    if (blanksAround) {
        while (from < to && text[from] == QLatin1Char(' ')) ++from;
        while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
    }
    const qsizetype n = to - from;
    // The limit counts the minus sign too. Sixteen digits are far below the qint64 limit, so the
    // sum below cannot overflow.
    if (n == 0 || n > 16) return std::nullopt;
    const bool negative = text[from] == QLatin1Char('-');
    qsizetype i = from + (negative ? 1 : 0);
    // A lone minus is not a number here.
    if (i == to) return std::nullopt;
    qint64 v = 0;
    for (; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    const double d = static_cast<double>(negative ? -v : v);
    return d == 0 ? 0.0 : d;
}
}  // namespace

std::optional<double> pointNumber(const QString& text) {
    if (const auto d = plainDigits(text, true)) return d;
    try {
        return legacy::val(text);
    } catch (const legacy::RuntimeError&) {
        // The number is too large for a double; callers choose their own substitute.
        return std::nullopt;
    }
}

std::optional<double> commaNumber(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return pointNumber(t);
}

bool isLocaleNumber(const QString& text) {
    // Blanks around are not accepted here, so such texts go to the legacy test. localeNumber uses
    // the same quick check, which keeps the two in step.
    if (plainDigits(text)) return true;
    return legacy::isNumeric(text);
}

std::optional<double> localeNumber(const QString& text) {
    if (const auto d = plainDigits(text)) return d;
    return legacy::numericValue(text);
}

std::optional<double> groupedLocaleNumber(const QString& text) {
    QString t = text.trimmed();
    // Blanks are removed wherever they stand, without checking for groups of three: "1 5 00" also
    // reads as 1500.
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    return legacy::numericValue(t);
}

QString withoutBlanks(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    return t;
}

std::optional<std::optional<QDate>> plainInsurerDate(QStringView text) {
    if (text.size() != 10) return std::nullopt;
    const auto point = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('-'); };
    if (!point(text[4]) || !point(text[7])) return std::nullopt;
    const int y = db::digitsAt(text, 0, 4), m = db::digitsAt(text, 5, 2), d = db::digitsAt(text, 8, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    const QDate date(y, m, d);
    // Returns a filled outer optional with an empty inner one: the form was recognised but the
    // date is out of range. A plain nullopt would send insurerDate on to its other forms.
    if (!legacy::inDateRange(date)) return std::optional<QDate>();
    return std::optional<QDate>(date);
}

std::optional<QDate> insurerDate(const QString& text) {
    if (const auto plain = plainInsurerDate(text)) return *plain;
    QString t = withoutBlanks(text);
    // Compared after the blanks are gone, so " 0 " also counts as no date.
    if (t == QLatin1String("n/a") || t == QLatin1String("0") || t.isEmpty() ||
        t.contains(QLatin1String("Nincs")))
        return std::nullopt;
    if (t.size() == 8 && !t.contains(QLatin1Char('.'))) {
        bool digits = true;
        for (QChar c : t) digits = digits && c.isDigit();
        // 20240315 becomes 2024.03.15 and then takes the common path.
        if (digits) t = t.left(4) + QLatin1Char('.') + t.mid(4, 2) + QLatin1Char('.') + t.mid(6);
    }
    // Drops a time of day: "2024-03-15 10:20" has become "2024-03-1510:20" and is cut to
    // "2024-03-15".
    if (t.size() > 10) t.truncate(10);
    t.replace(QLatin1Char('-'), QLatin1Char('.'));
    // The usual yyyy.mm.dd (with or without its closing point) directly; other forms by the
    // runtime's date rule.
    if ((t.size() == 10 || (t.size() == 11 && t[10] == QLatin1Char('.'))) && t[4] == QLatin1Char('.') &&
        t[7] == QLatin1Char('.')) {
        const int y = db::digitsAt(t, 0, 4), m = db::digitsAt(t, 5, 2), d = db::digitsAt(t, 8, 2);
        if (y >= 0 && m >= 0 && d >= 0) {
            const QDate date(y, m, d);
            // A well-formed date out of range ends here and is not offered to parseDate.
            if (!legacy::inDateRange(date)) return std::nullopt;
            return date;
        }
    }
    const auto d = legacy::parseDate(t);
    if (!d || !d->isValid()) return std::nullopt;
    return d;
}

double roundHalfEvenFast(double value, int decimals) {
    // A value that already has no more decimals than asked keeps itself; others go through the
    // runtime's rounding, which judges ties on the decimal form.
    if (std::isfinite(value) && std::fabs(value) < 1e12) {
        const double scale = decimals == 0 ? 1.0 : std::pow(10.0, decimals);
        const double scaled = value * scale;
        // 12.5 to two places scales to 1250 and back to 12.5, so it is returned untouched; 0.125
        // scales to 12.5 and goes to the legacy rounding. Dividing back catches a product that
        // only became whole through floating-point rounding.
        if (scaled == std::floor(scaled) && scaled / scale == value) return value;
    }
    return legacy::roundHalfEven(value, decimals);
}

QString plainNumberText(double value) {
    // Below this limit, which lies under 2^53, each whole number is exact in a double and fits a
    // qint64.
    if (std::isfinite(value) && std::fabs(value) < 9.0e15 && value == std::floor(value))
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString stripPolicyZeros(const QString& text) {
    const int y = text.indexOf(QLatin1Char('Y'));
    // Only the first "Y" counts, and a number after it that is out of range gives 0.
    if (y >= 2) return plainNumberText(pointNumber(text.mid(y + 1)).value_or(0));
    // The huge substitute puts an unreadably large number above the limit, so its text is returned
    // unchanged.
    const double whole = pointNumber(text).value_or(1e300);
    if (whole <= 999999999.0) return plainNumberText(whole);
    return text;
}

}  // namespace kelvora::imports
