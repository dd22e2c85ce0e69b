/*
 * Turns the register's numeric codes into the Hungarian texts the windows show, and builds two
 * codes for online use: an insurer's number and an upload's product list. The nine names in
 * stateNames are the base; the filter list and the listing names take them and change only the
 * wording of state 7. An unknown code gives an empty or a fixed text, not an error.
 */
#include "stationery/stationerykinds.h"

#include <QHash>

namespace kelvora::stationery {

QStringList stateNames() {
    return {QStringLiteral("Bevételezve"),      QStringLiteral("Kiadva"),
            QStringLiteral("Rontott"),          QStringLiteral("Elveszett"),
            QStringLiteral("Kiadás alatt"),     QStringLiteral("Kitöltve"),
            QStringLiteral("Nyomtatás alatt"),  QStringLiteral("Biztosítónak visszaküldve"),
            QStringLiteral("Téves bevételezés")};
}

QStringList stateFilterNames() {
    QStringList names = stateNames();
    // Printing is 7, so this replaces index 6.
    names[Printing - 1] = QStringLiteral("Sikertelen nyomtatás");
    return names;
}

QString listedStateName(int state, StateWording wording) {
    // State 9 falls here too, although stateNames has a name for it.
    if (state < Received || state > Returned) return QStringLiteral("nem ismert");
    if (state == Printing && wording == StateWording::Issue)
        return QStringLiteral("Nyomtatás alatt vagy sikertelen nyomtatás");
    return stateNames().at(state - 1);
}

QString fixedKindName(int kind) {
    switch (kind) {
        case kGreenCard:
            return QStringLiteral("Zöldkártya");
        case kReceiptBook:
            return QStringLiteral("Nyugtatömb");
        case kCheque:
            return QStringLiteral("Elsődíjas csekk");
        default:
            return QString();
    }
}

QString onlineInsurerNumber(const QString& shortCode) {
    static const QHash<QString, QString> numbers = {
        {QStringLiteral("GAR"), QStringLiteral("0")},  {QStringLiteral("AHB"), QStringLiteral("1")},
        {QStringLiteral("AXA"), QStringLiteral("2")},  {QStringLiteral("GEN"), QStringLiteral("3")},
        {QStringLiteral("POS"), QStringLiteral("4")},  {QStringLiteral("ARG"), QStringLiteral("5")},
        {QStringLiteral("ÁB"), QStringLiteral("6")},   {QStringLiteral("EUR"), QStringLiteral("7")},
        {QStringLiteral("KBE"), QStringLiteral("8")},  {QStringLiteral("MÁV"), QStringLiteral("9")},
        {QStringLiteral("UNI"), QStringLiteral("10")}, {QStringLiteral("TIR"), QStringLiteral("11")}};
    // A code not in the table, such as "gar" in lower case, gives a null QString, which isEmpty
    // reports as empty.
    return numbers.value(shortCode);
}

QString productList(bool casco, bool motorLiability) {
    return QString(casco ? QStringLiteral("cas;") : QString()) +
           (motorLiability ? QStringLiteral("GFB;") : QString());
}

}  // namespace kelvora::stationery
