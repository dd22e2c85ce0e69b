#pragma once

namespace kelvora::payments {

// The collected-premium settlement: the transfer list and the windows (its schema is
// registered with the payments schema).
void registerSettlement();

}  // namespace kelvora::payments
