/*
 * Collects two agents and the ticked positions, and runs the holdings transfer with them.
 * Ctrl+Enter in either agent combo searches by the typed text and fills that combo; the transfer
 * button reads the chosen rows and check boxes into a HoldingsTransfer, has it checked and then
 * stores it. fut_ marks a running transfer, so a second one cannot start inside it.
 */
#include "fleets/holdingswindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "fleets/fleettext.h"
#include "fleets/holdings.h"
#include "fleets/windowfields.h"
#include "masterdata/insurercombos.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::fleets {

FrmOrokites::FrmOrokites(QWidget* parent) : QWidget(parent) {
    setObjectName(u("frmOrokites"));
    setWindowTitle(caption());
    mezok_ = std::make_unique<FieldForm>(this, holdingsTransferFields());
    auto* racs = new QGridLayout;
    mezok_->layOut(racs, 0, QString());
    auto* hol = new QGroupBox(u("Azon szerződések örökítése, ahol"), this);
    auto* holRacs = new QGridLayout(hol);
    mezok_->layOut(holRacs, 0, u("hol"));
    auto* gombok = new QGridLayout;
    mezok_->layOut(gombok, 0, u("gombok"));
    auto* fo = new QVBoxLayout(this);
    fo->addLayout(racs);
    fo->addWidget(hol);
    fo->addLayout(gombok);

    for (int i = 0; i < 2; ++i) {
        auto* k = mezok_->as<TobboszlopKombo>(fieldKey("ÜK1", i));
        ctrlEnterKeresesJelol(*k);
        // Key 13 with shift value 2 is Ctrl+Enter. Setting the code to 0 through the reference
        // marks the key as used up.
        connect(k, &TobboszlopKombo::keyDown, this, [this, i](qint16& kod, qint16& s) {
            if (kod != 13 || s != 2) return;
            kod = 0;
            kereses(i);
        });
    }
    connect(mezok_->as<QPushButton>(u("cmbOrokites")), &QPushButton::clicked, this,
            &FrmOrokites::cmbOrokites_Click);
    connect(mezok_->as<QPushButton>(u("cmdKilep")), &QPushButton::clicked, this,
            &FrmOrokites::cmdKilep_Click);
    openAtContentSize(this);
}

// Fills the combo with the agents beginning with the typed text, which is read first because
// clear() comes before the new rows. No match leaves the combo untouched.
void FrmOrokites::kereses(int index) {
    auto* k = mezok_->as<TobboszlopKombo>(fieldKey("ÜK1", index));
    const QString typed = k->text();
    guardAction(
        u("Hiba történt az üzletkötők keresese közben."),
        [&] {
            const auto sorok = holdingsAgentRows(munkamenet().fo(), typed, munkamenet().Beallitas1);
            if (sorok.isEmpty()) return;
            k->clear();
            k->setRows(sorok);
            k->setListIndex(0);
            // Selects the part that was completed, so that further typing replaces it: "Kov"
            // completed to "Kovács" selects from position 3, length 3. The maximum keeps the
            // length from going negative when the shown text is shorter than the typed one.
            k->setSelStart(int(typed.size()));
            k->setSelLength(std::max(0, int(k->text().size() - typed.size())));
        },
        caption());
}

void FrmOrokites::cmbOrokites_Click() {
    if (fut_) return;
    HoldingsTransfer t;
    for (int i = 0; i < 2; ++i) {
        // Text typed without choosing a row counts as no agent, and holdingsCheck then refuses it.
        auto* k = mezok_->as<TobboszlopKombo>(fieldKey("ÜK1", i));
        (i == 0 ? t.from : t.to) = k->listIndex() >= 0 ? k->value() : QVariant();
    }
    // The check boxes are numbered from 1 and the array from 0.
    for (int p = 1; p <= 3; ++p)
        t.positions[p - 1] = mezok_->as<QCheckBox>(fieldKey("chkUzletkoto", p))->isChecked();
    t.clients = mezok_->as<QCheckBox>(u("chkUgyfelorokites"))->isChecked();
    if (const auto hiba = holdingsCheck(t)) {
        showMessage(*hiba, caption(), Icon::Critical);
        return;
    }
    fut_ = true;
    auto* gomb = mezok_->control(u("cmbOrokites"));
    gomb->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // guardAction reports failure through its result, so the cursor, the button and fut_ are
    // restored after a failed transfer too, and the message of success appears only when it went
    // through.
    const bool kesz = guardAction(
        u("Hiba történt az örökítés közben."), [&] { transferHoldings(munkamenet().fo(), t); }, caption());
    QApplication::restoreOverrideCursor();
    gomb->setEnabled(true);
    fut_ = false;
    if (kesz) showMessage(holdingsDoneText(), caption());
}

void FrmOrokites::cmdKilep_Click() {
    masterdata::ablakBezar(this);
}

}  // namespace kelvora::fleets
