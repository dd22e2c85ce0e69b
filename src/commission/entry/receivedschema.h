#pragma once

namespace kelvora::commission {

// The tables of commission entry and the agents' current accounts: the received-commission record
// jutprinc and the agent current account ÜKFolyószla.
void registerReceivedCommissionSchema();

// The contract columns the commission entry reads; the contract register must be registered too.
void registerContractReads();

}  // namespace kelvora::commission
