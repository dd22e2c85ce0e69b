#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kelvora::commission::closing {

inline constexpr char kAlreadyClosedText[] =
    "A kiválasztott időszakra már volt zárás, még egyszer nem lehetséges!";

// A closing's name: the year, a point, the month in two digits, and " - " with the supplement when
// there is one ("2014.07", "2014.07 - pótzárás"). Nothing when the year is not four digits or the
// month not 1 to 12.
std::optional<QString> periodName(const QString& year, const QString& month, const QString& supplement);

// A stored or typed name in the same form: a one-digit month after "yyyy." gets its leading zero
// ("2014.7 - x" is "2014.07 - x"), blanks around are dropped; any other text stays as it is.
QString normalisedPeriodName(const QString& name);

// The default advances-until date after the last closing's end: 25 days on, then forward to the
// first day of a month, then back one day (2014.06.30 gives 2014.07.31, 2014.06.06 gives
// 2014.06.30). Today without a last closing.
QDate advancesDefaultDate(const std::optional<QDate>& lastEnd, const QDate& today);

// Where the first closing's period begins: the earliest period start of what it takes (the
// received rows and the agent items it settles), and at the latest the first day of the month its
// name begins with ("2026.12" from 2026.12.01); never after the until date.
QDate firstPeriodStart(const QString& name, const std::optional<QDate>& earliestTaken, const QDate& until);

}  // namespace kelvora::commission::closing
