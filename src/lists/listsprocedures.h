#pragma once

namespace kelvora::lists {

// The procedures the list windows call by name: the two counts-and-premiums results of the annual
// report, the due-date list of one agent and the agent list.
void registerListsProcedures();

}  // namespace kelvora::lists
