#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// One line of the awaiting grid: a name and an amount.
struct NamedAmount {
    QString name;
    double amount = 0;
};

// What the closing window reads.
// The received view: per insurer name, the sum of the received rows awaiting distribution.
QVector<NamedAmount> awaitingByInsurer(db::Connection& conn);
// The payable view: the rows of D_JutalekKiosztUtan.
QVector<NamedAmount> payableView(db::Connection& conn);

struct ClosingPeriod {
    int id = 0;
    QString name;
};
// Whether a closing of this (normalised) period name exists.
bool periodClosed(db::Connection& conn, const QString& name);
// Every closing, newest first.
QVector<ClosingPeriod> closingPeriods(db::Connection& conn);
// The end date of the newest closing (the highest idoszakig); nothing without one.
std::optional<QDate> lastClosingEnd(db::Connection& conn);
// The day after the highest payout date of the agent items; today without one.
QDate listDate(db::Connection& conn, const QDate& today);

}  // namespace kelvora::commission::closing
