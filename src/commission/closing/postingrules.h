#pragma once

#include <QDate>
#include <QVariant>
#include <functional>
#include <optional>

namespace kelvora::commission::closing {

// Whole forints, a half upwards (towards plus infinity): 1172.5 -> 1173, -1172.5 -> -1172.
double halfUp(double value);

// The commission kind of a posted amount (1 acquisition, 2 maintenance) from the contract's start,
// the amount and today. `paidAfterFirstYear` answers whether the contract has a received row with a
// period start that was paid out after its first 360 days; it is asked only for a start 360 to 550
// days ago with an amount of 0 or less (or none).
int commissionKind(const QDate& kezdet, const std::optional<double>& amount, const QDate& today,
                   const std::function<bool()>& paidAfterFirstYear);

// The first and last day of an item's period from the insurer's texts (or dates): 10 or 11
// characters a date text, 8 characters yyyymmdd; anything else makes the first day today and the
// last day the first day.
struct PeriodDays {
    QDate first;
    QDate last;
};
PeriodDays periodDays(const QVariant& ervtol, const QVariant& ervig, const QDate& today);

// One agent's part of an item: the percentage (not rounded) and the amount (whole forints, a half
// upwards) by the agent's share in percent.
struct AgentPart {
    double percent = 0;
    double amount = 0;
};
AgentPart agentPart(double itemPercent, double itemAmount, double share);

}  // namespace kelvora::commission::closing
