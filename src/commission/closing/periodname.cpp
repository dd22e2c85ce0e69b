/*
 * Builds and normalises period names and works out dates around a closing. The functions keep no
 * data between calls beyond their compiled patterns. firstPeriodStart passes its name through
 * normalisedPeriodName, so one-digit months are read too.
 */
#include "commission/closing/periodname.h"

#include <QRegularExpression>

namespace kelvora::commission::closing {

std::optional<QString> periodName(const QString& year, const QString& month, const QString& supplement) {
    static const QRegularExpression yearRx(QStringLiteral("^\\d{4}$"));
    static const QRegularExpression monthRx(QStringLiteral("^\\d{1,2}$"));
    const QString y = year.trimmed();
    const QString m = month.trimmed();
    if (!yearRx.match(y).hasMatch() || !monthRx.match(m).hasMatch()) return std::nullopt;
    const int mm = m.toInt();
    // The pattern lets 0, 00 and 13 to 99 through, so the range is checked here.
    if (mm < 1 || mm > 12) return std::nullopt;
    QString name = y + QLatin1Char('.') + QStringLiteral("%1").arg(mm, 2, 10, QLatin1Char('0'));
    const QString s = supplement.trimmed();
    if (!s.isEmpty()) name += QStringLiteral(" - ") + s;
    return name;
}

QString normalisedPeriodName(const QString& name) {
    // The lookahead leaves a two-digit month such as "2014.12" untouched; the option lets the rest
    // span line breaks.
    static const QRegularExpression rx(QStringLiteral("^(\\d{4})\\.(\\d)(?!\\d)(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QString t = name.trimmed();
    const QRegularExpressionMatch m = rx.match(t);
    if (!m.hasMatch()) return t;
    return m.captured(1) + QStringLiteral(".0") + m.captured(2) + m.captured(3);
}

QDate firstPeriodStart(const QString& name, const std::optional<QDate>& earliestTaken, const QDate& until) {
    static const QRegularExpression rx(QStringLiteral("^(\\d{4})\\.(\\d{2})(?!\\d)"));
    QDate start = until;
    const QRegularExpressionMatch m = rx.match(normalisedPeriodName(name));
    if (m.hasMatch()) {
        const QDate monthStart(m.captured(1).toInt(), m.captured(2).toInt(), 1);
        // A month such as 13 gives an invalid date and is passed over, leaving the until date as
        // the start.
        if (monthStart.isValid() && monthStart < start) start = monthStart;
    }
    if (earliestTaken && earliestTaken->isValid() && *earliestTaken < start) start = *earliestTaken;
    return start;
}

QDate advancesDefaultDate(const std::optional<QDate>& lastEnd, const QDate& today) {
    if (!lastEnd || !lastEnd->isValid()) return today;
    // 2014.06.30 reaches 07.25, then 08.01; 2014.06.06 lands on 07.01 at once, so the loop does
    // not move it.
    QDate d = lastEnd->addDays(25);
    while (d.day() != 1) d = d.addDays(1);
    return d.addDays(-1);
}

}  // namespace kelvora::commission::closing
