#pragma once

#include <QStringList>

namespace kelvora::commission {

// The stored procedures of commission entry and the current accounts:
//   D_JutPrinc_insert: 23 positions, each to its jutprinc column (receivedCommissionColumns());
//     its result is one row holding the new row's Sorszám.
//   FolyószalKönyvelés(@UkKod, @Jogcim, @Osszeg, @Megjegyzes, @Felhasznalo, @Tipus).
//   D_utasJutalekInsert: no parameters; the travel insurer's commission batch.
void registerReceivedCommissionProcedures();

// The jutprinc columns of D_JutPrinc_insert's positions 1 to 23, in order.
const QStringList& receivedCommissionColumns();

}  // namespace kelvora::commission
