#pragma once

namespace kelvora::commission {

// Declares the commission modules' tables, procedures and windows; called once at start-up.
void registerCommission();
// The report codes whose data is commission's (with the procedures they print), by the folders that
// own them; part of registerCommission, once.
void registerCommissionReports();

}  // namespace kelvora::commission
