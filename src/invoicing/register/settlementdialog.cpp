/*
 * Asks whether an invoice is settled and exchanges the values with its caller through the session.
 * The constructor reads the session once, so the caller must fill it before creating the dialog.
 * "OK" checks the input through settlementAnswer and writes date and amount back just before
 * accept(). A cancel leaves both as they were and sets SzamlaAzonAtadas to 44.
 */
#include "invoicing/register/settlementdialog.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/focusinview.h"
#include "db/clock.h"
#include "invoicing/register/settlementanswer.h"
#include "invoicing/windowkit.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::invoicing {

namespace {
const QString kSettlementDateCaption = QStringLiteral("Kiegyenlítés Dátuma");
}

FrmDatumbe::FrmDatumbe(QWidget* parent) : QDialog(parent) {
    setObjectName(formName());
    setWindowTitle(kSettlementDateCaption);
    auto* fo = new QVBoxLayout(this);
    auto* urlap = new QFormLayout;
    CmbTelj = new QComboBox(this);
    setControlName(CmbTelj, QStringLiteral("CmbTelj"));
    CmbTelj->setObjectName(QStringLiteral("CmbTelj"));
    CmbTelj->addItems({QStringLiteral("----"), QStringLiteral("Teljesítve")});
    urlap->addRow(CmbTelj);
    TxtD = new DatumMezo(this);
    TxtD->setObjectName(QStringLiteral("TxtD"));
    urlap->addRow(QStringLiteral("Kiegyenlítés dátuma:"), TxtD);
    txtOsszeg = new QLineEdit(this);
    txtOsszeg->setObjectName(QStringLiteral("txtOsszeg"));
    txtOsszeg->installEventFilter(this);
    urlap->addRow(QStringLiteral("Befizetett összeg:"), txtOsszeg);
    fo->addLayout(urlap);
    auto* gombok = okMegsemSor(this, CmdB, [this](int i) { CmdB_Click(i); });
    // Enter in the dialog presses "OK".
    CmdB[0]->setDefault(true);
    fo->addLayout(gombok);

    const Munkamenet& m = munkamenet();
    // A null date means the invoice is not settled yet. Today is still put into the hidden date
    // field, so it is ready when the user switches to "Teljesítve".
    if (m.KiegyenlitesDatum.isNull() || !m.KiegyenlitesDatum.isValid()) {
        CmbTelj->setCurrentIndex(0);
        TxtD->setValue(clock::today());
        txtOsszeg->clear();
    } else {
        CmbTelj->setCurrentIndex(1);
        TxtD->setValue(m.KiegyenlitesDatum);
        txtOsszeg->setText(m.KiegyenlitesSzoveg.isNull() ? QString() : mezoSzam(m.KiegyenlitesSzoveg));
    }
    // The index was set before the signal is connected, so the first state of the date field has
    // to be applied by hand.
    showDate();
    connect(CmbTelj, &QComboBox::currentIndexChanged, this, [this] { showDate(); });
}

void FrmDatumbe::showDate() {
    TxtD->setVisible(CmbTelj->currentIndex() == 1);
}

bool FrmDatumbe::eventFilter(QObject* watched, QEvent* event) {
    // a double-click on the amount: the invoice paid in full
    if (watched == txtOsszeg && event->type() == QEvent::MouseButtonDblClick) {
        // Takes the gross amount from the session; returning true keeps the line edit from
        // handling the double-click itself.
        txtOsszeg->setText(mezoSzam(munkamenet().KiegyenlitesAlapOsszeg));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmDatumbe::CmdB_Click(int index) {
    guardAction(
        QStringLiteral("A kiegyenlítés megadása nem sikerült."),
        [&] {
            Munkamenet& m = munkamenet();
            if (index == 1) {
                reject();
                return;
            }
            const bool settled = CmbTelj->currentIndex() == 1;
            // The date is checked only when settled, because with "----" its field is hidden and
            // could not take the focus.
            if (settled && !TxtD->ervenyes()) {
                TxtD->setFocus();
                return;
            }
            const SettlementAnswer a = settlementAnswer(settled, TxtD->value().toDate(), txtOsszeg->text());
            if (!a.refusal.isEmpty()) {
                showMessage(a.refusal, kSettlementDateCaption, Icon::Warning);
                focusField(txtOsszeg);
                return;
            }
            // Both values are written together. With "----" both become null, even if an amount
            // such as 500 is still in the box.
            m.KiegyenlitesDatum = a.date ? QVariant(*a.date) : QVariant();
            m.KiegyenlitesOsszeg = a.date ? QVariant(a.amount) : QVariant();
            accept();
        },
        kSettlementDateCaption);
}

// Escape and the window's close button also end here, so they count as a cancel just like
// "Mégsem". accept() does not touch SzamlaAzonAtadas, so a caller that tests for 44 must give it
// another value beforehand.
void FrmDatumbe::reject() {
    munkamenet().SzamlaAzonAtadas = 44;
    QDialog::reject();
}

}  // namespace kelvora::invoicing
