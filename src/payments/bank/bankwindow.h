#pragma once

// What the two bank windows share: the newer "Első díjak banki kezelése"
// (frmElsodijakBankiKezelese, newerbankwindow.h), which breaks items down into payments and
// forwarded amounts, and the older "Banki listák feldolgozása" (frmBankiOsszevezetes,
// olderbankwindow.h), which ties items to the payer list and closes forwarding batches. Both walk
// the accounts, their statements (the statement panel) and the items; both mark payer rows, export
// to the ledger and list the differences. What differs stands in the field and grid tables
// (bankfields.h) and in the two windows; the work itself lives in the plain modules beside them.

#include "common/rules/keptedits.h"
#include "common/rules/recordeditor.h"
#include "db/resultset.h"
#include "payments/bank/payermatching.h"
#include "payments/bank/statements.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace kelvora {
class FieldForm;
class Racs;
namespace db {
class RowCursor;
}
}  // namespace kelvora

namespace kelvora::payments {

class StatementPanel;
struct DifferenceFilter;

void registerBankWindows();

class BankWindow : public QWidget {
    Q_OBJECT

  public:
    ~BankWindow() override;

    static QString formName(BankWindowKind kind);
    static QString caption(BankWindowKind kind);
    // A panel that another part of the payments puts at the top of a tab of every window of the
    // kind, made when the window is built.
    using TabPanel = std::function<QWidget*(BankWindow& window)>;
    static void addTabPanel(BankWindowKind kind, int tab, TabPanel panel);
    BankWindowKind kind() const { return kind_; }

    // The bank item chosen on the first tab; -1 when none. A column of its row (null when none is
    // chosen), and the chosen statement's number.
    qint64 chosenItem() const { return currentItem(); }
    QVariant chosenItemValue(const QString& column) const;
    QString chosenStatementNumber() const;

    // The window's actions, as its controls run them (the tests drive them by name too).
    virtual void Form_Load() = 0;
    void FGData_RowColChange(int index);
    void FGData_DblClick(int index);
    void CmdB_Click(int index);
    virtual void CmbJogcim_Click() = 0;
    virtual void CmbPTipus_Click() = 0;
    void CmdFokFelad_Click();
    void CmdFokFelad_szamla_Click();
    virtual void Command2_Click() = 0;
    virtual void Command3_Click() {}
    void Command5_Click();

    Racs* grid(int index) const;
    QPushButton* button(int index) const;
    FieldForm& form() const { return *form_; }
    StatementPanel& statementPanel() const { return *statementPanel_; }
    QTabWidget* tabs() const { return tabs_; }

    virtual int state() const = 0;
    // Whether something typed is not stored yet: a statement, an item or a payer row being entered.
    virtual bool unsavedEdit() const;
    double markedTotal() const { return kijeloltOsszeg_; }

  protected:
    BankWindow(BankWindowKind kind, QWidget* parent);
    // Builds, wires and loads the window; the constructor of each window ends with it.
    void setUp();

    // ---- what each window adds ----
    // Its own frames: on the cheque tab (`chequeColumn` the left column there) and its own tabs.
    virtual void buildOwn(const QVector<QWidget*>& pages, QVBoxLayout* chequeColumn) = 0;
    // After the other parts' tab panels are in.
    virtual void arrangePanels(const QVector<QWidget*>& pages, QVBoxLayout* chequeColumn);
    virtual void wireOwn() = 0;
    virtual int& stateRef() = 0;
    // A grid's row has changed (the window is not loading a list).
    virtual void rowChanged(int index) = 0;
    // Runs a command button of the window's own; false for one both windows share.
    virtual bool runOwnCommand(int index) = 0;
    // The command buttons follow the window's state (after each action and list).
    virtual void enableButtons() {}
    // Whether the payer rows may be marked now.
    virtual bool mayMark() const = 0;
    // The current item's payer or breakdown rows, listed again.
    virtual void BanktetelReszletezoTolt() = 0;
    virtual db::ResultSet listItems(db::Connection& conn, qint64 statement) const = 0;
    virtual QString itemTotalText(double total) const = 0;
    // "Átír": what goes into the chosen payer row.
    virtual PayerRowRewrite rowRewrite() const = 0;
    // The statements and their items read again (a statement or an item was gone).
    virtual void rereadLists() = 0;
    // A statement is being entered: a new one (`fresh`) or the shown one changed.
    virtual void statementEntryBegun(bool fresh) = 0;
    // The entry is over: the statement was stored, or the entry given up.
    virtual void statementEntryEnded(bool stored) = 0;
    // Asks and deletes the statement; what to tell once it is gone (empty: nothing), none when it
    // stays. The lists are read again after.
    virtual std::optional<QString> removeStatement(qint64 statement) = 0;
    virtual void itemEdit(int index) = 0;
    virtual void itemSave() = 0;
    virtual void itemDelete() = 0;

