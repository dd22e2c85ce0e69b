#pragma once

namespace kelvora::commission {

// The list procedures of the list parameters window, each returning one result set:
//   Állománylista(@Uzletkoto, @Tol, @Ig, @DatumFajta, @FoBiztosito, @FoModozat)
//   D_Évfordulóslista(@Uzletkoto, @Tol, @Ig, @DatumFajta, @FoBiztosito, @FoModozat)
//   d_UgyfelLista(@Uzletkoto, @RogzTol, @RogzIg)
//   D_JutalekBevEsKiad(@Tol, @Ig, @Uzletkoto, @FoBiztosito, @FoModozat, @Idoszak)
// Each body states its rule at its top.
void registerListProcedures();

}  // namespace kelvora::commission
