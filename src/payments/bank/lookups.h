#pragma once

// The look-ups of the breakdown frame: a cheque, policy or proposal number found in the holdings
// of recorded contracts fills the row's payer and contract fields.

#include "payments/bank/breakdown.h"

#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The first holdings row found.
struct HoldingsRow {
    QString plate, holder, postcode, town, street, policy, proposal, shortCode, insurer, mode;
};
enum class HoldingsKey { Cheque, Policy, Proposal };
std::optional<HoldingsRow> holdingsRow(db::Connection& conn, HoldingsKey by, const QString& value);

// The main insurer's short code of an insurer code or short code ("0", "24" and "GAR" give
// "GAR", ...; any other code "PRAE"); codes compare as texts.
QString mainInsurerCode(const QString& code);
// The main insurer's name for such a code; the empty text when the table has none.
QString mainInsurerName(db::Connection& conn, const QString& code);

// Fills the row's fields from the holdings; `insurer` is the name for the insurer field.
void applyHoldings(BreakdownRow& row, const HoldingsRow& h, const QString& insurer);

// How many handling-fee ("J") payments the cheque has.
int commissionRows(db::Connection& conn, const QString& cheque);

}  // namespace kelvora::payments
