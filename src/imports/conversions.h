#pragma once

// The per-field conversions of the insurers' files, each a plain function.

#include <QDate>
#include <QString>
#include <optional>

namespace kelvora::imports {

// The leading number of a text, "." the only decimal point (1 234,50 reads as 1234). Nothing when
// the number lies beyond the double range.
std::optional<double> pointNumber(const QString& text);
// The same after every "," became "." (12,5 reads as 12.5).
std::optional<double> commaNumber(const QString& text);
// Whether the text is a number of a Hungarian workstation (decimal comma or point, blanks around).
bool isLocaleNumber(const QString& text);
// The value of such a text; nothing when it is not one.
std::optional<double> localeNumber(const QString& text);
// The same with the thousands grouping blanks (plain or no-break) allowed: "1 500,5" is 1500.5.
std::optional<double> groupedLocaleNumber(const QString& text);

// A date in one of the insurers' forms: blanks anywhere are dropped; "n/a", "0", an empty text and
// a text containing "Nincs" are no date; eight digits are yyyymmdd; the text is cut to ten
// characters and "-" read as "."; then yyyy.mm.dd, yyyy/mm/dd and two-digit years. Nothing when it
// does not read as a date.
std::optional<QDate> insurerDate(const QString& text);
// The same for a text of the plain forms yyyy.mm.dd and yyyy-mm-dd alone (ten characters, no
// blanks), read where it stands: the outer nothing for a text of any other form.
std::optional<std::optional<QDate>> plainInsurerDate(QStringView text);

// Rounding to `decimals` places with a half to the even neighbour (the runtime's rule), quick for
// values that need no rounding.
double roundHalfEvenFast(double value, int decimals);

// A number written with plain digits: a whole number without a decimal point or grouping
// (345, -12), other values with a decimal point (12.5).
QString plainNumberText(double value);

// Leading zeros off a policy number: when the first "Y" stands at the third character or later,
// the number after it ("12Y00345" gives 345); else, when the whole text reads as a number of at
// most 999999999, that number (000123 gives 123; no number gives 0); longer numbers keep their zeros.
QString stripPolicyZeros(const QString& text);

// Every blank (space) removed.
QString withoutBlanks(const QString& text);

}  // namespace kelvora::imports
