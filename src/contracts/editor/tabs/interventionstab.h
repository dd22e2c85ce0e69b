#pragma once

#include "contracts/editor/tabs/editortab.h"

namespace kelvora::contracts {

// The interventions tab: the contract's arrears items in grid FGData(3).
class InterventionsTab : public EditorTab {
  public:
    using EditorTab::EditorTab;
    void fill();
};

}  // namespace kelvora::contracts
