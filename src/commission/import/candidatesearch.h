#pragma once

// The manual matching of a loaded item: contracts of the item's insurer whose policyholder's name
// holds the item's client name (and whose plate is the item's), and the rewrite of a chosen
// contract's policy number to the number in the statement.

#include "db/resultset.h"

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::import {

// The searched part of a client name: its first 10 characters, apostrophes removed, lower-cased
// and without blanks.
QString nameFragment(const QString& clientName);

// The candidate contracts: ugnev, ktvszam (the vehicle line's own number on a fleet contract, one
// row per line), ajszam, biztnev, modozat (the mode's name), rendszam, szerzid, kezdet, flottasor
// (the vehicle line's key on a fleet contract's row, else null); by name, then policy number. An
// empty plate searches by name only.
db::ResultSet candidateContracts(db::Connection& conn, const QString& insurerName, const QString& clientName,
                                 const QString& plate);

// The question of the rewrite, both numbers without blanks.
QString rewriteQuestion(const QString& currentNumber, const QString& newNumber);

// Writes the new policy number (blanks removed) where the candidate row's number lives: on the
// vehicle line `vehicleLine` of the contract when the row stands for one (a fleet contract's own
// number stays as it is), else on the contract. The number of rows changed.
int rewritePolicyNumber(db::Connection& conn, const QVariant& contract, const QVariant& vehicleLine,
                        const QString& newNumber);

QString withoutBlanks(const QString& text);

}  // namespace kelvora::commission::import
