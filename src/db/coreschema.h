#pragma once

namespace kelvora::db {

// The tables that the start-up, login and schema updates need in every database: alap, D_Set,
// D_log, felhaszn, JOGALAP, Beállítások, szotar, and dbupdt / d_uzi for installations whose
// online-sales database is the main one (and for tests).
void registerCoreSchema();

}  // namespace kelvora::db
