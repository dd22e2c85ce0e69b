// The bank windows' ledger export and the exports of the difference tab, the same in both windows.
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "payments/bank/banksettings.h"
#include "payments/bank/bankwindow.h"
#include "payments/bank/differences.h"
#include "payments/bank/ledgerexport.h"

namespace kelvora::payments {

// Serves both the ordinary export and the repeated one: againNumber_ is empty unless ledgerAgain
// has just set it. The statement items are refilled after the export whether or not there was a
// message to show.
void BankWindow::CmdFokFelad_Click() {
    guardAction(
        QStringLiteral("Hiba történt a főkönyvi feladás közben."),
        [this] {
            LedgerRequest r;
            r.again = againNumber_;
            r.from = form_->value(QStringLiteral("TxtFokKezd")).toString();
            r.to = form_->value(QStringLiteral("TxtFokVeg")).toString();
            r.account = currentAccount();
            r.firm = bankSetting(munkamenet().fo(), BankSetting::LedgerFirm);
            r.user = bankSetting(munkamenet().fo(), BankSetting::LedgerUser);
            // Only the older window supplies a text for an empty result; in the newer one the
            // field keeps its default.
            if (kind_ == BankWindowKind::Older) r.emptyText = QStringLiteral("Nincs feldolgoható adat!");
            r.title = title();
            const LedgerOutcome out = exportBankItems(munkamenet().fo(), r);
            if (!out.message.isEmpty()) showMessage(out.message);
            KivonatTetelekTolt();
        },
        title());
}

// The typed number has three outcomes: a refusal is shown and ends the command, a result without
// run ends it silently, and otherwise the number is held in againNumber_ while the ordinary export
// runs.
void BankWindow::ledgerAgain() {
    const AgainNumber n = againNumber(form_->value(QStringLiteral("TxtÁllomány")).toString());
    if (n.refusal) {
        showMessage(*n.refusal, title(), Icon::Critical);
        return;
    }
    if (!n.run) return;
    againNumber_ = n.number;
    CmdFokFelad_Click();
    // Without this the next ordinary export would carry the old number and be sent as a repeat.
    againNumber_.reset();
}

// Invoices go by the same dates, account, firm and user as the bank items, but with no repeat
// number. The message is shown unconditionally and the item list is not refilled.
void BankWindow::CmdFokFelad_szamla_Click() {
    guardAction(
        QStringLiteral("Hiba történt a számlák főkönyvi feladása közben."),
        [this] {
            LedgerRequest r;
            r.from = form_->value(QStringLiteral("TxtFokKezd")).toString();
            r.to = form_->value(QStringLiteral("TxtFokVeg")).toString();
            r.account = currentAccount();
            r.firm = bankSetting(munkamenet().fo(), BankSetting::LedgerFirm);
            r.user = bankSetting(munkamenet().fo(), BankSetting::LedgerUser);
            showMessage(exportInvoices(munkamenet().fo(), r).message);
        },
        title());
}

DifferenceFilter BankWindow::differenceFilter() const {
    DifferenceFilter f;
    f.cheque = form_->value(QStringLiteral("TxtCsk")).toString();
    // parseDate gives no value for text it cannot read, and the bound is then left untouched.
    if (auto d = legacy::parseDate(form_->value(QStringLiteral("TxtHatárnap")).toString())) f.from = *d;
    if (auto d = legacy::parseDate(form_->value(QStringLiteral("TxtHatárnap1")).toString())) f.to = *d;
    return f;
}

// The current filter goes along with whichever export is chosen, including the statement items
// used for numbers other than 21 and 22.
void BankWindow::bankExport(int which) {
    const bool older = kind_ == BankWindowKind::Older;
    BankExport e = BankExport::StatementItems;
    if (which == 21) e = older ? BankExport::WithoutOfferOlder : BankExport::WithoutOfferNewer;
    if (which == 22) e = older ? BankExport::DifferencesOlder : BankExport::DifferencesNewer;
    runBankExport(munkamenet().fo(), e, differenceFilter());
}

void BankWindow::Command5_Click() {
    guardAction(
        QStringLiteral("Hiba történt az exportálás közben."), [this] { bankExport(0); }, title());
}

}  // namespace kelvora::payments
