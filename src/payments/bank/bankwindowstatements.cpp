// The statement commands of the two bank windows and the check before a statement or an item is
// deleted; what each window does besides stands in its hooks.
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "payments/bank/bankrights.h"
#include "payments/bank/bankwindow.h"
#include "payments/bank/statementpanel.h"

namespace kelvora::payments {

void BankWindow::statementNew() {
    statementPanel_->beginNew();
    statementEntryBegun(true);
}

void BankWindow::statementChange() {
    statementPanel_->beginChange();
    // the statement as listed: its version, its stored values and its fields as they show them
    statementPanel_->loadEditor(statements_, grid(3)->row() - 1);
    statementEntryBegun(false);
}

void BankWindow::statementCancel() {
    setState(0);
    ujFelvitel_ = 0;
    statementPanel_->endEntry();
    statementEntryEnded(false);
}

void BankWindow::statementSave() {
    const qint64 key = statementPanel_->entry(currentStatement(), currentAccount()).record.key;
    Refusal r;
    // another workstation's change since the list was read: asked, and on Yes the statement as it
    // stored it, with the fields typed here put back in a change of it, stored again
    const StoreOutcome out = storeKeepingTyping(
        statementPanel_->editor(), &statementPanel_->form(),
        {.store =
             [&] {
                 r = saveStatement(munkamenet().fo(),
                                   statementPanel_->entry(currentStatement(), currentAccount()));
             },
         .reload =
             [&] {
                 statementCancel();
                 rereadLists();
                 if (!chooseStatement(key)) return false;
                 statementPanel_->loadEditor(statements_, grid(3)->row() - 1);
                 return true;
             },
         .resume = [this] { CmdB_Click(11); }},
        title(), this);
    if (out != StoreOutcome::Stored) return;
    if (r) {
        showMessage(*r, title(), Icon::Critical);
        return;
    }
    ujFelvitel_ = 0;
    statementPanel_->endEntry();
    setState(0);
    statementEntryEnded(true);
}

bool BankWindow::chooseStatement(qint64 key) {
    for (int i = 0; i < statements_.recordCount(); ++i)
        if (statements_.at(i, QStringLiteral("id")).toLongLong() == key) {
            grid(3)->setRow(i + 1);
            FGData_RowColChange(3);
            return true;
        }
    return false;
}

bool BankWindow::chooseItem(qint64 key) {
    for (int i = 0; i < items_.recordCount(); ++i)
        if (items_.at(i, QStringLiteral("ID")).toLongLong() == key) {
            grid(1)->setRow(i + 1);
            FGData_RowColChange(1);
            return true;
        }
    return false;
}

void BankWindow::statementDelete() {
    const qint64 statement = currentStatement();
    if (!mayDelete(statement)) return;
    const std::optional<QString> done = removeStatement(statement);
    if (!done) return;
    rereadLists();
    if (!done->isEmpty()) showMessage(*done, title());
}

bool BankWindow::mayDelete(qint64 key) const {
    if (key < 0) return false;
    if (!hasRight(bankDeletionRight())) {
        showMessage(QStringLiteral("Nincs jogosultsága a törléshez!"), title(), Icon::Critical);
        return false;
    }
    return true;
}

}  // namespace kelvora::payments
