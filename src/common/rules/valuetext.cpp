/*
 * Turns database values into display texts, one function per style. Each settles null first, then
 * branches on the stored type or on whether the value converts to a double, and leaves the wording
 * to the legacy helpers or to QVariant's own conversion. The functions share no state, and several
 * differ only in which types they single out, so a change to a shared helper reaches more than one
 * style.
 */
#include "common/rules/valuetext.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"

#include <QDateTime>
#include <cmath>

namespace kelvora {

namespace {
bool isFloat(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isTruth(const QVariant& v) {
    return v.typeId() == QMetaType::Bool;
}

QString truthWord(const QVariant& v) {
    return v.toBool() ? QStringLiteral("Igaz") : QStringLiteral("Hamis");
}

// The general text has a decimal comma, so "1,5" becomes "1.5" here.
QString pointText(double d) {
    return legacy::generalText(d).replace(QLatin1Char(','), QLatin1Char('.'));
}
}  // namespace

QString plainText(const QVariant& value) {
    return isNullValue(value) ? QString() : value.toString();
}

QString formattedText(const QVariant& value) {
    return isNullValue(value) ? QString() : legacy::format(value, QString());
}

QString listText(const QVariant& value) {
    if (isNullValue(value)) return {};
    switch (value.metaType().id()) {
        case QMetaType::QDate:
            return legacy::dateText(value.toDate());
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            return dt.time() == QTime(0, 0) ? legacy::dateText(dt.date()) : legacy::dateTimeText(dt);
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return legacy::generalText(value.toDouble());
        default:
            // A Bool ends up here too and reads "true" or "false", unlike in truthText.
            return value.toString();
    }
}

QString numberText(const QVariant& value) {
    if (isNullValue(value)) return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Texts such as "nan" and "inf" convert with ok set, so finiteness is tested separately; the
    // integer cast below depends on it.
    if (!ok || !std::isfinite(d)) return value.toString();
    // Below 1e15 a whole double is exact and fits a qint64: 1250.0 gives "1250", while 2.5 and
    // 1e15 go on to the general text.
    if (std::abs(d) < 1e15 && d == std::trunc(d)) return QString::number(qint64(d));
    return legacy::generalText(d);
}

QString decimalPointText(const QVariant& value) {
    if (isNullValue(value)) return {};
    switch (value.typeId()) {
        case QMetaType::QDate:
            return legacy::dateText(value.toDate());
        case QMetaType::QDateTime:
            // The time is dropped even when it is not midnight, where listText would show it.
            return legacy::dateText(value.toDateTime().date());
        case QMetaType::Double:
            return pointText(value.toDouble());
        default:
            return value.toString();
    }
}

QString sqlDecimalText(const QVariant& value) {
    if (isNullValue(value)) return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return value.toString();
    // The stored type is not looked at, so a text "2.50" also passes through the double and comes
    // back reformatted.
    return pointText(d);
}

QString truthText(const QVariant& value) {
    if (isNullValue(value)) return {};
    switch (value.typeId()) {
        case QMetaType::Bool:
            return truthWord(value);
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime:
            return legacy::format(value, QString());
        default:
            return value.toString();
    }
}

QString numberOrTruthText(const QVariant& value) {
    if (isNullValue(value)) return {};
    if (isTruth(value)) return truthWord(value);
    // Only floating-point types go through numberText; a large 64-bit integer would lose digits in
    // its conversion to double.
    if (isFloat(value)) return numberText(value);
    return value.toString();
}

QString generalFloatText(const QVariant& value) {
    if (isNullValue(value)) return {};
    return isFloat(value) ? legacy::generalText(value.toDouble()) : value.toString();
}

QString blankAsEmptyText(const QVariant& value) {
    if (isNullValue(value)) return {};
    const QString text = value.toString();
    // The trimmed copy serves the test alone.
    return text.trimmed().isEmpty() ? QString() : text;
}

QString trimmedText(const QVariant& value) {
    // plainText has already turned null into the empty text, so no test is needed.
    return plainText(value).trimmed();
}

}  // namespace kelvora
