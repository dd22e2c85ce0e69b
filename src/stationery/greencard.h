#pragma once

// The green card of a motor liability contract: the contract's details as the window shows them,
// the serial's check against the register and the record.

#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::stationery {

// Only contracts of this main mode get a green card.
inline constexpr int kMotorLiability = 22;

struct GreenCardContract {
    QVariant key;
    QString insurerCode;
    QString insurerName;
    QVariant client;
    QString policy, clientName, postcode, town, street, plate;
    std::optional<QDate> proposedEnd;  // the last commission period's end plus 30 days
    QString lastCardText;              // the label's text with the last card's validity
};

// The contract's details, or nothing when it is not a motor liability contract (or not found).
std::optional<GreenCardContract> loadGreenCardContract(db::Connection& conn, const QVariant& key);
QString lastCardText(const QVariant& lastValidUntil);

// A client's contracts as policyholder or insured (ktvszam, szerződéssorszám); with `motorOnly`
// those of main modes 21 and 22 alone.
db::ResultSet clientContracts(db::Connection& conn, const QVariant& client, bool motorOnly);

inline const QString kCardRefusedText =
    QStringLiteral("Hiba a nyomtatvánnyal!(nem létezik, vagy az állapota nem kitölthető!)");

struct GreenCard {
    QVariant contract;
    QString insurerCode;
    QVariant client;
    QString policy, plate, validFrom, validUntil, serial;
    QVariant user;
};
// Checks the serial (one green card of the main insurer that may be filled in: received or being
// issued, or still printing) and records the card; gives the message of a refusal, nothing when recorded.
std::optional<QString> recordGreenCard(db::Connection& conn, const GreenCard& card);

}  // namespace kelvora::stationery
