#pragma once

// Whether a value holds a number (a bool counting as one) rather than a text, a date or nothing:
// values read from either backend or typed into a field are compared as numbers when both are.

#include <QMetaType>
#include <QVariant>

namespace kelvora::db {

inline bool holdsNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

}  // namespace kelvora::db
