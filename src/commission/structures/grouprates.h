#pragma once

// A dealer group's rate sets per main insurer: the grid of the group's sets coloured by validity,
// and recording a new set through D_CsoportJutSzazalekok1 and 2 in one transaction.

#include "db/clock.h"
#include "db/resultset.h"
#include "db/rowversion.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
class Racs;
}

namespace kelvora::commission::structures {

// The group's sets with their main insurer's name, without the sets whose start equals their end;
// the ones valid today first, then by main insurer name and start.
db::ResultSet csoportJutalekok(db::Connection& conn, qint32 csoport);

void csoportJutalekRacsBeallit(Racs& racs);
// The title row and one row per set, each coloured by its validity on `ma`.
void csoportJutalekRacsTolt(Racs& racs, const db::ResultSet& rs, const QDate& ma = clock::today());

// The text of the "Jutalék alapja" column.
QString jutalekAlapSzoveg(const QVariant& alap);

struct CsoportJutUjSor {
    qint32 csoport = -1;   // the chosen group; -1 none
    QVariant foBiztosito;  // the chosen main insurer's ID; invalid: none chosen
    QString ervTol;
    QString cascoJut, gfbJut, lakJut;       // binding %
    QString cascFennt, gfbFennt, lakFennt;  // maintenance %
    bool befolyt = false;
    bool jutalekAlapBefolyt = false;  // "A jutalék alapja a befolyt jutalék"
};

enum class CsoportJutMezo { Nincs, Csoport, FoBiztosito, ErvTol, Szazalek };

struct CsoportJutMentes {
    QString uzenet;  // the refusal; empty when stored
    CsoportJutMezo mezo = CsoportJutMezo::Nincs;
    qint64 csoportVerzio = -1;  // the group's version the store left
    bool rendben() const { return uzenet.isEmpty(); }
};

QString csoportKotelezoUzenet();
QString szazalekTartomanyUzenet();

// Checks the set (a group and a main insurer chosen, a valid date, each rate a number from 0 to 100
// with a decimal comma or point, an empty box 0), then records it: both procedures or neither.
// A new set ends the group's earlier ones, so it is stored over the group's version read with the
// list (db::RowChanged, and nothing stored, when another workstation changed the group or its
// rates since); a version of -1 (the list not read) claims nothing.
CsoportJutMentes csoportJutalekRogzites(db::Connection& conn, const db::Versioned<CsoportJutUjSor>& sor);

}  // namespace kelvora::commission::structures
