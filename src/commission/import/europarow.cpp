/*
 * Turns one sheet row into the list of values that stores it. The 17 columns are passed on
 * unchanged; commission type, rate, amount and base come from sums within the row, and the covered
 * period from the policy's contract. An early return hands back the list as filled so far, with
 * the positions not yet set left null.
 */
#include "commission/import/europarow.h"

#include <cmath>
#include "common/rules/emptyvalue.h"

namespace kelvora::commission::import {

namespace {
// The sum of three cells; nothing when one of them is empty (an empty cell makes the sum empty).
std::optional<double> sum3(const QVariantList& c, int a, int b, int d) {
    double s = 0;
    for (int i : {a, b, d}) {
        const QVariant v = c.value(i - 1);
        if (isNullValue(v)) return std::nullopt;
        s += v.toDouble();
    }
    return s;
}
QVariant nullDate() {
    return QVariant(QMetaType::fromType<QDate>());
}
}  // namespace

QVariantList europaArguments(const QVariantList& columns, ContractLookup& contracts, const QDate& today) {
    QVariantList args;
    for (int i = 0; i < 17; ++i) args << columns.value(i);
    for (int i = 0; i < 6; ++i) args << QVariant();
    const auto maintenance = sum3(columns, 11, 13, 15);
    const auto acquisition = sum3(columns, 5, 7, 9);
    int type = 0;
    std::optional<double> amount, base;
    // Type 2 wins when both sums are nonzero. A sum with an empty cell counts as 0 here, so such a
    // row falls through to the type 1 columns.
    if (maintenance.value_or(0) != 0) {
        type = 2;
        amount = maintenance;
        base = sum3(columns, 10, 12, 14);
    } else if (acquisition.value_or(0) != 0) {
        type = 1;
        amount = acquisition;
        base = sum3(columns, 4, 6, 8);
    } else {
        return args;
    }
    args[17] = type;
    args[19] = *amount;
    args[20] = base ? QVariant(*base) : QVariant();
    // The rate is a percentage cut down to two decimals: 50 on a base of 400 gives 12.5, and 1 on
    // 3 gives 33.33.
    if (base && *base != 0) args[18] = std::floor(10000.0 * (*amount / *base)) / 100.0;

    const QString policy = columns.value(1).toString();
    const auto contract = contracts.contractByPolicy(policy);
    if (!contract) {
        args[21] = today;
        args[22] = today;
        return args;
    }
    // The base as a share of the annual premium, in days rounded to the nearest: 5000 against
    // 10000 gives 182.5, stored as 183.
    std::optional<qint64> days;
    if (base && !isNullValue(contract->edij) && contract->edij.toDouble() != 0)
        days = static_cast<qint64>(std::floor(*base / contract->edij.toDouble() * 365 + 0.5));
    const QVariant received = type == 2 ? contracts.latestReceivedEndByPolicy(policy)
                                        : contracts.latestReceivedEndByContract(contract->sorszam);
    // The period starts where the last received one ended, or at the contract's kezdet when
    // nothing was received yet.
    const QVariant from = isNullValue(received) ? contract->kezdet : received;
    args[21] = isNullValue(from) ? nullDate() : QVariant(from.toDate());
    args[22] = isNullValue(from) || !days ? nullDate() : QVariant(from.toDate().addDays(*days));
    return args;
}

}  // namespace kelvora::commission::import
