#pragma once

namespace kelvora::commission {

// The tables of commission entry and the agents' current accounts: the received-commission record
// jutprinc and the agent current account ÜKFolyószla.
void registerReceivedCommissionSchema();

}  // namespace kelvora::commission
