#include "shell/startmode.h"

namespace kelvora {

namespace {
// The decimal number a text begins with (leading blanks skipped; reading stops at the first
// character that cannot continue it; 0 when there is none), as its text without a leading blank.
QString leadingNumberText(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    QString digits;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-')) digits += QLatin1Char('-');
        ++i;
    }
    QString number;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || value == 0) return QStringLiteral("0");
    const double signedValue = digits == QLatin1String("-") ? -value : value;
    return QString::number(signedValue, 'g', 15);
}
}  // namespace

InditasiAdatok inditasiSorErtelmez(const QString& parancssor) {
    InditasiAdatok a;
    const QString text = parancssor.trimmed();
    if (text.size() > 2) a.szam = leadingNumberText(text.mid(1));
    a.mod = text.left(1);
    return a;
}

}  // namespace kelvora
