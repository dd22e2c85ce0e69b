#pragma once

#include <QString>
#include <QStringList>

namespace kelvora::clients {

// The stored procedures of the client register:
//   UgyfelRogzites (69 positions): stores a new client under the code at position 1;
//   UgyfelModosit (70 positions): rewrites the client whose code is at position 1;
// their positions and columns come from the editor's field table (clientfields.h).
//   D_UgyfelUzkotRogzit (4 positions): client code, agent code, 1, share: one agent of a client.
// Positions are named "@P1", "@P2"... in order.
void registerClientProcedures();

// The positions of each: the highest position of the field table and of the save's own positions;
// UgyfelModosit has the mandate's end besides.
int ugyfelRogzitesParameterSzam();
int ugyfelModositParameterSzam();

// The client column that a position of UgyfelRogzites / UgyfelModosit is stored in; empty for a
// position that no column takes.
QString ugyfelRogzitesOszlop(int position);
QString ugyfelModositOszlop(int position);

// The client columns UgyfelModosit writes from the editor's fields (not the modifier's stamp): what
// a refused change compares (db/rowversion.h, LoadedValues).
QStringList ugyfelModositMezoOszlopok();

}  // namespace kelvora::clients
