#pragma once

// The two bank windows: the newer "Első díjak banki kezelése" (frmElsodijakBankiKezelese), which
// breaks items down into payments and forwarded amounts, and the older "Banki listák
// feldolgozása" (frmBankiOsszevezetes), which ties items to the payer list and closes forwarding
// batches. One class; what differs stands in the field and grid tables (bankfields.h). The work
// itself lives in the plain modules beside it; the window shows, collects and dispatches.

#include "db/resultset.h"
#include "payments/bank/breakdown.h"
#include "payments/bank/differences.h"
#include "payments/bank/statements.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::payments {

class StatementPanel;

void registerBankWindows();

class BankWindow : public QWidget {
    Q_OBJECT

  public:
    explicit BankWindow(BankWindowKind kind, QWidget* parent = nullptr);
    ~BankWindow() override;

    static QString formName(BankWindowKind kind);
    // A panel that another part of the payments puts at the top of a tab of every window of the
    // kind, made when the window is built.
    using TabPanel = std::function<QWidget*(BankWindow& window)>;
    static void addTabPanel(BankWindowKind kind, int tab, TabPanel panel);
    // The bank item chosen on the first tab; -1 when none.
    qint64 chosenItem() const { return currentItem(); }
    static QString caption(BankWindowKind kind);
    BankWindowKind kind() const { return kind_; }

    // What the older window's payer-list tab reads and steers (its work lives with the cheque
    // payments): a column of the chosen item's row (null when none is chosen), the chosen
    // statement's number, the payer rows of the grid, and the tab's mode with its unassigned view.
    QVariant chosenItemValue(const QString& column) const;
    QString chosenStatementNumber() const;
    const db::ResultSet& payerRows() const { return payments_; }
    int payerMode() const { return allapot_; }
    void setPayerMode(int mode, bool collecting);
    void reloadPayerRows() { BefizetesListaTolt(); }

  signals:
    // The older window has filled its payer grid again.
    void payerRowsLoaded();

  public:
    // The window's actions, as its controls run them (the tests drive them by name too).
    void Form_Load();
    void FGData_RowColChange(int index);
    void FGData_DblClick(int index);
    void CmdB_Click(int index);
    void CmbJogcim_Click();
    void CmbPTipus_Click();
    void CmbCsekk_Click();  // the older window: the payer label of the cheque chosen
    void cmbBankR_Rogzit_Click();
    void cmbBankR_Megsem_Click();
    void txtBankR_csekkazon_LostFocus();
    // Leaving the policy-number (true) or proposal-number field: the holdings fill the row.
    void contractNumberLookUp(bool policy);
    void CmdFokFelad_Click();
    void CmdFokFelad_szamla_Click();
    void Command4_Click();
    void Command6_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Label3_Click();
    void BankiGombokEngedelyez();

    Racs* grid(int index) const;
    QPushButton* button(int index) const;
    FieldForm& form() const { return *form_; }
    StatementPanel& statementPanel() const { return *statementPanel_; }
    QWidget* breakdownFrame() const;
    QTabWidget* tabs() const { return tabs_; }

    int state() const;
    double markedTotal() const { return kijeloltOsszeg_; }
    int chosenBatch() const { return valasztottZaras_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void wire();
    void setState(int value);
    int& stateRef();

    // Lists.
    void BankiRacsokBeallit();
    void searchGridsSetUp();
    void BankszamlaListaTolt();
    void KivonatokTolt();
    void KivonatMezokTolt();
    void showChosenStatement();
    void KivonatTetelekTolt();
    void BanktetelReszletezoTolt();
    void NyitottBefizetesekTolt();
    void KijeloltOsszegSzamol();
    void BiztositoKomboTolt();
    void ZarasListaTolt();
    void DijutalasTetelekTolt();
    void szamlazandoTetelekTolt();
    void TetelBefizetoEgyenlegTolt();
    void BefizetoTortenetTolt();
    DifferenceFilter differenceFilter() const;
    void bankExport(int which);
    bool insurerChoiceQuiet() const;
    void fillGrid(int index, db::ResultSet& rs, const QStringList& fields, int layout);
    void setMark(int gridIndex, int row, bool marked);
    void showPicture(int gridIndex, int row, bool marked);
    void BefizetesListaTolt();
    void TetelMezokbeTolt();
    void TxtCsekk_LostFocus();   // the older window: the payer label of the typed identifier
    void txtOsszeg_LostFocus();  // the older window: shows or hides the payer area
    void showPayerNameInClientPicker();

    // Statements, items, breakdown rows.
    void statementNew();
    void statementChange();
    void statementDelete();
    void statementCancel();
    void statementSave();
    void itemEdit(int index);
    void itemSave();
    void itemDelete();
    void olderItemSave();
    void newBreakdownRow();
    void deleteBreakdownRow();
    // Closes the breakdown frame and reads the item's breakdown again (a row of it was gone).
    void rereadBreakdown();
    // Reads the statements and their items again (a statement or an item was gone).
    void rereadLists();
    void changeBreakdownRow();
    void markAll(int index);
    void forwardFile();
    void ledgerAgain();
    void closeBatch();
    void unifyInsurers();
    void markInvoices(bool marked);

    qint64 currentAccount() const;
    qint64 currentStatement() const;
    qint64 currentItem() const;
    QString cell(int gridIndex, int column) const;
    int legalTitleClass() const;
    QString amountText() const;
    QVariant amountValue() const;  // the item amount field's number; a null double when none
    void setAmountValue(const QVariant& value);
    BreakdownRow breakdownFields() const;
    void setBreakdownFields(const BreakdownRow& row);
    bool hasRight(const QString& code) const;
    void setBreakdownType(const QString& type, bool debit);
    void setCommissionTypeAllowed(bool allowed);

    BankWindowKind kind_;
    std::unique_ptr<FieldForm> form_;
    StatementPanel* statementPanel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QGroupBox* breakdown_ = nullptr;
    db::ResultSet accounts_, statements_, items_, legalTitles_, batches_, differences_;
    db::ResultSet payments_;          // the older window's payment list
    bool collecting_ = false;         // the payer rows not yet linked are being collected
    bool comboQuiet_ = false;         // the insurer choice is being set by the payer list
    bool befizetoListaKell_ = false;  // the older window's payer area belongs to the current item
    int ujFelvitel_ = 0;
    int allapot_ = 0;  // the older window's state
    double kijeloltOsszeg_ = 0;
    double tetelOsszeg_ = 0;
    int valasztottZaras_ = 0;
    std::optional<int> againNumber_;  // the export "Generálás" writes again
    QRadioButton* typeOptions_[4] = {};
    QRadioButton* directionOptions_[2] = {};
};

}  // namespace kelvora::payments
