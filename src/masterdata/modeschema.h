#pragma once

namespace kelvora::masterdata {

// The insurance modes and what hangs off them: Modozat, the main modes Főmódozatok, the
// stationery types Nyomtatványtipusok, the year commission rows D_MODJUT, the MLM factor bands
// d_mlm_modjutalek, and the in-force list codes of allomany that the mode-code check reads.
void registerModeSchema();
// modozatlista: the mode list of the list file.
void registerModeProcedures();

}  // namespace kelvora::masterdata
