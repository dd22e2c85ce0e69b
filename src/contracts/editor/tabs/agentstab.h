#pragma once

#include "contracts/core/contractagents.h"
#include "contracts/editor/tabs/editortab.h"

namespace kelvora::contracts {

// The agents tab: the contract's agents list in grid grdUzletkotok with its total, the agent
// picker and share box beside it, and the add, leave and change buttons. The list itself is the
// window's, which the opening and the saves read.
class AgentsTab : public EditorTab {
  public:
    AgentsTab(const EditorTabContext& context, AgentList& list, QObject* parent);

    // The grid and its total after the list changed.
    void refresh();

  private:
    void add();
    void leave();
    void change();
    void rowChosen();

    AgentList& list_;
};

}  // namespace kelvora::contracts
