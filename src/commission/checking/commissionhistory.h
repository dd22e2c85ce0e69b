#pragma once

// A contract's commission history: what the insurer paid, period by period (the received rows
// already distributed into a closing), beside what the contract's recorded annual premium and
// commission rates give for one instalment; the received rows of one expected period; the totals
// of the grids; and the first-year acquisition row of an expected schedule. No screen here.

#include "db/resultset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::checking {

// The history grid's twelve captions, and the period detail's eight.
const std::array<const char*, 12>& historyCaptions();
const std::array<const char*, 8>& periodDetailCaptions();
// The period detail's fields, in column order.
QStringList periodDetailFields();

// One line of the history: the received group (columns 0 to 7) and what the records give for it.
struct HistoryLine {
    QDate from, to;
    QVariant annualPremium;    // EVESDIJ of the received rows
    QVariant base;             // sum of JUTALAP
    QVariant rate;             // SZAZALEK
    QVariant amount;           // sum of OSSZEG
    QVariant commissionType;   // JUTTIPUS
    QString closing;           // IdoszakNev
    QVariant recordedPremium;  // in force on the period's first day; null when none is known
    QVariant shownInstalment;  // the instalment premium as shown (rounded when divided)
    QVariant recordedRate;     // for the line's type; null when none is known
    QVariant calculated;       // whole forints; null without a premium or a rate

    // The grid's twelve cells as text: dates "yyyy.mm.dd", numbers plain, nulls empty.
    QStringList cells() const;
};

struct History {
    QList<HistoryLine> lines;
    double expected = 0;  // sum of the calculated commission
    double received = 0;  // sum of the received amounts
};

// The history of the contracts carrying the policy number (none: an empty history, totals 0).
// The premium and rates in force are each line's own contract's: the row of the history tables
// with the latest first day not after the period's first day (of rows with one first day the last
// recorded), else the contract's annual premium and its mode's rates.
History contractHistory(db::Connection& conn, const QString& policyNumber);

// The received rows of one contract whose period holds the day `first` or the day `last`, grouped
// as the history, zero groups kept; fields as periodDetailFields().
db::ResultSet periodDetail(db::Connection& conn, const QVariant& contract, const QDate& first,
                           const QDate& last);

// A grid column's total: each cell read as its leading number (a point for decimals, blanks
// ignored, an empty cell 0), the running sum rounded to a whole number after each addition.
qint64 columnTotal(const QStringList& cells);

// The first-year acquisition row of an expected schedule (seven cells), or nothing: only when the
// premium's first day is the contract's start and the acquisition is paid for a year ahead
// (ModKotUt 0 or empty). Columns: first day, start plus a year, premium twice, the mode's
// acquisition rate, the contract's premium × that rate / 100, "kötési"; without a rate "0" twice.
std::optional<QStringList> firstYearAcquisitionRow(const QDate& validFrom, const QDate& contractStart,
                                                   const QVariant& modKotUt, const QVariant& annualPremium,
                                                   const QVariant& contractPremium,
                                                   const QVariant& acquisitionRate);

// The keys of the contracts carrying a policy number (the contract in view of the check window).
QList<QVariant> contractsOfPolicy(db::Connection& conn, const QString& policyNumber);

}  // namespace kelvora::commission::checking
