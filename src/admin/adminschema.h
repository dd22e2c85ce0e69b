#pragma once

namespace kelvora::admin {

// The first administrator's rights group: the highest group that no window holds back (groups 3
// and above store contracts; group 4 is kept from the agents' lists, groups 5, 7, 8 and 9 lose menu
// entries by the installation settings). A new database has its group row.
inline constexpr int kAdministratorGroup = 6;

// The rights catalogue JOG, the user table's columns this module owns, the catalogue's entries of
// every registered code (a new database and, for codes registered later, every older one), and
// the administrator group's row of a new database.
void registerAdminSchema();

}  // namespace kelvora::admin
