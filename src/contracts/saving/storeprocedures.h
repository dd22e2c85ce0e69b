#pragma once

#include <QVector>

namespace kelvora::contracts {

// The stored procedures of the new-contract save: SzerződésRögzítés (the contract row from its
// positions, as the field table and the code's positions give them: contractstorage.h), D_NyilatkozatRogz
// (the statement), JutalékRögzítés (the commission row of a mode computed at recording) and d_nyomtvisszavet
// (the stationery step).

// How the store reads one position of its parameter list into its szerzek column.
enum class StoreRead { Datum, Szam, Egesz, Szoveg, Nincs };

// One position of SzerződésRögzítés: where its value lands (empty: nowhere) and how it is read.
struct StorePosition {
    int pozicio;
    const char* oszlop;
    StoreRead fajta;
};
// Positions 1 to storePositionCount() in order.
const QVector<StorePosition>& szerzodesRogzitesPoziciok();

// Registers SzerződésRögzítés and the procedures the new-contract save calls after it
// (D_NyilatkozatRogz, JutalékRögzítés, d_nyomtvisszavet), with what they read and write.
void registerContractStore();

}  // namespace kelvora::contracts
