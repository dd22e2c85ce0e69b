#pragma once

namespace kelvora::payments {

// The views the bank windows and their reports read: balances per payer, per cheque, the
// forwarding items of the payer list, the holdings look-up and the three general-ledger views.
void registerBankViews();

}  // namespace kelvora::payments
