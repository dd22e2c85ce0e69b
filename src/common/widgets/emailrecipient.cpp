/*
 * Edits the mail data in the caller's own EmailAtadas through a reference, so that object must
 * outlive the dialog. The constructor has the field table build the inputs, adds the two buttons
 * and then loads the addresses. Nothing goes back while the user types: the values are copied out
 * when the send button is clicked.
 */
#include "common/widgets/emailrecipient.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/dialogcommands.h"
#include "common/widgets/emailrecipientfields.h"
#include "common/widgets/formbuilder.h"

#include "common/procedures/emailaddresses.h"
#include "common/rules/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kelvora {

// Defined here because FieldForm is only declared in the header, and unique_ptr needs the complete
// type to delete it.
frmEmailCimzettje::~frmEmailCimzettje() = default;

frmEmailCimzettje::frmEmailCimzettje(EmailAtadas& atadas, QWidget* parent)
    : QDialog(parent), atadas_(atadas) {
    setObjectName(QStringLiteral("frmEmailCimzettje"));
    setWindowTitle(QStringLiteral("E-mail küldés"));
    setModal(true);
    // Comes before the pointers below, which are looked up in it by control name; a name changed
    // in the field table must be changed here too.
    mezok_ = std::make_unique<FieldForm>(this, emailCimzettMezok());
    cmbEmailCim = mezok_->as<QComboBox>(QStringLiteral("cmbEmailCim"));
    cmbEmailCim->setEditable(true);
    cmbEmailCim->setInsertPolicy(QComboBox::NoInsert);
    txtTargy = mezok_->as<QLineEdit>(QStringLiteral("txtTargy"));
    txtUzenet = mezok_->as<QPlainTextEdit>(QStringLiteral("txtUzenet"));
    lblCimzett = mezok_->caption(QStringLiteral("cmbEmailCim"));
    Label1 = mezok_->caption(QStringLiteral("txtTargy"));
    lblUzenet = mezok_->caption(QStringLiteral("txtUzenet"));
    lblUzenet->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdKuldes = new QPushButton(QStringLiteral("E-mail küldése"), this);
    cmdKuldes->setObjectName(QStringLiteral("cmdKuldes"));
    cmdMegsem = new QPushButton(QStringLiteral("Kilép"), this);
    cmdMegsem->setObjectName(QStringLiteral("cmdMegsem"));
    for (QPushButton* b : {cmdKuldes, cmdMegsem}) b->setAutoDefault(false);
    setDialogCommands(this, cmdKuldes, cmdMegsem);

    auto* racs = new QGridLayout(this);
    mezok_->layOut(racs, 0, QString());
    // Row 2 holds the message, so it takes the spare height when the window grows. The buttons go
    // under it in row 3, across the columns that layOut has made.
    racs->setRowStretch(2, 1);
    auto* gombok = new QHBoxLayout;
    gombok->addStretch();
    gombok->addWidget(cmdKuldes);
    gombok->addWidget(cmdMegsem);
    racs->addLayout(gombok, 3, 0, 1, racs->columnCount());
    openAtContentSize(this);
    connect(cmdKuldes, &QPushButton::clicked, this, &frmEmailCimzettje::cmdKuldes_Click);
    connect(cmdMegsem, &QPushButton::clicked, this, &frmEmailCimzettje::cmdMegsem_Click);

    const db::ResultSet cimek = ugyfelEmailCimek(munkamenet().fo());
    for (int r = 0; r < cimek.recordCount(); ++r) cmbEmailCim->addItem(cimek.at(r, 1).toString());
    // A combo box selects its first item as soon as one is added. Clearing the index and the text
    // makes the dialog open with no client's address already filled in.
    cmbEmailCim->setCurrentIndex(-1);
    cmbEmailCim->setEditText(QString());
    txtTargy->setText(atadas_.EmailTargy);
}

void frmEmailCimzettje::cmdKuldes_Click() {
    atadas_.CimzettEmailCim = cmbEmailCim->currentText();
    atadas_.EmailTargy = txtTargy->text();
    atadas_.EmailSzoveg = txtUzenet->toPlainText();
    atadas_.EmailKuldheto = 1;
    accept();
}

// Leaves the subject, address and text in the hand-over as they were; the caller has to go by
// EmailKuldheto.
void frmEmailCimzettje::cmdMegsem_Click() {
    atadas_.EmailKuldheto = 0;
    reject();
}

}  // namespace kelvora
