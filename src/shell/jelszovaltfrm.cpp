/*
 * Builds the password change window from a field table and hands the three typed texts to
 * sajatJelszoValtoztat. The constructor lets FieldForm create and place the fields, then copies
 * their pointers into arrays by field index, so that the OK handler can pick the texts by number.
 * That handler works on the session's main connection and reports the outcome in a message,
 * leaving the window open.
 */
#include "shell/jelszovaltfrm.h"
#include "common/rules/actionguard.h"

#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/dialogcommands.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"
#include "shell/passwordchange.h"
#include "shell/passwordchangefields.h"
#include "shell/windowhide.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvora {

JelszoValtFrm::JelszoValtFrm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JelszoValtFrm"));
    setWindowTitle(QStringLiteral("Login"));
    auto* racs = new QGridLayout(this);
    mezok_ = std::make_unique<FieldForm>(this, jelszoValtasMezok());
    mezok_->layOut(racs, 0, QString());
    // The table's index picks the array slot, not the order of the entries; it has to stay within
    // 0 to 2, as the arrays hold three elements.
    for (const FieldSpec& f : mezok_->table()) {
        const QString kulcs = fieldKey(f);
        auto* mezo = mezok_->as<QLineEdit>(kulcs);
        mezo->setEchoMode(QLineEdit::Password);
        txtPassword[size_t(f.index)] = mezo;
        lblLabels[size_t(f.index)] = mezok_->caption(kulcs);
    }
    // Read after layOut has added the field rows, so that the buttons land below them.
    const int sor = racs->rowCount();
    // Tab goes from slot 1 to 0 to 2, which is not the numeric order of the array.
    setTabOrder(txtPassword[1], txtPassword[0]);
    setTabOrder(txtPassword[0], txtPassword[2]);
    // Qt's own OK and Cancel buttons, in the program's language
    auto* gombok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdOK = gombok->button(QDialogButtonBox::Ok);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = gombok->button(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    racs->addWidget(gombok, sor, 0, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &JelszoValtFrm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &JelszoValtFrm::cmdCancel_Click);
    // Enter in any field changes the password, Esc hides the window
    setDialogCommands(this, cmdOK, cmdCancel);
    VezerloJogAlkalmaz(this, 0);
}

void JelszoValtFrm::cmdOK_Click() {
    Munkamenet& m = munkamenet();
    // A refused change and a failed one end differently: false shows the second message below,
    // while an exception is left to guardAction with this text.
    guardAction(QStringLiteral("A jelszó megváltoztatása nem sikerült."), [&] {
        if (sajatJelszoValtoztat(m.fo(), m.FelhasznaloKod, txtPassword[1]->text(), txtPassword[0]->text(),
                                 txtPassword[2]->text()))
            showMessage(QStringLiteral("A jelszó megváltozott."));
        else
            showMessage(QStringLiteral("A jelszó nem változtatható meg!"));
    });
}

void JelszoValtFrm::cmdCancel_Click() {
    ablakElrejt(this);
}

}  // namespace kelvora
