#pragma once

// The commission a contract gives for a loaded statement item, and for one line of its received
// history: the whole 30-day months of a period, the calculated base (JutAlapKalk), rate
// (JutSzazalKalk) and amount (JutOsszegKalk), the premium of one instalment and the commission of
// a history line. Each rule is here twice, as a plain function and as the SQL expression the
// set-based lists evaluate; the tests hold both to the same table of cases.
//
// The item rules round to whole units with halves away from zero (the database's ROUND); the
// history rule rounds a half to the even neighbour.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Dialect;
}

namespace kelvora::commission::calculation {

// A period date as an insurer writes it: "." and "/" separators are dropped and the first eight
// characters left are read as yyyymmdd ("2013.01.15", "2013/01/15", "20130115"). Nothing for a
// text that does not give a date.
std::optional<QDate> periodDate(const QString& text);

// The days from the period's first to its last day (last minus first; negative when reversed).
qint64 periodDays(const QDate& from, const QDate& to);
// The whole 30-day months of so many days: days / 30 rounded, halves away from zero (364 days are
// 12 months, 45 days 2, 14 days none).
qint64 periodMonths(qint64 days);

// JutAlapKalk: premium / 360 × months × 30, rounded to whole units, halves away from zero.
// Nothing without a premium or without a period.
std::optional<double> jutAlapKalk(std::optional<double> annualPremium, const QDate& from, const QDate& to);
// JutSzazalKalk: the first-year rate for an item of type 1 ("1"), else the maintenance rate.
std::optional<double> jutSzazalKalk(const QString& commissionType, std::optional<double> firstYearRate,
                                    std::optional<double> maintenanceRate);
// JutOsszegKalk: base × rate / 100, rounded to whole units, halves away from zero.
std::optional<double> jutOsszegKalk(std::optional<double> base, std::optional<double> rate);

// The premium of one instalment: 2, 4 and 12 instalments divide the annual premium, any other
// frequency (1, none) keeps it. Not rounded.
double instalmentPremium(double annualPremium, const QVariant& instalmentsPerYear);
// True when the frequency divides the premium (the history shows the divided figure rounded).
bool dividesPremium(const QVariant& instalmentsPerYear);
// The calculated commission of a history line: rate × instalment / 100 to whole forints, a half to
// the even neighbour. A reversal (negative received amount) counts the instalment negative.
double historyCommission(double rate, double instalment, bool reversal);

// The SQL forms of the item rules, over the names the caller's statement gives: the period's
// first and last day (DATE columns), the annual premium, the type and the mode's two rates. The
// casts keep PostgreSQL's ROUND on numeric, so that both backends round halves away from zero.
struct CalculatedSql {
    QString months, base, rate, amount;
};
CalculatedSql calculatedSql(const db::Dialect& dialect, const QString& from, const QString& to,
                            const QString& premium, const QString& commissionType,
                            const QString& firstYearRate, const QString& maintenanceRate);

}  // namespace kelvora::commission::calculation
