#pragma once

// Override commissions between agents (D_FelulJutSzazalekok): the settings of one entitled agent
// listed by validity, recording a new setting, and the list of every setting.

#include "db/clock.h"
#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
struct ListFileContext;
}

namespace kelvora {
class Racs;
}

namespace kelvora::masterdata {

// The settings of the entitled agent with the name of the agent after whom, without the settings
// whose start equals their end; the ones valid today first, then by that name and start.
db::ResultSet feluljutalekLekerdez(db::Connection& conn, int ukKodKap);

void feluljutalekRacsBeallit(Racs& racs);
void feluljutalekRacsTolt(Racs& racs, const db::ResultSet& rs, const QDate& ma = clock::today());

// The percentage of the box: a decimal comma or point, the group blanks of its display form
// skipped, "(x)" read as negative, 0 without a leading number.
double feluljutalekSzazalek(const QString& szoveg);

struct FeluljutalekUj {
    QVariant ukKodKap;  // value of Kiválasztott; invalid: none chosen
    QVariant ukKodAd;   // value of cmbMarkakereskedes
    QString szazalek;
    QString ervTol;
};

struct FeluljutalekMentes {
    enum Allapot { Mentve, Elutasitva, Hiba } allapot = Mentve;
    enum Mezo { Nincs, Jogosult, Markakereskedes, ErvTol } mezo = Nincs;
    QString hiba;
};

QString jogosultKotelezoUzenet();
QString markakereskedesKotelezoUzenet();
// What the save says when another workstation stored a rate of the same pair from the same date
// at the same moment and the schema's unique key refused this one.
QString egyidejuFeluljutalekUzenet();

// Records the setting: both agents and a valid date are required (each check shows its message
// and stores nothing), then D_FeluljutRogzit1 and D_FeluljutRogzit in one transaction.
FeluljutalekMentes feluljutalekRogzites(db::Connection& conn, const FeluljutalekUj& uj);

// Every setting whose two agents exist, as the list file's five columns.
db::ResultSet feluljutalekListaLekerdez(db::Connection& conn);
// The list of every override setting written to the list file "FeluljutalekBeallitasok" through
// the shared list export, and the written file opened.
void feluljutalekListaKeszit(db::Connection& conn, const ListFileContext& list);

}  // namespace kelvora::masterdata
