#pragma once

#include "contracts/core/contractagents.h"
#include "contracts/core/contractrecord.h"
#include "contracts/core/contractstate.h"
#include "contracts/core/editorload.h"
#include "contracts/saving/afterstore.h"
#include "contracts/saving/storeprocedures.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// Storing a new contract, without a screen. The editor hands over its checked values; the store
// writes the contract row (SzerződésRögzítés), its statement, its commission row, the stationery
// step, the agents of the agents list and the ticked attachments in one transaction, so that a
// failure leaves nothing of it stored. The outside calls (the offer's status at the tariff service,
// the online sales databases, the data service) run after the commit; their failures are reported
// beside the stored contract.

// What the editor holds of a new contract at the moment it is saved.
struct UjSzerzodes {
    ContractRecord rekord;               // the field values (contractrecord.h)
    int betoltesMod = mod::Biztositas;   // BetoltesFolyamatban: 3 for a loan contract
    int modTipus = 0;                    // ModTipus: 99 keeps the agents in the agents list
    AgentList uzletkotok;                // the agents list grdUzletkotok
    QVector<AttachmentRow> mellekletek;  // the attachment checklist FGMelléklet, without its headings
    bool faxbolRogzites = false;         // recorded from the selected fax document

    // The values of the contract window: its record, state, agents list and checklist.
    static UjSzerzodes szerkesztobol(const ContractRecord& rekord, const EditorState& allapot,
                                     int betoltesMod, const AgentList& uzletkotok,
                                     const QVector<AttachmentRow>& mellekletek);
};

// What the store reads of the session.
struct NewContractStoreContext {
    db::Connection* fo = nullptr;
    db::Connection* masodik = nullptr;   // online sales database of the "k6" and "ca" offers
    db::Connection* harmadik = nullptr;  // online sales database of the "ke" and "ce" offers
    QVariant felhasznaloKod;             // the recording user
    QDate ma;                            // the recording date
    OutsideServices szolgaltatasok;
    static NewContractStoreContext munkamenetbol();
};

struct NewContractStoreOutcome {
    qint32 kulcs = 0;
    // "A rögzített szerződés sorszáma: ..." when the installation asks for it (setting 15 at 1).
    std::optional<QString> eredmenyUzenet;
    // The failures of the calls after the commit, one description each; the contract stays stored.
    QStringList figyelmeztetesek;
};

// Stores the new contract and everything that goes with it; the new key. Throws kelvora::Error
// with the message of the failing step, and then nothing of the contract is stored.
NewContractStoreOutcome ujSzerzodesRogzit(const UjSzerzodes& sz, const NewContractStoreContext& k);

// The new contract's state (Állapot): 1 (waiting to be handed over) while installation setting 3
// is 0 or missing, 5 (handed over) otherwise.
int ujSzerzodesAllapot(db::Connection& conn);
int ujSzerzodesAllapot(const InstallationSettings& beallitasok);

// The values of SzerződésRögzítés for a contract, in position order (the field table's positions
// and those the code fills, contractstorage.h). `allapot` is the state's position.
// A date field whose text is no date throws kelvora::Error ("Nem jó dátumot adott meg").
QVariantList szerzodesRogzitesErtekek(const UjSzerzodes& sz, const QVariant& felhasznaloKod, const QDate& ma,
                                      int allapot);

}  // namespace kelvora::contracts
