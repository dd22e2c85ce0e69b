/*
 * Decides whether a QVariant counts as nothing, through a ladder of tests in which the wider ones
 * build on the narrower: isNullValue feeds the empty-text and blank tests, and isBlankValue feeds
 * isZeroOrBlankValue. The blank tests read the stored data in place, and constData checks no type,
 * so each cast must match the type id tested before it.
 */
#include "common/rules/emptyvalue.h"

#include "common/rules/legacy.h"

#include <QDate>
#include <QDateTime>

namespace kelvora {

namespace {
bool onlySpace(const QString& s) {
    // An empty text passes as well, which is how "" counts as blank.
    for (const QChar c : s)
        if (!c.isSpace()) return false;
    return true;
}
}  // namespace

bool isEmptyValue(const QVariant& v) {
    return !v.isValid();
}

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

bool isEmptyTextValue(const QVariant& v) {
    return isNullValue(v) || v.toString().isEmpty();
}

bool isBlankValue(const QVariant& v) {
    if (isNullValue(v)) return true;
    // Read in place: the long loops ask this of every field, and a number or a day needs no text.
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
            return false;
        case QMetaType::QDate:
            return !static_cast<const QDate*>(v.constData())->isValid();
        case QMetaType::QDateTime:
            return !static_cast<const QDateTime*>(v.constData())->isValid();
        case QMetaType::QString:
            return onlySpace(*static_cast<const QString*>(v.constData()));
        default:
            return v.toString().trimmed().isEmpty();
    }
}

bool isBlankStringValue(const QVariant& v) {
    return isNullValue(v) || (v.metaType().id() == QMetaType::QString &&
                              onlySpace(*static_cast<const QString*>(v.constData())));
}

bool isZeroOrBlankValue(const QVariant& v) {
    // A text without a leading number, such as "abc", counts as zero too.
    return isBlankValue(v) || legacy::val(v.toString()) == 0;
}

}  // namespace kelvora
