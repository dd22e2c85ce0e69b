/*
 * Reads an amount by stripping blanks, checking the shape with a pattern and converting with a
 * point as decimal separator.
 */
#include "common/rules/amountnumber.h"

#include <QRegularExpression>

namespace kelvora {

QString amountBlanksRemoved(QString s) {
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\t'));
    s.remove(QChar(0x00A0));
    s.remove(QChar(0x202F));
    return s;
}

std::optional<double> osszegSzovegbol(const QString& text) {
    QString s = amountBlanksRemoved(text);
    // One separator at most is allowed, so "1.234,50" is refused, while "1 234,50" gives 1234.5.
    static const QRegularExpression re(QStringLiteral("^-?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    if (!re.match(s).hasMatch()) return std::nullopt;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

}  // namespace kelvora
