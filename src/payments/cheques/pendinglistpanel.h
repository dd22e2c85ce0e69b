#pragma once

// The frame "A betöltésre váró tételek" of the bank windows' second tab: the current postal
// payment list with its total, the file picker button, and in the first-premium window the load
// of the list against the bank item chosen on the first tab.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kelvora {
class Racs;
}

namespace kelvora::payments {

class BankWindow;

class PendingListPanel : public QWidget {
    Q_OBJECT
  public:
    PendingListPanel(BankWindow& window, bool withLoad);

    // Fills the grid from the current list and shows its total (PekOsszeg); on the first-premium
    // window then refills the insurer box.
    void ElsodijPekListaRacsTolt();
    void BiztositoCBTolt();
    void cmbPEKvalaszt_Click();
    void cmdBetoltes_Click();

    double pendingTotal() const { return total_; }                  // PekOsszeg
    const QString& lastPendingPayer() const { return lastPayer_; }  // PekUtolsoBefizeto
    Racs* grid() const { return grid_; }

  private:
    BankWindow& window_;
    bool withLoad_;  // the first-premium window: ordered by payer, with the load
    Racs* grid_ = nullptr;
    QLabel* total_label_ = nullptr;
    QPushButton* pick_ = nullptr;
    QPushButton* load_ = nullptr;
    QProgressBar* progress_ = nullptr;
    double total_ = 0;
    QString lastPayer_;
    bool running_ = false;
};

// Puts the panel into both bank windows (once).
void registerPendingListPanels();

}  // namespace kelvora::payments
