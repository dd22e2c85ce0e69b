#pragma once

// The statement fields that the bank windows and the refund window share: the chosen statement's
// number, date, opening and closing balance, whether they take typing and whether a new statement
// is being entered, and the commands under them (CmdB 10 "Új", 11 "Módosít", 12 "Törlés",
// 13 "Mégsem", 14 "Rögzít"). The window runs the commands; the panel holds what they change here.

#include "payments/bank/statements.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QPushButton;

namespace kelvora {
class FieldForm;
}

namespace kelvora::payments {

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
    // The entry is over (stored or given up): what is typed next changes the shown statement.
    void endEntry() { new_ = false; }
    bool isNew() const { return new_; }

    // What is typed, as the statement `shown` (a new one when entering one, or when none is
    // shown) of the account.
    StatementEntry entry(qint64 shown, qint64 account) const;

  private:
    std::unique_ptr<FieldForm> form_;
    bool new_ = false;
};

}  // namespace kelvora::payments
