/*
 * Builds the row table's group box and keeps two copies of the same rows: SorTabla with the raw
 * values and the grid with what is shown. fill replaces both from a result set, and the sort
 * button rewrites the grid from SorTabla, which itself stays in list order. Both steps rely on
 * SorTablaSorSzam, which is one more than the last row in use.
 */
#include "commission/import/rowtablepanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::commission::import {

RowTablePanel::RowTablePanel(QWidget* parent) : QGroupBox(QStringLiteral("Sortábla"), parent) {
    setObjectName(QStringLiteral("fraSorTabla"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    cmdSorTablaTolt = new QPushButton(QStringLiteral("A részletes lista a sortáblába"), this);
    cmdSorTablaTolt->setObjectName(QStringLiteral("cmdSorTablaTolt"));
    cmdRendez = new QPushButton(QStringLiteral("Rendezés a kijelölt oszlop szerint"), this);
    cmdRendez->setObjectName(QStringLiteral("cmdRendez"));
    pbRendezes = new QProgressBar(this);
    pbRendezes->setObjectName(QStringLiteral("pbRendezes"));
    pbRendezes->hide();
    bar->addWidget(cmdSorTablaTolt);
    bar->addWidget(cmdRendez);
    bar->addWidget(pbRendezes, 1);
    bar->addStretch(1);
    top->addLayout(bar);
    // Line 0 of the grid is its heading line, as the sort counts lines.
    const QStringList headings = rowTableHeadings();
    grdSorTabla = new QTableWidget(1, int(headings.size()), this);
    grdSorTabla->setObjectName(QStringLiteral("grdSorTabla"));
    grdSorTabla->horizontalHeader()->hide();
    grdSorTabla->verticalHeader()->hide();
    grdSorTabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int k = 0; k < headings.size(); ++k) {
        auto* item = new QTableWidgetItem(headings[k]);
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        grdSorTabla->setItem(0, k, item);
    }
    top->addWidget(grdSorTabla);
    connect(cmdRendez, &QPushButton::clicked, this, &RowTablePanel::RacsOszlopSzerintRendez);
}

void RowTablePanel::fill(const db::ResultSet& items) {
    SorTabla = rowTableFromItems(items, SorTablaSorSzam);
    grdSorTabla->setRowCount(SorTablaSorSzam);
    for (int line = 1; line < SorTablaSorSzam; ++line)
        for (int k = 0; k < grdSorTabla->columnCount(); ++k) {
            // A fresh item replaces the old one, which the grid deletes, and with it any colour an
            // earlier sort painted. The lines stay unpainted until the next sort.
            auto* item = new QTableWidgetItem;
            item->setData(Qt::DisplayRole, gridValue(k, SorTabla[line].value(k)));
            grdSorTabla->setItem(line, k, item);
        }
    if (SorTablaSorSzam > 1) grdSorTabla->setCurrentCell(1, 0);
}

void RowTablePanel::RacsOszlopSzerintRendez() {
    sortGridByColumn(grdSorTabla, pbRendezes, SorTabla, SorTablaSorSzam);
}

}  // namespace kelvora::commission::import