    // ---- shared ----
    void setState(int value) { stateRef() = value; }
    void statementNew();
    void statementChange();
    void statementCancel();
    void statementSave();
    void statementDelete();
    // Whether the statement or item `key` (-1 when none is chosen) may be deleted: the user holds
    // the right, or is told not.
    bool mayDelete(qint64 key) const;
    void BankiRacsokBeallit();
    void BankszamlaListaTolt();
    void KivonatokTolt();
    void KivonatMezokTolt();
    void showChosenStatement();
    void KivonatTetelekTolt();
    // Another account is chosen: its statements, the first one's fields and items are shown.
    void accountChosen();
    // Another statement is chosen: its fields, its items and the chosen item's rows are shown.
    void statementChosen();
    void KijeloltOsszegSzamol();
    void BiztositoKomboTolt();
    void loadLists();
    void fillGrid(int index, db::ResultSet& rs, const QStringList& fields, int layout);
    // The same fill from the rows as they are read: the first screen now, the rest once the grid
    // is painted (RacsToltesReszenkent: `rows` gets the list, `added` runs after each part).
    void fillGridInParts(int index, std::shared_ptr<db::RowCursor> cursor, const QStringList& fields,
                         int layout, std::shared_ptr<db::ResultSet> rows,
                         std::function<void(int first, int last)> added);
    void setMark(int gridIndex, int row, bool marked);
    void showPicture(int gridIndex, int row, bool marked);
    void markAll(int index);
    void ledgerAgain();
    DifferenceFilter differenceFilter() const;
    void bankExport(int which);
    void showField(const QString& name, bool on);

    qint64 currentAccount() const;
    qint64 currentStatement() const;
    qint64 currentItem() const;
    // The version the current item was listed at; -1 without one.
    qint64 currentItemVersion() const;
    // The listed values of `columns` of the current item (its base; none without a current item).
    db::LoadedValues currentItemBase(const QStringList& columns) const;
    // Chooses the listed statement or item `key` as the user would; false when it is not listed.
    bool chooseStatement(qint64 key);
    bool chooseItem(qint64 key);
    QString cell(int gridIndex, int column) const;
    int legalTitleClass() const;
    QString amountText() const;
    QVariant amountValue() const;  // the item amount field's number; a null double when none
    void setAmountValue(const QVariant& value);
    bool hasRight(const QString& code) const;
    // Runs `action` under the guard whenever `control` (when the window has it) sends `signal`;
    // `failure` is what the guard tells when it fails.
    template <class Control, class Signal>
    void onSignal(Control* control, Signal signal, const QString& failure, std::function<void()> action) {
        if (control)
            connect(control, signal, this,
                    [this, failure, action = std::move(action)] { runGuarded(failure, action); });
    }
    // Runs `action` under the guard as a leave check whenever the clerk is done with the text field
    // `control` (when the window has it): she leaves it, or presses Enter in it.
    void onLeaving(QLineEdit* control, const QString& failure, std::function<void()> action);
    // Runs `action` when the button `control` (when the window has it) is clicked.
    void onClick(const char* control, const std::function<void()>& action);
    void runGuarded(const QString& failure, const std::function<void()>& action);
    // The client picker `control` lists the clients as they are typed.
    void searchClients(const QString& control);
    QString title() const { return caption(kind_); }

    std::unique_ptr<FieldForm> form_;
    StatementPanel* statementPanel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    db::ResultSet accounts_, statements_, items_, legalTitles_;
    int ujFelvitel_ = 0;
    double kijeloltOsszeg_ = 0;
    // The chosen item as a change of it began: its version, its stored values, its fields.
    RecordEditor itemEditor_;

  private:
    void build();
    void wire();

    BankWindowKind kind_;
    std::optional<int> againNumber_;  // the export "Generálás" writes again
};

}  // namespace kelvora::payments
