#pragma once

namespace kelvora::stationery {

// NyomtBe and D_ZoldkRogzit, the register's own procedures.
void registerStationeryProcedures();

}  // namespace kelvora::stationery
