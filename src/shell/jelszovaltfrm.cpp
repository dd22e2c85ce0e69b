#include "shell/jelszovaltfrm.h"

#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"
#include "shell/passwordchange.h"
#include "shell/windowhide.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvora {

JelszoValtFrm::JelszoValtFrm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JelszoValtFrm"));
    setWindowTitle(QStringLiteral("Login"));
    auto* racs = new QGridLayout(this);
    // rows top to bottom: the current password (element 1), the new one (0), the new one again (2)
    const std::array<std::pair<int, QString>, 3> sorok = {{{1, QStringLiteral("Régi jelszó:")},
                                                           {0, QStringLiteral("Új jelszó:")},
                                                           {2, QStringLiteral("Új jelszó mégegyszer:")}}};
    int sor = 0;
    for (const auto& [elem, felirat] : sorok) {
        auto* cimke = new QLabel(felirat, this);
        cimke->setObjectName(QStringLiteral("lblLabels"));
        setArrayIndex(cimke, elem);
        auto* mezo = new QLineEdit(this);
        mezo->setObjectName(QStringLiteral("txtPassword"));
        setArrayIndex(mezo, elem);
        mezo->setEchoMode(QLineEdit::Password);
        cimke->setBuddy(mezo);
        lblLabels[size_t(elem)] = cimke;
        txtPassword[size_t(elem)] = mezo;
        racs->addWidget(cimke, sor, 0);
        racs->addWidget(mezo, sor, 1);
        ++sor;
    }
    setTabOrder(txtPassword[1], txtPassword[0]);
    setTabOrder(txtPassword[0], txtPassword[2]);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* gombok = new QHBoxLayout;
    gombok->addStretch();
    gombok->addWidget(cmdOK);
    gombok->addWidget(cmdCancel);
    racs->addLayout(gombok, sor, 0, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &JelszoValtFrm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &JelszoValtFrm::cmdCancel_Click);
    VezerloJogAlkalmaz(this, 0);
}

void JelszoValtFrm::cmdOK_Click() {
    Munkamenet& m = munkamenet();
    try {
        if (sajatJelszoValtoztat(m.fo(), m.FelhasznaloKod, txtPassword[1]->text(), txtPassword[0]->text(),
                                 txtPassword[2]->text()))
            showMessage(QStringLiteral("A jelszó megváltozott."));
        else
            showMessage(QStringLiteral("A jelszó nem változtatható meg!"));
    } catch (const db::DbError& e) {
        showFailure(QStringLiteral("A jelszó megváltoztatása nem sikerült."), e.description());
    }
}

void JelszoValtFrm::cmdCancel_Click() {
    ablakElrejt(this);
}

}  // namespace kelvora
