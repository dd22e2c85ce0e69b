/*
 * Pure calculations for posting, on values the caller passes in, today included; the one thing
 * asked back is the payment history, through a callback. halfUp is also the rounding behind the
 * amounts of agentPart.
 */
#include "commission/closing/postingrules.h"

#include "common/rules/legacy.h"

#include <cmath>

namespace kelvora::commission::closing {

double halfUp(double value) {
    // The tie is judged on the value the user sees (15 digits), so 1172.4999999999998 is a half.
    return legacy::roundHalfUp(value);
}

int commissionKind(const QDate& kezdet, const std::optional<double>& amount, const QDate& today,
                   const std::function<bool()>& paidAfterFirstYear) {
    if (kezdet < today.addDays(-550)) return 2;
    if (kezdet > today.addDays(-360)) return 1;
    // Both 360-day tests are strict, so a start exactly 360 days ago passes them and goes to the
    // callback even with a positive amount.
    if (kezdet < today.addDays(-360) && amount && *amount > 0) return 2;
    return paidAfterFirstYear() ? 2 : 1;
}

namespace {
std::optional<QDate> dayOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString t = v.toString();
    if (t.size() == 10 || t.size() == 11) return legacy::parseDate(t);
    // 20240315 becomes 2024.03.15, the dotted form handed to the same parser.
    if (t.size() == 8)
        return legacy::parseDate(t.left(4) + QLatin1Char('.') + t.mid(4, 2) + QLatin1Char('.') + t.right(2));
    return std::nullopt;
}
}  // namespace

PeriodDays periodDays(const QVariant& ervtol, const QVariant& ervig, const QDate& today) {
    PeriodDays d;
    d.first = dayOf(ervtol).value_or(today);
    d.last = dayOf(ervig).value_or(d.first);
    return d;
}

AgentPart agentPart(double itemPercent, double itemAmount, double share) {
    // With 40 percent, 2345 and a share of 50 this gives 20 percent and 1172.5, rounded to 1173.
    // Two such agents together get 2346, as each part is rounded alone.
    return {itemPercent * share / 100, halfUp(itemAmount * share / 100)};
}

}  // namespace kelvora::commission::closing
