/*
 * Compares loosely typed values and chooses drop-down items by them, with a null value matching
 * nothing, not even another null.
 */
#include "masterdata/insurercombos.h"

#include "common/rules/legacy.h"
#include "common/widgets/combofill.h"

#include <QComboBox>

namespace kelvora::masterdata {

bool ugyanazAzErtek(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull()) return false;
    // The text "5" and the number 5 are equal here, although their types differ.
    if (legacy::isNumeric(a) && legacy::isNumeric(b)) return legacy::toDouble(a) == legacy::toDouble(b);
    return a.toString() == b.toString();
}

void komboItemDataKivalaszt(QComboBox* kombo, const QVariant& ertek) {
    if (!ertek.isValid() || ertek.isNull() || !legacy::isNumeric(ertek)) {
        kombo->setCurrentIndex(-1);
        return;
    }
    const double d = legacy::toDouble(ertek);
    // The cast turns 12.5 into 12, the comparison fails, and no item is chosen instead of item 12.
    if (d != double(qint32(d))) {
        kombo->setCurrentIndex(-1);
        return;
    }
    KomboItemDataKivalaszt(kombo, qint32(d));
}

}  // namespace kelvora::masterdata
