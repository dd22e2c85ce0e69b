#pragma once

#include <QMetaType>
#include <QVariant>

namespace kelvora::commission {

// The empty value of type T, as a parameter that keeps its type.
inline QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}

// A key read from a field: its whole number, or an empty number when the text is not one.
inline QVariant kulcs(const QVariant& v) {
    bool ok = false;
    const qlonglong k = v.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(k) : QVariant(QMetaType::fromType<qlonglong>());
}

}  // namespace kelvora::commission
