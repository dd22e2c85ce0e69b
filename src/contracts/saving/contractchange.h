#pragma once

#include "contracts/core/contractagents.h"
#include "contracts/core/contractrecord.h"
#include "contracts/core/editorload.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora {
class Prompter;
}
namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// Saving a changed contract (SzerzodesModositasRogzit), without a screen: the checks of a change
// in their fixed order, then the agents of the agents list, the contract row through
// "SzerződésMódosítás" and the required-attachment states, all in one transaction.

// What the editor hands over.
struct ModositasBemenet {
    SzerzodesRekord rekord;                               // the fields, keyed by control
    int modozatTipus = 0;                                 // ModozatTipus
    int munkaMod = 0;                                     // BetoltesFolyamatban
    UzletkotoLista uzletkotok;                            // grdUzletkotok
    QVector<MellekletSor> mellekletek;                    // FGMelléklet's rows
    QString cim = QStringLiteral("Szerződés módosítás");  // the editor's caption
};

// What the save reads of the session.
struct ModositasBeallitasok {
    int SetErtek16 = 0;
    QVariant felhasznaloKod;
    QDate ma = QDate::currentDate();
    static ModositasBeallitasok munkamenetbol();
};

// The outcome: RogzitesHibas when a check refused the save or a step failed (then nothing is
// stored), the messages shown in their order, and the field the focus goes to ("" none).
struct ModositasEredmeny {
    bool RogzitesHibas = false;
    QStringList uzenetek;
    QString fokusz;
};

ModositasEredmeny SzerzodesModositasRogzit(
    db::Connection& conn, const ModositasBemenet& be, Prompter& kerdezo,
    const ModositasBeallitasok& b = ModositasBeallitasok::munkamenetbol());

// The checks alone, every one of them in order: the message and whether it shows the stop icon.
struct ModositasHiba {
    QString uzenet;
    bool stop = false;
};
QVector<ModositasHiba> modositasEllenorzes(db::Connection& conn, const ModositasBemenet& be,
                                           const ModositasBeallitasok& b);

// The agents of the agents list written for contract `kulcs`: "Új" through D_SzerzUzkotRogzit, a
// changed share updated, a removed agent deleted (never written as a live row).
void uzletkotokMent(db::Connection& conn, const QVariant& kulcs, const UzletkotoLista& lista);

// D_SzerzUzkotRogzit (contract, agent, share, state): one agent row of a contract.
void registerContractAgentProcedure();

}  // namespace kelvora::contracts
