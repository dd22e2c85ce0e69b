#pragma once

// The lists the fleet and transfer windows fill their drop-downs from.

#include "db/resultset.h"

namespace kelvora::db {
class Connection;
}

namespace kelvora::fleets {

// Every insurer: BiztKod, BiztNeve, by name (the fleet window's insurer box).
db::ResultSet insurerChoices(db::Connection& conn);

// The insurers but the one of key 0: BiztNeve, BiztKod, by name (the forwarding list's insurer).
db::ResultSet forwardingInsurers(db::Connection& conn);

// Every insurer with its main insurer's short code (empty when it has none): BiztNeve, BiztKod,
// the short code, by name (the transfer entry's insurer box).
db::ResultSet transferInsurers(db::Connection& conn);

// The main modes: Megnevezés, FőModKod, by FőModKod (the transfer entry's mode box).
db::ResultSet mainModeChoices(db::Connection& conn);

// The main modes with their validity: FőModKod, Megnevezés, Id, Ervdattol, Ervdatig (the transfer
// list's mode box).
db::ResultSet mainModesWithValidity(db::Connection& conn);

// The main insurers by key: ID, BiztosítóNeve, by name (the transfer list's insurer box).
db::ResultSet mainInsurersById(db::Connection& conn);

// The main insurers by short code: RövidNév, BiztosítóNeve, by name (the transfer state window's
// main insurer box).
db::ResultSet mainInsurersByCode(db::Connection& conn);

}  // namespace kelvora::fleets
