#pragma once

#include "contracts/core/contractagents.h"
#include "contracts/core/contractrecord.h"
#include "contracts/core/editorload.h"
#include "db/clock.h"
#include "db/rowversion.h"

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
struct ChangeInput {
    ContractRecord rekord;                                // the fields, keyed by control
    int modozatTipus = 0;                                 // ModozatTipus
    int munkaMod = 0;                                     // BetoltesFolyamatban
    AgentList uzletkotok;                                 // grdUzletkotok
    QVector<AttachmentRow> mellekletek;                   // FGMelléklet's rows
    QString cim = QStringLiteral("Szerződés módosítás");  // the editor's caption
    qint64 rowVersion = -1;                               // the stored row's version it opened
    db::LoadedValues alap;  // with it, the stored values of the columns the change writes
};

// What the save reads of the session.
struct ChangeSettings {
    int SetErtek16 = 0;
    QVariant felhasznaloKod;
    QDate ma = clock::today();
    static ChangeSettings munkamenetbol();
};

// The outcome: RogzitesHibas when a check refused the save or a step failed (then nothing is
// stored), the messages shown in their order, and the field the focus goes to ("" none): the
// first agent's when its check failed, else the field of the first failing check that names one.
struct ChangeOutcome {
    bool RogzitesHibas = false;
    QStringList uzenetek;
    QString fokusz;
    // Stored: the row's version now, which the editor keeps for its next save.
    qint64 rowVersion = -1;
    db::LoadedValues alap;  // and the stored values of the columns the change writes
    // Another workstation changed the contract since it was opened: nothing was stored, and this
    // names the record (db::RowChanged's) for the window's question.
    std::optional<QString> refused;
};

// The contract row that a change stores over, named by its policy number (else its key).
db::VersionedRow contractRow(const QVariant& kulcs, const QString& kotvenyszam);

// The base a change is stored over, out of the opened row of szerzek (modositasMezoOszlopok()).
db::LoadedValues modositasAlap(const db::ResultSet& sor);

// The refusal of a save while an archived version is shown (work mode 12): nothing is stored.
QString archivedVersionNotStoredText();

ChangeOutcome SzerzodesModositasRogzit(db::Connection& conn, const ChangeInput& be, Prompter& kerdezo,
                                       const ChangeSettings& b = ChangeSettings::munkamenetbol());

// The checks alone, every one of them in order: the message and whether it shows the stop icon.
struct ChangeFailure {
    QString uzenet;
    bool stop = false;
    QString mezo;  // the field the check is about (its control), "" for none
};
QVector<ChangeFailure> modositasEllenorzes(db::Connection& conn, const ChangeInput& be,
                                           const ChangeSettings& b);

// The agents of the agents list written for contract `kulcs`: "Új" through D_SzerzUzkotRogzit, a
// changed share updated, a removed agent deleted (never written as a live row).
void uzletkotokMent(db::Connection& conn, const QVariant& kulcs, const AgentList& lista);

// D_SzerzUzkotRogzit (contract, agent, share, state): one agent row of a contract.
void registerContractAgentProcedure();

}  // namespace kelvora::contracts
