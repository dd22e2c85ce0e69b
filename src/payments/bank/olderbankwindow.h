#pragma once

// "Banki listák feldolgozása" (frmBankiOsszevezetes): the bank items tied to the rows of the payer
// list they pay, refund or forward, the payers' bank history on the difference tab, and the
// forwarding batches closed and printed on a tab of their own.

#include "payments/bank/bankwindow.h"

namespace kelvora::payments {

class OlderBankWindow : public BankWindow {
    Q_OBJECT

  public:
    explicit OlderBankWindow(QWidget* parent = nullptr);

    void Form_Load() override;
    void CmbJogcim_Click() override;
    void CmbPTipus_Click() override;
    void CmbCsekk_Click();  // the payer label of the cheque chosen
    void Command2_Click() override;
    void Command3_Click() override;
    void Command4_Click();
    void Label3_Click();
    void BankiGombokEngedelyez();

    int state() const override { return allapot_; }
    int chosenBatch() const { return valasztottZaras_; }

    // What the payer-list tab reads and steers (its work lives with the cheque payments): the payer
    // rows of the grid, and the tab's mode with its unassigned view.
    const db::ResultSet& payerRows() const { return payments_; }
    int payerMode() const { return allapot_; }
    void setPayerMode(int mode, bool collecting);
    void reloadPayerRows() { BefizetesListaTolt(); }

  signals:
    // The payer grid is filled again.
    void payerRowsLoaded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildOwn(const QVector<QWidget*>& pages, QVBoxLayout* chequeColumn) override;
    void wireOwn() override;
    int& stateRef() override { return allapot_; }
    void rowChanged(int index) override;
    bool runOwnCommand(int index) override;
    void enableButtons() override { BankiGombokEngedelyez(); }
    bool mayMark() const override { return allapot_ == 1; }
    void BanktetelReszletezoTolt() override;
    db::ResultSet listItems(db::Connection& conn, qint64 statement) const override;
    QString itemTotalText(double total) const override;
    PayerRowRewrite rowRewrite() const override;
    void rereadLists() override;
    void statementEntryBegun(bool fresh) override;
    void statementEntryEnded(bool stored) override;
    std::optional<QString> removeStatement(qint64 statement) override;
    void itemEdit(int index) override;
    void itemSave() override;
    void itemDelete() override;

    void ZarasListaTolt();
    void DijutalasTetelekTolt();
    void BefizetesListaTolt();
    void TetelMezokbeTolt();
    // The payer balance list of the current item; `tickEvery`: each of its rows gets the tick.
    void TetelBefizetoEgyenlegTolt(bool tickEvery = false);
    void BefizetoTortenetTolt();
    void TxtCsekk_LostFocus();   // the payer label of the typed identifier
    void txtOsszeg_LostFocus();  // shows or hides the payer area
    void showPayerNameInClientPicker();
    void closeBatch();
    void unifyInsurers();

    db::ResultSet batches_, differences_;
    db::ResultSet payments_;          // the payment list
    bool collecting_ = false;         // the payer rows not yet linked are being collected
    bool comboQuiet_ = false;         // the insurer choice is being set by the payer list
    bool befizetoListaKell_ = false;  // the payer area belongs to the current item
    int allapot_ = 0;
    int valasztottZaras_ = 0;
};

}  // namespace kelvora::payments
