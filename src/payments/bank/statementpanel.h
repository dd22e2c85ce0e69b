#pragma once

// The statement fields that the bank windows and the refund window share: the chosen statement's
// number, date, opening and closing balance, whether they take typing and whether a new statement
// is being entered, and the commands under them (CmdB 10 "Új", 11 "Módosít", 12 "Törlés",
// 13 "Mégsem", 14 "Rögzít"). The window hands the panel its five commands once; the panel sends
// each of its buttons to its command and holds what the commands change here.

#include "common/rules/recordeditor.h"
#include "payments/bank/statements.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;

namespace kelvora {
class FieldForm;
}

namespace kelvora::payments {

// The statement fields a store of a statement writes, each with its column of D_Bank_Kivonat
// (the statement editor's keys and claim columns, common/rules/recordeditor.h).
FieldTable statementStoredFields();

// What the window does for the panel's buttons.
struct StatementCommands {
    std::function<void()> create;  // 10 "Új"
    std::function<void()> change;  // 11 "Módosít"
    std::function<void()> remove;  // 12 "Törlés"
    std::function<void()> cancel;  // 13 "Mégsem"
    std::function<void()> store;   // 14 "Rögzít"
};

class StatementPanel : public QWidget {
    Q_OBJECT

  public:
    // `plainCaptions`: the field captions without a colon ("Kivonat szám"), as the older bank window
    // and the refund window show them; otherwise "Kivonat szám:".
    explicit StatementPanel(bool plainCaptions, QWidget* parent = nullptr);
    ~StatementPanel() override;

    static bool isCommand(int index) { return index >= 10 && index <= 14; }
    QPushButton* button(int index) const;
    FieldForm& form() const { return *form_; }

    void bindCommands(StatementCommands commands) { commands_ = std::move(commands); }
    // Runs the command of button `index`; false when the button is not one of the panel's.
    bool run(int index) const;

    // Shows a statement: number, date, opening and closing as the window lists them; missing
    // texts leave their field empty.
    void showStatement(const QStringList& values);
    void clear() { showStatement({}); }

    bool isEditable() const;
    void setEditable(bool editable);
    void focusNumber();

    // A new statement starts from empty fields; a change keeps the shown one. Both open the fields.
    void beginNew();
    void beginChange();
    // The statement shown is row `row` of the window's list `list` (which selects its version and
    // its stored columns): the editor holds them, and the fields as shown, for the change's store.
    void loadEditor(const db::ResultSet& list, int row);
    RecordEditor& editor() { return editor_; }
    // The entry is over (stored or given up): what is typed next changes the shown statement.
    void endEntry() { new_ = false; }
    bool isNew() const { return new_; }

    // What is typed, as the statement `shown` (a new one when entering one, or when none is
    // shown) of the account, over the editor's version and base.
    db::Versioned<StatementEntry> entry(qint64 shown, qint64 account) const;

  private:
    std::unique_ptr<FieldForm> form_;
    RecordEditor editor_{statementStoredFields()};
    StatementCommands commands_;
    bool new_ = false;
};

}  // namespace kelvora::payments
