#pragma once

// The look-ups of the breakdown frame: a cheque, policy or proposal number found in the holdings
// of recorded contracts fills the row's payer and contract fields.

#include "payments/bank/breakdown.h"

#include <QDomDocument>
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

// An online sale's cheque ("3", the offer kind in characters 4 and 5: "02" compulsory motor
// liability, "01" casco; the offer number in characters 6 to 12): the offer of the online sales
// database `online` fills the row's payer, contract and amount fields; the insurer's name comes
// from `conn`. False, with the row untouched, for another kind, a number that is no number or
// not above 400, or no such offer.
bool applyOnlineOffer(db::Connection& online, db::Connection& conn, const QString& cheque, BreakdownRow& row);

// A cheque of the maker's tariff service ("4"): its reply fills the row's fields (an element the
// reply lacks gives an empty text); the insurer is the main insurer of characters 2 and 3, the
// mode is named by characters 4 and 5 ("01" "kötelező", "02" "casco", "03" "lakás", else "egyéb").
void applyTariffCheque(const QDomDocument& reply, db::Connection& conn, const QString& cheque,
                       BreakdownRow& row);

// How many handling-fee ("J") payments the cheque has.
int commissionRows(db::Connection& conn, const QString& cheque);

}  // namespace kelvora::payments
