#pragma once

namespace kelvora::db {
class Connection;
}

namespace kelvora::stationery {

// The stationery register, its state names, the issue records and the green cards.
void registerStationerySchema();

// The proposal-number table of the online sales database, made on that connection when it lacks it.
void createProposalNumberTable(db::Connection& conn);

}  // namespace kelvora::stationery
