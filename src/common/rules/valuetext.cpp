#include "common/rules/valuetext.h"

#include "common/rules/legacy.h"

#include <QDateTime>
#include <cmath>

namespace kelvora {

namespace {
bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}
}  // namespace

QString plainText(const QVariant& value) {
    return isNull(value) ? QString() : value.toString();
}

QString formattedText(const QVariant& value) {
    return isNull(value) ? QString() : legacy::format(value, QString());
}

QString listText(const QVariant& value) {
    if (isNull(value)) return {};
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
            return value.toString();
    }
}

QString numberText(const QVariant& value) {
    if (isNull(value)) return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return value.toString();
    if (std::abs(d) < 1e15 && d == std::trunc(d)) return QString::number(qint64(d));
    return legacy::generalText(d);
}

}  // namespace kelvora
