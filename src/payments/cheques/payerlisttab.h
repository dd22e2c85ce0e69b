#pragma once

// The payer-list tab "Banki pénzek összevezetése" of the bank lists window (frmBankiOsszevezetes):
// the payer rows of the bank item chosen on the first tab, the entry of typed payments, the
// unassigned rows' pile, the load of the current postal list, the completion and the two lists.
// The controls are the window's own (its field table); this object wires them and runs their
// handlers. It takes no room on the tab.

#include "common/rules/recordeditor.h"

#include <QVariant>
#include <QWidget>

class QProgressBar;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::payments {

class OlderBankWindow;

class PayerListTab : public QWidget {
    Q_OBJECT
  public:
    explicit PayerListTab(OlderBankWindow& window);

    // The tab's operations, as its controls run them.
    void BefizetesMezokbeTolt();
    void CmbTipus_Click();
    void txtBefizAzon_LostFocus();
    void txtBefizAzon_KeyDown(int keyCode);  // F2: the invoice or cheque search
    void BiztositoCB_Click();
    void KivonatOsszegMutat();
    void newEntry();           // "Új"
    void changeEntry();        // "Módosít"
    void deleteEntry();        // "Töröl"
    void cancelEntry();        // "Mégsem"
    void saveEntry();          // "Rögzítés"
    void collectUnassigned();  // "Nem lezárt tételek behalmozása"
    void takeOutLine();        // "Tétel kivétele"
    void linkLines();          // "Tételek rögzítése"
    void leaveCollecting();    // "Kilépés javításból"
    void cmdBetoltes_Click();
    void cmdBeNemFizetettek_Click();
    void Command1_Click();
    void cmbFeldolgoz_Click();

    int newRowFlag() const { return ujFelvitel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void wire();
    void fillInsurers();
    void choose(const char* combo, int position);
    int entryKind() const;
    int currentPayerRow() const;  // the row of the window's payer rows; -1 when none
    void reload();
    // The listed row as its change begins: its version, its stored values and the fields as they
    // show it (no row: a new one).
    void loadEditor();
    // Chooses the listed row of that ID; false when it is not listed.
    bool choosePayerRow(const QVariant& id);
    QProgressBar* progress() const;
    QString caption() const;

    OlderBankWindow& w_;
    RecordEditor editor_;
    int ujFelvitel_ = 0;
    bool filling_ = false;
    bool running_ = false;
};

// Puts the tab's wiring into the bank lists window (once).
void registerPayerListTab();

}  // namespace kelvora::payments
