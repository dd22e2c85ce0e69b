/*
 * Computes commission figures with small functions that share no state: a text becomes a date, two
 * dates become days, days become months, and months with the premium give the base, to which the
 * rate is applied. Missing input travels through the optional results as nothing instead of zero.
 * calculatedSql builds the same chain as nested SQL text, so a change to a rule has to be made in
 * both forms.
 */
#include "commission/calculation/commissioncalc.h"

#include "common/rules/legacy.h"
#include "db/dialect.h"

#include <cmath>

namespace kelvora::commission::calculation {

std::optional<QDate> periodDate(const QString& text) {
    QString s = text.trimmed();
    s.remove(QLatin1Char('.')).remove(QLatin1Char('/'));
    // Cutting to eight characters also drops a time after the date. Month and day need two digits:
    // "2013.1.15" leaves only seven characters and gives nothing.
    s = s.left(8);
    if (s.size() != 8) return std::nullopt;
    for (QChar ch : s)
        if (!ch.isDigit()) return std::nullopt;
    const QDate d(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

qint64 periodDays(const QDate& from, const QDate& to) {
    return from.daysTo(to);
}

qint64 periodMonths(qint64 days) {
    // Integer arithmetic: a half (15, 45, ... days) goes away from zero.
    const qint64 a = days < 0 ? -days : days;
    // Adding half a month before the integer division does the rounding: 44 days give 59 / 30 = 1,
    // 45 give 60 / 30 = 2.
    const qint64 m = (a + 15) / 30;
    return days < 0 ? -m : m;
}

std::optional<double> jutAlapKalk(std::optional<double> annualPremium, const QDate& from, const QDate& to) {
    if (!annualPremium || !from.isValid() || !to.isValid()) return std::nullopt;
    const double months = double(periodMonths(periodDays(from, to)));
    // A premium of 120000 over 181 days counts 6 months: 120000 / 360 × 6 × 30 = 60000.
    return legacy::roundMoney(*annualPremium / 360 * months * 30, 0);
}

std::optional<double> jutSzazalKalk(const QString& commissionType, std::optional<double> firstYearRate,
                                    std::optional<double> maintenanceRate) {
    return commissionType.trimmed() == QLatin1String("1") ? firstYearRate : maintenanceRate;
}

std::optional<double> jutOsszegKalk(std::optional<double> base, std::optional<double> rate) {
    if (!base || !rate) return std::nullopt;
    return legacy::roundMoney(*base * *rate / 100, 0);
}

bool dividesPremium(const QVariant& instalmentsPerYear) {
    if (instalmentsPerYear.isNull() || !instalmentsPerYear.isValid()) return false;
    const int n = instalmentsPerYear.toInt();
    return n == 2 || n == 4 || n == 12;
}

double instalmentPremium(double annualPremium, const QVariant& instalmentsPerYear) {
    // Only 2, 4 and 12 reach the division, so the divisor cannot be zero.
    return dividesPremium(instalmentsPerYear) ? annualPremium / instalmentsPerYear.toInt() : annualPremium;
}

double historyCommission(double rate, double instalment, bool reversal) {
    // Taking the absolute value first makes a reversal negative even if the instalment already
    // was.
    const double i = reversal ? -std::abs(instalment) : instalment;
    // A rate of 5 on 250 gives 12.5, which becomes 12.
    return legacy::roundHalfEven(rate * i / 100, 0);
}

CalculatedSql calculatedSql(const db::Dialect& dialect, const QString& from, const QString& to,
                            const QString& premium, const QString& commissionType,
                            const QString& firstYearRate, const QString& maintenanceRate) {
    const QString days = dialect.daysBetween(from, to);
    CalculatedSql c;
    // Dividing by 30.0 keeps the fraction that ROUND needs; whole-number division would cut it
    // off.
    c.months = QStringLiteral("ROUND(CAST(%1 / 30.0 AS NUMERIC), 0)").arg(days);
    // The premium is inserted without brackets, so a compound expression has to bring its own.
    c.base = QStringLiteral("ROUND(CAST(%1 / 360 * %2 * 30 AS NUMERIC), 0)").arg(premium, c.months);
    c.rate = QStringLiteral("CASE WHEN %1 = '1' THEN %2 ELSE %3 END")
                 .arg(commissionType, firstYearRate, maintenanceRate);
    c.amount = QStringLiteral("ROUND(CAST(%1 * %2 / 100 AS NUMERIC), 0)").arg(c.base, c.rate);
    return c;
}

}  // namespace kelvora::commission::calculation
