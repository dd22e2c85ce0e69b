#pragma once

// The statement windows' row table (SorTabla) in its grid: filled from the detail list's items,
// sorted by the column of the grid's cursor when the cursor stands on the first line
// (RacsOszlopSzerintRendez), with the sort's progress bar.

#include "commission/import/rowtablesort.h"

#include <QGroupBox>

class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kelvora::commission::import {

class RowTablePanel : public QGroupBox {
    Q_OBJECT

  public:
    explicit RowTablePanel(QWidget* parent = nullptr);

    RowTable SorTabla;
    int SorTablaSorSzam = 1;
    QTableWidget* grdSorTabla = nullptr;
    QProgressBar* pbRendezes = nullptr;
    QPushButton* cmdSorTablaTolt = nullptr;
    QPushButton* cmdRendez = nullptr;

    // The items into the row table and the grid, in their list order.
    void fill(const db::ResultSet& items);
    void RacsOszlopSzerintRendez();
};

}  // namespace kelvora::commission::import
