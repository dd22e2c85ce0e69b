#pragma once

// The commission events of one contract (view D_JutalekKotvenyenkent): what the brokerage received
// from the insurer and what it owes its agents, row by row, with both totals.

#include "db/resultset.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
class Racs;
}

namespace kelvora::masterdata {

inline constexpr int kJutalekOszlopok = 15;

// The events of the contract (its running number), ordered by their date.
db::ResultSet jutalekKotvenyenkentLekerdez(db::Connection& conn, const QVariant& szerzodes);

struct JutalekEsemeny {
    QString cellak[kJutalekOszlopok];
    bool bevetel = false;  // columns 3 to 8 filled
    bool kiadas = false;   // columns 9 to 14 filled
};

struct JutalekKereses {
    bool vanSor = false;
    QString ugyfel, modozat, kezdet;  // the three captions (from the first row)
    QVector<JutalekEsemeny> sorok;
    double bevetelOsszesen = 0;
    double kiadasOsszesen = 0;
};

// The rows as the grid shows them; the received part is left out for a user restricted to own data.
JutalekKereses jutalekEsemenyek(const db::ResultSet& rs, bool csakSajatAdat);

QString bevetelOkSzoveg(const QVariant& ok);  // also the reason of the agent part
QString bevetelTipusSzoveg(const QVariant& tipus);
QString kiadasTipusSzoveg(const QVariant& tipus);

// The cell colours of the three parts.
QColor kozosSzin();
QColor bevetelSzin();
QColor kiadasSzin();

// The grid: heading row only, the 15 headings and the four widths.
void jutalekRacsBeallit(Racs& racs);
void jutalekRacsTolt(Racs& racs, const JutalekKereses& k);

}  // namespace kelvora::masterdata
