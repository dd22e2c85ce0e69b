#pragma once

#include "common/widgets/contractsearch.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace kelvora {
class Racs;
}

namespace kelvora::commission::checking {

class CommissionHistoryBlock;
struct ExpectedRow;

// "Jutalék ellenörzés" (frmJutalekEllenorzes): one contract's expected commission by its mode's
// rules beside the commission received and distributed for it, with the contract's commission
// block (corrections, period detail, the lists of suspicious contracts). Its own part only reads.
class JutalekEllenorzes : public QWidget, public ContractSearchControls {
    Q_OBJECT

  public:
    explicit JutalekEllenorzes(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Jutalék ellenörzés"); }

    // A row chosen in Keresendő: the expected grid, the received grid and the totals.
    void Keresendo_Click();
    // A client chosen: the client's contracts offered in Keresendő, none chosen.
    void KeresettUgyfel_Click();

    QLineEdit* Text1 = nullptr;
    QLabel* Label28 = nullptr;
    CommissionHistoryBlock* block = nullptr;
    // The block's expected grid and totals, under the window's names.
    Racs* grdJutEloiras = nullptr;
    QLabel* lblKiadSzam = nullptr;
    QLabel* lblBevSzam = nullptr;
    Racs* FGData = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void eloirasFejlec();
    void bevetelFejlec();
    void eloirasSor(const ExpectedRow& sor);
};

}  // namespace kelvora::commission::checking
