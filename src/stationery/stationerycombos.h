#pragma once

// The main-insurer and kind lists that the stationery windows share, on the multi-column drop-down.

#include "common/widgets/pickers.h"

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
class TobboszlopKombo;
}

namespace kelvora::stationery {

// Every main insurer by name: [name, short code]. With `withBroker` the list ends with "Alkuszcég"
// (value "0"), through which the brokerage's receipt books are reached.
KomboSorok mainInsurerRows(db::Connection& conn, bool withBroker = false);
// The proposal-form types of a main insurer by name: [AjNeve, AjKód].
KomboSorok typeRows(db::Connection& conn, const QString& insurer);

// Sets a drop-down up as a two-column list whose value is its second column.
void setUpTwoColumnCombo(TobboszlopKombo& combo);

// FobiztositoKomboTolt: fills the drop-down with the rows read once.
void FobiztositoKomboTolt(TobboszlopKombo& combo, const KomboSorok& rows);

// NyomtatvanyFajtaKomboTolt: the kinds of a main insurer. With types: the list and its text are
// emptied and the types follow by name, then (with the fixed kinds) "Zöldkártya" (-1) and
// "Elsődíjas csekk" (-3). Without: the list is emptied and its text stays; with the fixed kinds the
// brokerage ("0") gets "Nyugtatömb" (-2) alone, its text emptied first when `clearBrokerText`.
void NyomtatvanyFajtaKomboTolt(TobboszlopKombo& combo, const KomboSorok& types, const QString& insurer,
                               bool fixedKinds, bool clearBrokerText = false);

// The agent picker's search (Ctrl+Enter): the active agents matching the typed text fill the list,
// the first one is chosen and the part the user did not type is selected; `beallitas1` is setting
// 1 (1: agents by name, else by the old code). False when nothing was found or the search failed
// (the failure shown under `caption`).
bool activeAgentSearch(TobboszlopKombo& agents, db::Connection& conn, int beallitas1, const QString& caption);

// The chosen row's value as text, empty when no row is chosen.
QString chosenValue(const TobboszlopKombo& combo);

}  // namespace kelvora::stationery
