#pragma once

// The typed columns of the in-force list table (allomany) that both its import and the contract
// window's in-force row loader know.

#include <QStringList>

namespace kelvora::contracts {

// The columns in table order: `afterMode` stands right after modozatkod and `last` at the end, as
// each module declares its own one there.
QStringList allomanyOszlopok(const char* afterMode, const char* last);

}  // namespace kelvora::contracts
