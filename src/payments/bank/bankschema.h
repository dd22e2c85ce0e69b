#pragma once

namespace kelvora::payments {

// The bank statements, their items, the payments received on them and the amounts forwarded from
// them, with the views the bank windows read; the statement and item procedures.
void registerBankSchema();

}  // namespace kelvora::payments
