/*
 * Converts a version between its dotted text and its number, in both directions.
 */
#include "shell/schemaversion.h"

namespace kelvora {

std::optional<int> DbverSzam(const QVariant& dbver) {
    if (!dbver.isValid() || dbver.isNull()) return std::nullopt;
    QString text = dbver.toString().trimmed();
    text.remove(QLatin1Char('.'));
    const QString digits = text.mid(1);
    // At most nine digits are taken, so the largest, 999999999, still fits an int.
    if (digits.isEmpty() || digits.size() > 9) return std::nullopt;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return digits.toInt();
}

QString DbverSzoveg(int verzio) {
    const QString d = QString::number(verzio);
    // Fewer than three digits get no dots: 15 gives "v15", which DbverSzam reads back as 15.
    if (d.size() < 3) return QLatin1Char('v') + d;
    return QStringLiteral("v%1.%2.%3").arg(d.at(0)).arg(d.at(1)).arg(d.at(d.size() - 1));
}

}  // namespace kelvora
