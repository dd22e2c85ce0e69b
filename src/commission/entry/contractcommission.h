#pragma once

// The commission of one contract, as the look-up by contract lists it: the commission received from
// the insurer (jutprinc) or its agents' commission (Jutalek), newest first, eleven texts a row.

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission {

inline constexpr int kJutalekKeresesOszlopok = 11;
const QStringList& jutalekKeresesFejlecek();

// The received rows of the contract, newest first, with the concluding agent's name (UkNevFo).
db::ResultSet kapottJutalekok(db::Connection& conn, const QVariant& szerzodes);
// The agents' rows of the contract, newest first, with the agent's name (UkNevFo).
db::ResultSet ugynokJutalekok(db::Connection& conn, const QVariant& szerzodes);

QString kapottTipusSzoveg(const QVariant& juttipus);
QString ugynokTipusSzoveg(const QVariant& jutipus);

// The eleven cells of row `sor`.
QStringList kapottJutalekCellak(const db::ResultSet& rs, int sor);
QStringList ugynokJutalekCellak(const db::ResultSet& rs, int sor);

struct SzerzodesJutalekai {
    bool talalt = false;  // false: no such contract, or not one the user may see
    QString ugyfel, kezdet, modozat;
    QVector<QStringList> sorok;
};
// The look-up: the contract (within the user's own data when `sajatUk` is not 0), its three
// captions and its rows of the chosen table.
SzerzodesJutalekai szerzodesJutalekai(db::Connection& conn, const QVariant& szerzodes, bool kapott,
                                      int sajatUk);

}  // namespace kelvora::commission
