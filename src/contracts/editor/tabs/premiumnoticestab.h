#pragma once

#include "contracts/editor/tabs/editortab.h"

namespace kelvora::contracts {

// The premium notices tab: the contract's notices with their invoices and payments in grdDijak,
// and the totals prescribed, paid and outstanding below it.
class PremiumNoticesTab : public EditorTab {
  public:
    using EditorTab::EditorTab;
    void fill();
};

}  // namespace kelvora::contracts
