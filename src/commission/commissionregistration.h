#pragma once

namespace kelvora::commission {

// Declares the commission modules' tables, procedures and windows; called once at start-up.
void registerCommission();

}  // namespace kelvora::commission
