#pragma once

// The kinds and states of the stationery register and the names each window shows for them.

#include <QString>
#include <QStringList>

namespace kelvora::stationery {

// Kinds besides the proposal-form types (whose codes are their positive AjKód).
inline constexpr int kGreenCard = -1;
inline constexpr int kReceiptBook = -2;
inline constexpr int kCheque = -3;

// The brokerage's own main-insurer code, under which its receipt books stand.
inline const QString kBrokerCode = QStringLiteral("0");
inline const QString kBrokerName = QStringLiteral("Alkuszcég");

enum State {
    Received = 1,
    Issued = 2,
    Spoilt = 3,
    Lost = 4,
    BeingIssued = 5,
    FilledIn = 6,
    Printing = 7,
    Returned = 8,
    WronglyReceived = 9,
};

// The nine state names of the state lists, in state order (the chosen state is the position + 1).
QStringList stateNames();
// The state filter of the list window: the same, state 7 "Sikertelen nyomtatás".
QStringList stateFilterNames();

// How a range listing names a state: states 1 to 8, anything else "nem ismert".
enum class StateWording {
    Listing,  // the state change's listing and the list window's serials: 7 "Nyomtatás alatt"
    Issue,    // the issue window's listing: 7 "Nyomtatás alatt vagy sikertelen nyomtatás"
};
QString listedStateName(int state, StateWording wording = StateWording::Listing);

// The name of a fixed kind ("Zöldkártya", "Nyugtatömb", "Elsődíjas csekk"); empty for a type's code.
QString fixedKindName(int kind);

// The online sales system's number of a main insurer (its short code compared exactly); empty when
// it has none.
QString onlineInsurerNumber(const QString& shortCode);

// The product list of an upload: "cas;" for casco, then "GFB;" for motor liability.
QString productList(bool casco, bool motorLiability);

}  // namespace kelvora::stationery
