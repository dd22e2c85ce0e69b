#pragma once

namespace kelvora::payments {

// The settlement columns of the payments received (contract, premium notice, transfer stamps) and
// what the forwarding and the settlement read of their neighbours.
void registerSettlementSchema();

}  // namespace kelvora::payments
