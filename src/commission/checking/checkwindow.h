#pragma once

// "Jutalék betöltés és ellenőrzés" (frmJutEll): the load frame (the statement load with its item
// lists) and the check frame (the contract commission block for the policy number of the item
// last clicked), one shown at a time, switched by the two buttons at the top.

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace kelvora::commission::import {
class StatementWindow;
}

namespace kelvora::commission::checking {

class CommissionHistoryBlock;

class LoadedCommissionCheckWindow : public QWidget {
    Q_OBJECT

  public:
    explicit LoadedCommissionCheckWindow(QWidget* parent = nullptr);

    QPushButton* cmbBetolt = nullptr;
    QPushButton* cmbEllenorzes = nullptr;
    QGroupBox* fraBetoltes = nullptr;
    QGroupBox* fraEllenorzes = nullptr;
    import::StatementWindow* load = nullptr;
    CommissionHistoryBlock* block = nullptr;

    void cmbBetolt_Click();
    void cmbEllenorzes_Click();
};

}  // namespace kelvora::commission::checking
