#pragma once

// The 13-digit payer identifier of a postal cheque: family digit, two insurer digits, two mode
// digits, a seven-digit serial and the check digit over the first twelve. Plain functions; the
// check digit itself is the shared EllenorzoSzamjegy.

#include <QString>
#include <optional>

namespace kelvora::payments {

inline constexpr int kPayerIdentifierLength = 13;

// The check digit of a digit string; nothing when it holds anything but digits.
std::optional<QChar> payerCheckDigit(const QString& digits);

// What is wrong with a typed identifier, as the payer entry words it; empty when it is sound.
// A wrong length is told first; a character that is not a digit counts as a wrong check digit.
QString payerIdentifierProblem(const QString& identifier);
bool isValidPayerIdentifier(const QString& identifier);
QString wrongLengthText();
QString wrongCheckDigitText();

// Who made an identifier, by its leading digits.
enum class PayerFamily {
    IssuedForm,     // "1": the brokerage's own numbered forms
    PremiumNotice,  // "1999…" or "3999…": a premium notice issued as a cheque
    FirstOnline,    // "2": an offer of the first online sales database
    SecondOnline,   // "3": an offer of the second online sales database
    TariffService,  // "4": a cheque of the tariff service
    Unknown
};
PayerFamily payerFamily(const QString& identifier);

// Positions 2-3, 4-5 and 6-12 of an identifier (empty or 0 when it is too short).
QString insurerDigits(const QString& identifier);
QString modeDigits(const QString& identifier);
qint64 payerSerial(const QString& identifier);

// The mode of an identifier of families "1" to "3": 'casco', 'GFB', 'lakás', else 'hibás'.
QString ownModeName(const QString& modeDigits);
// The mode of a tariff-service identifier: "GFB", "CASCO", "Lakás", else "ismeretlen".
QString tariffModeName(const QString& modeDigits);

// The insurer digits the brokerage's forms carry for a main insurer's short code; nothing for a
// main insurer that gets no forms.
std::optional<QString> formInsurerDigits(const QString& shortCode);
// The mode digits of a main mode code: 21 "01", 22 "02"; nothing for any other.
std::optional<QString> formModeDigits(int mainModeCode);

// Twelve digits followed by their check digit.
QString withCheckDigit(const QString& twelveDigits);

}  // namespace kelvora::payments
