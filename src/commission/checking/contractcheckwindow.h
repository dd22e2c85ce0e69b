#pragma once

#include "common/widgets/contractsearch.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace kelvora {
class Racs;
}

namespace kelvora::commission::checking {

struct ExpectedRow;

// "Jutalék ellenörzés" (frmJutalekEllenorzes): one contract's expected commission by its mode's
// rules beside the commission received and distributed for it. It reads only.
class JutalekEllenorzes : public QWidget, public ContractSearchControls {
    Q_OBJECT

  public:
    explicit JutalekEllenorzes(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Jutalék ellenörzés"); }

    // A row chosen in Keresendő: the expected grid, the received grid and the totals.
    void Keresendo_Click();
    // A client chosen: the client's contracts offered in Keresendő, none chosen.
    void KeresettUgyfel_Click();
    void JutalekOsszesitoFrissit();

    QLineEdit* Text1 = nullptr;
    QLabel* Label28 = nullptr;
    Racs* grdJutEloiras = nullptr;
    Racs* FGData = nullptr;
    QGroupBox* fraValami = nullptr;
    QLabel* lblKiadSzam = nullptr;
    QGroupBox* fraBevétel = nullptr;
    QLabel* lblBevSzam = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void eloirasFejlec();
    void bevetelFejlec();
    void eloirasSor(const ExpectedRow& sor);
};

}  // namespace kelvora::commission::checking
