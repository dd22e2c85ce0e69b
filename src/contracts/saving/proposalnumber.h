#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The proposal-number field of a new contract: the policy number it gives by the chosen mode, and
// the proposal form's state in the stationery stock.

// A mode's policy-number rule (Modozat: MODktvszelotag, MODktvszutotag, LUHNkell).
struct PolicyNumberRule {
    QString prefix;
    QString suffix;
    bool checkDigit = false;
};
// The rule of the mode; nothing when there is no such mode (or none is chosen).
std::optional<PolicyNumberRule> policyNumberRule(db::Connection& conn, const QVariant& modkod);

// Prefix + proposal number + suffix, and the Luhn check digit of the whole when the mode asks for
// one and the whole is made of digits. Without a rule the proposal number as it is.
QString policyNumberFromProposal(const std::optional<PolicyNumberRule>& rule, const QString& ajanlatszam);

// The proposal form in the stationery stock: issued to an agent (bold green), in another state
// (bold red), not in the stock (plain black).
enum class StockMark { NotInStock, Issued, OtherState };
// Nothing to mark when the proposal number does not read as a number.
std::optional<StockMark> proposalStockMark(db::Connection& conn, const QVariant& biztkod,
                                           const QVariant& modkod, const QString& ajanlatszam);

// The whole-number value of a serial typed as text ("001234" is 1234); nothing when the text is
// not a whole number that a stock serial can hold.
std::optional<qint64> serialNumber(const QString& text);
// A text made only of the digits 0-9 (not empty).
bool allDigits(const QString& text);

}  // namespace kelvora::contracts
