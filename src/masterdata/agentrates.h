#pragma once

// An agent's commission rates per main insurer (D_UzKotJutSzBizt): the list of the agent's rows,
// the grid they fill, and recording a new row.

#include "db/clock.h"
#include "db/resultset.h"
#include "db/rowversion.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
class Racs;
}

namespace kelvora::masterdata {

// The agent whose rates the rates window shows: set by the agent editor before it opens the window
// (1 while a new agent is being typed, 0 after a refused code).
int& KivalasztottUkKod();

// The agent's rows with the name of their main insurer, without the rows whose start equals their
// end; the rows valid today first, then by main insurer name and start.
db::ResultSet biztJutSzazalekLekerdez(db::Connection& conn, int ukkod);
// The main insurers by name (every column of főbiztosító).
db::ResultSet foBiztositokNevSzerint(db::Connection& conn);

// The grid: its title row (13 columns), one row per result row, each coloured by its validity.
void biztJutSzazalekRacsBeallit(Racs& racs);
void biztJutSzazalekRacsTolt(Racs& racs, const db::ResultSet& rs, const QDate& ma = clock::today());

// The texts of columns 11 and 12.
QString befolytSzoveg(const QVariant& befolyt);
QString jutalekalapSzoveg(const QVariant& alap);

// A percentage typed with a decimal comma or point; an empty or blank box is 0; nothing for a text
// that is not a number.
std::optional<double> jutalekSzazalek(const QString& szoveg);

struct BiztJutUjSor {
    QVariant foBiztosito;                               // the chosen main insurer's ID; invalid: none chosen
    QString cascoJut, gfbJut, lakJut, egyebJut;         // binding %
    QString cascFennt, gfbFennt, lakFennt, egyebFennt;  // maintenance %
    bool befolyt = false;
    int jutalap = 0;  // 0 the commission received, 1 the premium paid
    QString ervTol;
};

struct BiztJutMentes {
    enum Allapot { Mentve, Elutasitva, Hiba } allapot = Mentve;
    enum Mezo { Nincs, FoBiztosito, ErvTol, Szazalek } mezo = Nincs;  // where the focus goes
    QString hiba;
};

// The messages of the checks.
QString biztositoKotelezoUzenet();  // "A biztosítót kötelező kitölteni!"
QString ervTolKotelezoUzenet();     // "Az érvényesség kezdetének dátumát kötelező kitölteni!"
QString szazalekNemSzamUzenet();

// The agent's version as the rates are listed (-1 when there is no such agent). A new rate ends
// the agent's earlier ones, so the rates are stored over the agent's version: a rate another
// workstation recorded since the list was read moves it as well.
qint64 biztJutUzletkotoVerzio(db::Connection& conn, int ukkod);

// Records the new row: the checks (each shows its message and stores nothing), then in one
// transaction the claim of the agent's version read when the rows were listed (db::RowChanged, and
// nothing stored, when another workstation changed the agent or its rates since the list; -1, no
// agent row, claims nothing) and D_BiztositonkentiJutSzazalekok1 and 2.
BiztJutMentes biztJutRogzites(db::Connection& conn, int ukkod, const db::Versioned<BiztJutUjSor>& sor);

}  // namespace kelvora::masterdata
