#pragma once

#include "common/invoicing/commissioninvoices.h"
#include "common/rules/recordeditor.h"
#include "contracts/editor/tabs/editortab.h"
#include "contracts/editor/tabs/linefields.h"
#include "db/resultset.h"

class QLineEdit;

namespace kelvora::contracts {

// The commission invoice rules that the invoices tab applies.
using invoicing::arfolyamIgazit;
using invoicing::InvoiceButtons;
using invoicing::InvoiceFields;
using invoicing::jutalekOsszeg;
using invoicing::marStornozva;
using invoicing::modozatJutalekSzazalek;
using invoicing::stornozhato;
using invoicing::szamlaEllenorzes;
using invoicing::szamlaGombok;
using invoicing::szamlaHibasMezo;
using invoicing::szamlaMentes;
using invoicing::szamlaSorok;
using invoicing::szamlaSzamlaSorai;
using invoicing::szamlaTorles;
using invoicing::szamlaTorlesKerdes;

// The commission invoices tab: the contract's invoice rows in grid FGData(4), the chosen row's
// boxes with its invoice lines (FGData(0)), the commission amount rule, and the buttons CmdB
// 1 new, 2 change, 4 delete, 5 OK, 6 cancel, 8 storno.
class InvoicesTab : public EditorTab {
  public:
    InvoicesTab(const EditorTabContext& context, QObject* parent);

    // The rows of the contract on screen (none without one).
    void fillGrid();
    // The chosen row in the boxes; empty boxes without one or for a new row.
    void showRow();
    void command(int index);
    // The new, change, delete and storno buttons while nothing is edited.
    void updateButtons();

  private:
    void amountRule();
    InvoiceFields fields() const;
    // After a refused store: the row `id` read again and chosen in the grid (false: gone).
    bool readRowAgain(const QVariant& id);

    db::ResultSet rows_;
    // The row in the boxes as its change began: its version and its boxes (a new row: none).
    RecordEditor row_{invoiceRowFields()};
};

}  // namespace kelvora::contracts
