#include "imports/conversions.h"

#include "common/legacy.h"

#include <cmath>

namespace kelvora::imports {

std::optional<double> pointNumber(const QString& text) {
    try {
        return legacy::val(text);
    } catch (const legacy::RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<double> commaNumber(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return pointNumber(t);
}

bool isLocaleNumber(const QString& text) {
    return legacy::isNumeric(text);
}

std::optional<double> localeNumber(const QString& text) {
    return legacy::numericValue(text);
}

std::optional<double> groupedLocaleNumber(const QString& text) {
    QString t = text.trimmed();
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

std::optional<QDate> insurerDate(const QString& text) {
    QString t = withoutBlanks(text);
    if (t == QLatin1String("n/a") || t == QLatin1String("0") || t.isEmpty() ||
        t.contains(QLatin1String("Nincs")))
        return std::nullopt;
    if (t.size() == 8 && !t.contains(QLatin1Char('.'))) {
        bool digits = true;
        for (QChar c : t) digits = digits && c.isDigit();
        if (digits) t = t.left(4) + QLatin1Char('.') + t.mid(4, 2) + QLatin1Char('.') + t.mid(6);
    }
    if (t.size() > 10) t.truncate(10);
    t.replace(QLatin1Char('-'), QLatin1Char('.'));
    const auto d = legacy::parseDate(t);
    if (!d || !d->isValid()) return std::nullopt;
    return d;
}

QString plainNumberText(double value) {
    if (std::isfinite(value) && std::fabs(value) < 9.0e15 && value == std::floor(value))
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString stripPolicyZeros(const QString& text) {
    const int y = text.indexOf(QLatin1Char('Y'));
    if (y >= 2) return plainNumberText(pointNumber(text.mid(y + 1)).value_or(0));
    const double whole = pointNumber(text).value_or(1e300);
    if (whole <= 999999999.0) return plainNumberText(whole);
    return text;
}

}  // namespace kelvora::imports
