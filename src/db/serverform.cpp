/*
 * Converts a QVariant into the plain text form a server column reads, chosen from the value's kind
 * and, for a double, the column's type. The result starts as Unwritable and gets its kind only
 * once its content is in place, so an early return leaves it unwritable.
 */
#include "db/serverform.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kelvora::db {

namespace {
// std::to_chars writes no terminating zero, so `length` alone marks the end: 1250 gives four
// characters and length 4. For a double it writes the shortest digits that read back as the same
// value.
template <typename T>
ServerForm digitsOf(T value) {
    ServerForm f;
    const auto r = std::to_chars(f.digits, f.digits + sizeof f.digits, value);
    if (r.ec != std::errc()) return f;
    f.kind = ServerForm::Digits;
    f.length = int(r.ptr - f.digits);
    return f;
}
}  // namespace

bool isFractionType(const QString& type) {
    return type == QLatin1String("double precision") || type == QLatin1String("real") ||
           type == QLatin1String("numeric");
}

ServerForm serverFormOf(const QVariant& v, const QString& type) {
    ServerForm f;
    if (v.isNull()) {
        f.kind = ServerForm::Null;
        return f;
    }
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return digitsOf(v.toLongLong());
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
            return digitsOf(v.toULongLong());
        case QMetaType::Double: {
            const double d = v.toDouble();
            if (!isFractionType(type) || !std::isfinite(d)) return f;
            // any digits that give the same double read back as it; other kinds read the driver's digits
            if (type == QLatin1String("double precision")) return digitsOf(d);
            const QByteArray text = v.toString().toLatin1();
            // Text longer than the 40-byte buffer stays Unwritable instead of being cut.
            if (text.size() > qsizetype(sizeof f.digits)) return f;
            std::memcpy(f.digits, text.constData(), size_t(text.size()));
            f.length = int(text.size());
            f.kind = ServerForm::Digits;
            return f;
        }
        case QMetaType::QDate:
            f.day = v.toDate();
            if (f.day.isValid()) f.kind = ServerForm::Day;
            return f;
        case QMetaType::QString:
            // The form borrows the string inside `v`, so it may be used only while `v` lives
            // unchanged.
            f.text = static_cast<const QString*>(v.constData());
            if (!f.text->isNull()) f.kind = ServerForm::Text;
            return f;
        default:
            return f;
    }
}

}  // namespace kelvora::db
