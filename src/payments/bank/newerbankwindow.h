#pragma once

// "Első díjak banki kezelése" (frmElsodijakBankiKezelese): the bank items of the first-premium
// account broken down into the payments they bring and the amounts they forward, with the
// breakdown frame where one such row is entered, the fee invoicing tab and the money search.

#include "payments/bank/bankfields.h"
#include "payments/bank/bankwindow.h"
#include "payments/bank/breakdown.h"

class QGroupBox;
class QRadioButton;

namespace kelvora::payments {

class NewerBankWindow : public BankWindow {
    Q_OBJECT

  public:
    explicit NewerBankWindow(QWidget* parent = nullptr);

    void Form_Load() override;
    void CmbJogcim_Click() override;
    void CmbPTipus_Click() override;
    void Command2_Click() override;
    void Command6_Click();
    void cmbBankR_Rogzit_Click();
    void cmbBankR_Megsem_Click();
    void txtBankR_csekkazon_LostFocus();
    // Leaving the policy-number (true) or proposal-number field: the holdings fill the row.
    void contractNumberLookUp(bool policy);

    QWidget* breakdownFrame() const;
    int state() const override;
    bool unsavedEdit() const override;

  private:
    void buildOwn(const QVector<QWidget*>& pages, QVBoxLayout* chequeColumn) override;
    void arrangePanels(const QVector<QWidget*>& pages, QVBoxLayout* chequeColumn) override;
    void buildBreakdownFrame();
    void wireOwn() override;
    int& stateRef() override;
    void rowChanged(int index) override;
    bool runOwnCommand(int index) override;
    bool mayMark() const override { return state() != 0; }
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
    // While the items are browsed, the item fields show the list's current item (none: empty).
    void showCurrentItem();
    void itemDelete() override;

    void searchGridsSetUp();
    void NyitottBefizetesekTolt();
    void szamlazandoTetelekTolt();
    void markInvoices(bool marked);
    void forwardFile();

    // The breakdown frame.
    void newBreakdownRow();
    void deleteBreakdownRow();
    void changeBreakdownRow();
    // The breakdown frame's first field focused, as the frame opens.
    void showBreakdownFirstField();
    // Closes the breakdown frame and reads the item's breakdown again (a row of it was gone).
    void rereadBreakdown();
    BreakdownRow breakdownFields() const;
    void setBreakdownFields(const BreakdownRow& row);
    void setBreakdownType(const QString& type, bool debit);
    void setCommissionTypeAllowed(bool allowed);

    QGroupBox* breakdown_ = nullptr;
    // The breakdown row loaded for a change: its version, its stored values, the frame's fields.
    RecordEditor breakdownEditor_{breakdownRowFields()};
    double tetelOsszeg_ = 0;
    QRadioButton* typeOptions_[4] = {};
    QRadioButton* directionOptions_[2] = {};
};

}  // namespace kelvora::payments
