#pragma once

#include "contracts/editor/tabs/editortab.h"

namespace kelvora::contracts {

// The in-force-list tab: the main insurers to choose from in cmbFobiztosito (with the Brokka file
// first for the installation that reads it).
class MainInsurersTab : public EditorTab {
  public:
    using EditorTab::EditorTab;
    void fill();
};

}  // namespace kelvora::contracts
