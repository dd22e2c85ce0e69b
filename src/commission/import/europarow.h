#pragma once

// One row of the Europa insurer's commission sheet ("B 340"): which kind of commission it carries,
// its rate, amount and base, and the period it covers, as the 23 arguments of EuropaXLSBetolt.

#include "commission/import/contractquery.h"

#include <QDate>
#include <QVariantList>

namespace kelvora::commission::import {

// `columns`: the sheet row's columns 1 to 17 (index 0 is column 1). Gives the 23 arguments,
// positions 1 to 23 at indexes 0 to 22; for a row whose amounts are all zero, 18 to 23 stay null.
// A rate on a zero base, or covered days on a zero annual premium, stay null as well.
QVariantList europaArguments(const QVariantList& columns, ContractLookup& contracts, const QDate& today);

}  // namespace kelvora::commission::import
