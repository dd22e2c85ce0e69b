#pragma once

#include "common/rules/prompt.h"
#include "contracts/core/contractrecord.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The first stage of the new-contract save: every check in its fixed order, the commission-free
// question, the live-plate question and the pending policy-transfer questions. It writes nothing:
// what the answers decide about the transfers is handed to the store, which applies it in the
// store's own transaction.

// What the checks read of the editor.
struct NewContractInput {
    ContractRecord rekord;          // the editor's values by control name
    int ModTipus = 0;               // main mode of the chosen mode
    int mod = 0;                    // the editor mode (a loan entry's boxes hold plain text)
    qint32 JutalekmentesNapok = 0;  // days of the commission-free question, 0 off
    int SetErtek16 = 1;             // the installation's agent layout
    int agentRows = 0;              // agent rows of grdUzletkotok (without the heading)
    int policyholderListRows = 0;   // lines in the list of the policyholder picker
    QDate today;
    QString title;  // the editor's caption, title of its own questions
};

enum class NewContractOutcome {
    Store,  // every check passed: the store follows
    Keep,   // a check failed: nothing stored, the editor keeps the contract as typed
    Leave,  // No to the live-plate question: nothing stored, the editor leaves the contract
};

// What the transfer questions decided.
struct PolicyTransfer {
    enum Kind { None, Policy, Client } kind = None;
    QString ktvszam;  // Policy: the policy whose pending rows become transferred
    QVariant ugkod;   // Client: D_ÖrökÁllMód for the client, main mode and main insurer
    int fomodkod = 0;
    QString fobiztosito;
};

struct NewContractCheck {
    NewContractOutcome outcome = NewContractOutcome::Keep;
    // The values to store: the input's, with ChkJutment ticked by a Yes to the commission-free
    // question.
    ContractRecord rekord;
    // The field the clerk finds the focus on after a refusal (empty: none): the one the last failing
    // check that moves the focus sends it to (the policyholder, the first agent, the offer number),
    // else the field of the first failing check that names one; txtSorszam gets its whole text
    // selected.
    QString focus;
    PolicyTransfer transfer;
};

// Runs the checks; messages and questions go through `prompts`. A failing look-up throws and
// ends the save.
NewContractCheck checkNewContract(db::Connection& conn, const NewContractInput& in, Prompter& prompts);

// Applies the transfer decision (inside the store's transaction).
void applyPolicyTransfer(db::Connection& conn, const PolicyTransfer& t);

// The offer-number rule of txtSorszam by its first two characters (letter case counts). True when
// the number passes (an empty number passes). The form number of a "k9" offer is checked after it,
// by the store's own rule (nyomtatvanySzamHiba), before anything is stored.
bool offerNumberFormatValid(const QString& sorszam);

// The commission-share sums: the first agent's share and the second's and third's only when their
// agent is chosen. Shares read with a decimal comma as decimal separator.
struct ShareSums {
    double binding = 0;
    double maintenance = 0;
};
ShareSums shareSums(const ContractRecord& r);

// The question of the live-plate check for the found policies.
QString livePlateQuestion(const QStringList& kotvenyek);

}  // namespace kelvora::contracts
