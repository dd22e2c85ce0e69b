/*
 * Puts a statement load and a commission check into one window and shows one of the two frames at
 * a time. The frames are tied together by the text box Text1 of the load part: its policy number
 * selects the contracts and is handed to the check block on switching. Both parts live as long as
 * the window, so switching back and forth keeps their contents.
 */
#include "commission/checking/checkwindow.h"

#include "commission/checking/commissionhistory.h"
#include "commission/checking/historyblock.h"
#include "commission/import/statementwindow.h"
#include "common/rules/session.h"
#include "db/dberror.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::commission::checking {

LoadedCommissionCheckWindow::LoadedCommissionCheckWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmJutEll"));
    setWindowTitle(QStringLiteral("Jutalék betöltés és ellenőrzés"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    cmbBetolt = new QPushButton(QStringLiteral("Jutalék betöltés"), this);
    cmbBetolt->setObjectName(QStringLiteral("cmbBetolt"));
    cmbEllenorzes = new QPushButton(QStringLiteral("Jutalék ellenőrzés"), this);
    cmbEllenorzes->setObjectName(QStringLiteral("cmbEllenorzes"));
    bar->addWidget(cmbBetolt);
    bar->addWidget(cmbEllenorzes);
    bar->addStretch(1);
    top->addLayout(bar);

    fraBetoltes = new QGroupBox(QStringLiteral("Jutaléklisták betöltése"), this);
    fraBetoltes->setObjectName(QStringLiteral("fraBetoltes"));
    auto* loadLayout = new QVBoxLayout(fraBetoltes);
    load = new import::StatementWindow(import::StatementWindow::Kind::Check, fraBetoltes);
    load->setObjectName(QStringLiteral("JutalekBetoltes"));
    loadLayout->addWidget(load);
    top->addWidget(fraBetoltes, 1);

    fraEllenorzes = new QGroupBox(QStringLiteral("Jutalékok ellenőrzése"), this);
    fraEllenorzes->setObjectName(QStringLiteral("fraEllenorzes"));
    auto* checkLayout = new QVBoxLayout(fraEllenorzes);
    block = new CommissionHistoryBlock(CommissionHistoryBlock::Host::LoadedCheck, fraEllenorzes);
    checkLayout->addWidget(block);
    top->addWidget(fraEllenorzes, 1);
    // The window opens on the load frame, since a check needs a policy number from there.
    fraEllenorzes->hide();

    // The contract in view is the one carrying the policy number in Text1.
    block->contractsInView = [this]() -> QList<QVariant> {
        // Runs when the block asks, not now, so it sees the policy number that Text1 holds at that
        // moment. Database errors alone become an empty list; other exceptions pass on to the
        // block.
        try {
            return contractsOfPolicy(munkamenet().fo(), load->Text1->text());
        } catch (const db::DbError&) {
            return {};  // no contract to check: the block says so itself
        }
    };
    block->fillLists();

    connect(cmbBetolt, &QPushButton::clicked, this, &LoadedCommissionCheckWindow::cmbBetolt_Click);
    connect(cmbEllenorzes, &QPushButton::clicked, this, &LoadedCommissionCheckWindow::cmbEllenorzes_Click);
}

void LoadedCommissionCheckWindow::cmbBetolt_Click() {
    fraBetoltes->show();
    fraEllenorzes->hide();
}

void LoadedCommissionCheckWindow::cmbEllenorzes_Click() {
    fraBetoltes->hide();
    // The history is fetched while both frames are hidden, so the check frame appears with the
    // lines of the current policy number and not with those of the last check.
    block->SzerzJutalekTortenet(load->Text1->text());
    fraEllenorzes->show();
}

}  // namespace kelvora::commission::checking
