// The statement commands of the two bank windows and the check before a statement or an item is
// deleted; what each window does besides stands in its hooks.
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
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
    statementEntryBegun(false);
}

void BankWindow::statementCancel() {
    setState(0);
    ujFelvitel_ = 0;
    statementPanel_->endEntry();
    statementEntryEnded(false);
}

void BankWindow::statementSave() {
    const db::Versioned<StatementEntry> e{statementPanel_->entry(currentStatement(), currentAccount()),
                                          currentStatementVersion()};
    Refusal r;
    // another workstation's change since the list was read: told, and the lists read again on Yes
    if (!storeOrOfferReload([&] { r = saveStatement(munkamenet().fo(), e); },
                            [this] {
                                statementCancel();
                                rereadLists();
                            },
                            title()))
        return;
    if (r) {
        showMessage(*r, title(), Icon::Critical);
        return;
    }
    ujFelvitel_ = 0;
    statementPanel_->endEntry();
    setState(0);
    statementEntryEnded(true);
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
