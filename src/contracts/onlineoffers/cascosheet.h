#pragma once

// What the casco data sheets of the online-sales databases and of the web portal share: the row
// settings of a data sheet and its start date.

#include "contracts/onlineoffers/onlineload.h"
#include "contracts/tariffimport/offersteps.h"

#include <QString>

namespace kelvora::contracts {

// A start date as the window's date text when its first ten characters read as one.
inline QString cascoKezdet(const QString& szoveg) {
    const QString elso = szoveg.left(10);
    return ajanlatDatum(elso).value_or(elso);
}

// A data-sheet row: the installation's own broker name, no hand-over state, the agent by its online
// identifier (the picker only without a link) with its commission shares, and the sheet's own
// insurer, policyholder and payment columns; `mezok` fills the fields.
inline void cascoAdatlapSor(OnlineBranch& ag, std::function<bool(OnlineLoad&)> mezok) {
    ag.alkusz = BrokerCheck::OwnName;
    ag.statusz = StatusCheck::None;
    ag.ukOszlop = "mker_id";
    ag.uzletkoto = AgentLookup::WebIdentifierNoPicker;
    ag.jutalek = true;
    ag.biztOszlop = "BiztositoKod";
    ag.biztositoUzenet = QStringLiteral("Nem betölthető adatlap!");
    ag.mezok = std::move(mezok);
    ag.nevOszlop = "SzerzNev";
    ag.oszlopKeszlet = 0;
    ag.fizMod = "DijFizMod";
    ag.fizUtem = "DijFizGyak";
}

}  // namespace kelvora::contracts
