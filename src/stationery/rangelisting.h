#pragma once

#include "db/resultset.h"
#include "stationery/stationerykinds.h"

#include <QString>

namespace kelvora {
class Racs;
}

namespace kelvora::stationery {

// Empties every cell of a listing grid, its headings included; the rows stay.
void emptyGrid(Racs& grid);
// Fills a range listing grid (serial, state name, agent) from rangeRows(): the headings and one
// row per serial. `agentFor` gives the agent column of a state.
void fillRangeListing(Racs& grid, const db::ResultSet& rows, StateWording wording,
                      const std::function<QString(int state, const QString& agent)>& agentFor);

}  // namespace kelvora::stationery
