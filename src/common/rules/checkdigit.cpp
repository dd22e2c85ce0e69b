/*
 * Walks the text from its last character to its first with a running sum and an alternating flag,
 * then turns the sum into one digit; nothing is kept between calls.
 */
#include "common/rules/checkdigit.h"

#include "common/rules/legacy.h"

namespace kelvora {

QString EllenorzoSzamjegy(const QString& szamjegyek) {
    int osszeg = 0;
    bool duplaz = true;  // the last character is doubled, then every second one before it
    for (qsizetype i = szamjegyek.size() - 1; i >= 0; --i, duplaz = !duplaz) {
        const QChar c = szamjegyek.at(i);
        const bool szamjegy = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const int ertek = szamjegy ? c.unicode() - '0' : 0;
        if (duplaz) {
            if (!szamjegy)
                throw legacy::RuntimeError(legacy::RuntimeError::TypeMismatch,
                                           QStringLiteral("Típuseltérés: az azonosító nem számjegyből áll."));
            const int dupla = ertek * 2;
            osszeg += dupla > 9 ? dupla - 9 : dupla;
        } else {
            osszeg += ertek;
        }
    }
    // The outer remainder turns 10 into 0. For "18" the 8 doubles to 16 and counts as 7, the 1
    // counts as it is, and the sum 8 gives "2"; an empty text gives "0".
    return QString::number((10 - osszeg % 10) % 10);
}

}  // namespace kelvora
