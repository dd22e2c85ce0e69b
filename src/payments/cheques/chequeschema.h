#pragma once

namespace kelvora::payments {

// The postal payment lists (BefizLista and the view pek of the current list) and the cheque
// forms' columns of the stationery register.
void registerChequeSchema();

}  // namespace kelvora::payments
