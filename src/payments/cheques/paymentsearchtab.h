#pragma once

// The tab "Pénzkeresés" of the first-premium bank window at work: the search kind and its caption,
// Ctrl+Enter in the search box and a name chosen from its list run the payment search, and its
// summary, grids and totals are shown. A double click on a row to be forwarded (second tab) shows
// the proposal number of the cheque's contract. The controls stand in the window's field table;
// this object, put on the tab when the window is built, drives them.

#include "payments/cheques/paymentsearch.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::payments {

class BankWindow;

class PaymentSearchTab : public QWidget {
    Q_OBJECT
  public:
    explicit PaymentSearchTab(BankWindow& window);

    // The window's events, as the controls run them (the tests drive them by name too).
    void KerAdat_Click();
    // Ctrl+Enter (13 with the shift state exactly 2) searches; other keys are left to the box.
    void Keresendo_KeyDown(qint16& keyCode, qint16 shift);
    // An entry chosen from the box's list.
    void Keresendo_Click();
    // The double click on the list of rows to be forwarded, its current row.
    void grdUtalando_DblClick();

    // Searches the payments of one cheque, as if it were typed and Ctrl+Enter pressed.
    void searchCheque(const QString& cheque);

    // Wires the double click of the forward panel's list (made before this tab's panel).
    void wireForwardList();

  private:
    void run(SearchStart start);
    void show(PaymentSearchInParts& found, SearchStart start);

    BankWindow& window_;
    QComboBox* kind_ = nullptr;
    TobboszlopKombo* box_ = nullptr;
    QLabel* caption_ = nullptr;
    Racs* payments_ = nullptr;
    Racs* forwardings_ = nullptr;
};

// Puts the search onto the first-premium window and lets windows below the payments open it for a
// cheque (once).
void registerPaymentSearchTab();

}  // namespace kelvora::payments
