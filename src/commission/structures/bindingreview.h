#pragma once

// The binding commission review without a screen: loaded maintenance commission items whose
// contract started after a given day (they look like binding commission), what the chosen item's
// contract has received and what binding commission its mode gives, and turning items into binding
// ones.

#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::structures {

void registerBindingReviewSchema();

// The list's filter: the main insurer's short code (empty: every insurer) and the day after which
// a contract counts as new (invalid: every start counts as later).
struct BindingReviewFilter {
    QString insurer;
    QDate after;
};

// Columns of the item list, in the grid's order.
enum BindingColumn {
    ColKezdet = 0,
    ColBiztosito = 1,
    ColModozat = 2,
    ColKotvenyszam = 3,
    ColUgyfel = 4,
    ColRendszam = 5,
    ColAlap = 6,
    ColSzazalek = 7,
    ColOsszeg = 8,
    ColTol = 9,
    ColIg = 10,
    ColId = 11,
    ColFlotta = 12,
    ColSzerzodes = 13,
    ColUzletkoto = 14,
};

// The loaded maintenance items whose policy number has a holding (a contract or a fleet line)
// started after the day and before 2040.01.01, once per such holding, by insurer, start and
// policy number.
db::ResultSet bindingCandidates(db::Connection& conn, const BindingReviewFilter& filter);

// The received commission of a contract that belongs to a closing, newest first; with a fleet line
// only the rows booked on that line.
db::ResultSet receivedOnContract(db::Connection& conn, const QVariant& contract, const QVariant& fleetLine);
// "A szerződésre eddig befolyt jutalék: <sum> Ft", empty without rows.
QString receivedLabel(const db::ResultSet& received);
// "Kalkulált kötési jutalék: <premium> * <percent>% = <amount>" from the fleet line's or the
// contract's annual premium and its mode's binding percent; nothing when there is no such row.
std::optional<QString> calculatedBindingLabel(db::Connection& conn, const QVariant& contract,
                                              const QVariant& fleetLine);

QString itemQuestion(const QString& policy, const QString& amount);
QString bulkQuestion(const QString& dateText);

// Turns one loaded item into a binding item; true when it was a maintenance item.
bool setItemBinding(db::Connection& conn, int id);
// Turns the listed items (their ids) that are still maintenance items into binding ones, in one
// transaction; gives how many changed.
int setListedItemsBinding(db::Connection& conn, const QVector<int>& ids);

}  // namespace kelvora::commission::structures
