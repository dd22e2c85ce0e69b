#pragma once

// The agents' current accounts (ÜKFolyószla): an agent's account types, the entries of one type
// newest first with their sum, the booking of a payout or a manual entry, and every agent's
// payable balance.

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission {

inline constexpr const char* kKifizethetoJutalek = "Kifizethető jutalék";

// The account types of the agent, in order (field Tipus).
db::ResultSet szamlaTipusok(db::Connection& conn, const QVariant& uk);
// The agent's VAT flag ("N" for an agent without one); nothing when the agent does not exist.
std::optional<QString> afaJelzo(db::Connection& conn, const QVariant& uk);
// The agent's entries of the type whose insurer exists, newest first: every column of the account
// and the insurer's name biztneve.
db::ResultSet folyoszlaTetelek(db::Connection& conn, const QVariant& uk, const QString& tipus);
// The sum of every entry of the agent and type as the window shows it; empty without entries.
QString folyoszlaOsszeg(db::Connection& conn, const QVariant& uk, const QString& tipus);

// The sum caption by the VAT flag.
QString osszegFelirat(const QString& afa);

// The amount of a booking: the number the amount text begins with (a point for decimals).
double konyvelesOsszeg(const QString& szoveg);
// A payout must be negative: the message when it is not, empty otherwise.
QString kifizetesNegativHiba(bool kifizetes, const QString& osszeg);
// What a booking checks before it is made: an agent, an account type, an amount other than 0, a
// negative payout. The message, or empty.
QString konyvelesHiba(const QVariant& uk, bool kifizetes, const QString& osszeg, const QString& tipus);
// Books the entry through FolyószalKönyvelés: title "2" for a payout, "3" for a manual booking.
void folyoszlaKonyveles(db::Connection& conn, const QVariant& uk, bool kifizetes, const QString& osszeg,
                        const QString& megjegyzes, const QVariant& felhasznalo, const QString& tipus);

// Each visible agent code with the sum of its payable entries (üzletkötőkód, összeg).
db::ResultSet folyoszlaEgyenlegek(db::Connection& conn);

}  // namespace kelvora::commission
