#pragma once

#include "common/rules/recordeditor.h"
#include "contracts/editor/fleetlines.h"
#include "contracts/editor/tabs/editortab.h"
#include "contracts/editor/tabs/linefields.h"
#include "db/resultset.h"

namespace kelvora::contracts {

// The vehicles tab ("Gépjárművek"): the contract's fleet lines in grid FGData(1), the chosen
// line's panel with its vehicle, and the fleet commands 7 new, 8 change, 9 store, 10 cancel,
// 3 delete, 11 the vehicle master, each bound to its button Cmm(n) by the tab itself.
class FleetTab : public EditorTab {
  public:
    FleetTab(const EditorTabContext& context, QObject* parent);

    // The lines of the contract on screen (none without one).
    void fillGrid();
    // The chosen line in the panel; an empty panel without one or for a new line.
    void showLine();
    void command(int index);
    // The vehicle master opened modally from the editor.
    void flottaParancs();
    // The new and change buttons while nothing is edited.
    void updateButtons();

  private:
    void showVehicle(const QVariant& id);
    void readVehicle();
    FleetLineFields fields() const;
    // After a refused store: the line `id` read again and chosen in the grid (false: gone).
    bool readLineAgain(const QVariant& id);
    // The plate picker offering the vehicles `ids` (the first chosen), so that either can be put back.
    void offerVehicles(const QVariantList& ids);

    db::ResultSet lines_;
    // The line in the panel as its change began: its version and its boxes (a new line: none).
    RecordEditor line_{fleetLineFields()};
};

}  // namespace kelvora::contracts
