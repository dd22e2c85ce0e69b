/*
 * Wraps, compares and unwraps dates held in a QVariant, so that a missing date stays distinct from
 * a real one.
 */
#include "common/rules/datevalue.h"

#include "common/rules/legacy.h"

#include <QDateTime>

namespace kelvora {

QVariant nullDatumErtek() {
    return QVariant(QMetaType::fromType<QDate>());
}

bool ugyanazADatum(const QVariant& a, const QVariant& b) {
    // A null value equals only another null; it must not reach toDate().
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    // Only the day counts, a time in either value is ignored.
    return a.toDate() == b.toDate();
}

QDate datumErtekbol(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    if (const auto dt = legacy::parseDateTime(value.toString().trimmed(), legacy::DateForms::AllowCompact))
        return dt->date();
    return QDate();
}

}  // namespace kelvora
