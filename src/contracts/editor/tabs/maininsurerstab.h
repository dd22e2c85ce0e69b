#pragma once

#include "contracts/editor/tabs/editortab.h"

namespace kelvora::contracts {

// The in-force-list tab: the main insurers to choose from in cmbFobiztosito (with the Brokka file
// first for the installation that reads it), and the list of in-force rows and Brokka offers that
// no contract carries yet.
class MainInsurersTab : public EditorTab {
  public:
    using EditorTab::EditorTab;
    void fill();
    // Builds the list from the filters into grdHianyzoSzerzodesek.
    void build();
    // The offer number a double click hands to the show button; empty without a listed row.
    QString handOverNumber() const;
    // Column 0 of the chosen row; empty without a listed row.
    QString chosenPolicyNumber() const;
};

}  // namespace kelvora::contracts
