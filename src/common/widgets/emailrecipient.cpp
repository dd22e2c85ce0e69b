#include "common/widgets/emailrecipient.h"

#include "common/rules/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kelvora {

frmEmailCimzettje::frmEmailCimzettje(EmailAtadas& atadas, QWidget* parent)
    : QDialog(parent), atadas_(atadas) {
    setObjectName(QStringLiteral("frmEmailCimzettje"));
    setWindowTitle(QStringLiteral("E-mail küldés"));
    setModal(true);
    auto* racs = new QGridLayout(this);
    const auto cimke = [this](const char* nev, const QString& szoveg) {
        auto* l = new QLabel(szoveg, this);
        l->setObjectName(QString::fromLatin1(nev));
        return l;
    };
    lblCimzett = cimke("lblCimzett", QStringLiteral("E-mail cím:"));
    cmbEmailCim = new QComboBox(this);
    cmbEmailCim->setObjectName(QStringLiteral("cmbEmailCim"));
    cmbEmailCim->setEditable(true);
    cmbEmailCim->setInsertPolicy(QComboBox::NoInsert);
    Label1 = cimke("Label1", QStringLiteral("Tárgy:"));
    txtTargy = new QLineEdit(this);
    txtTargy->setObjectName(QStringLiteral("txtTargy"));
    lblUzenet = cimke("lblUzenet", QStringLiteral("Az e-mail szövege:"));
    txtUzenet = new QPlainTextEdit(this);
    txtUzenet->setObjectName(QStringLiteral("txtUzenet"));
    cmdKuldes = new QPushButton(QStringLiteral("E-mail küldése"), this);
    cmdKuldes->setObjectName(QStringLiteral("cmdKuldes"));
    cmdMegsem = new QPushButton(QStringLiteral("Kilép"), this);
    cmdMegsem->setObjectName(QStringLiteral("cmdMegsem"));
    for (QPushButton* b : {cmdKuldes, cmdMegsem}) b->setAutoDefault(false);

    racs->addWidget(lblCimzett, 0, 0);
    racs->addWidget(cmbEmailCim, 0, 1);
    racs->addWidget(Label1, 1, 0);
    racs->addWidget(txtTargy, 1, 1);
    racs->addWidget(lblUzenet, 2, 0, 1, 2);
    racs->addWidget(txtUzenet, 3, 0, 1, 2);
    auto* gombok = new QHBoxLayout;
    gombok->addStretch();
    gombok->addWidget(cmdKuldes);
    gombok->addWidget(cmdMegsem);
    racs->addLayout(gombok, 4, 0, 1, 2);
    resize(480, 320);
    connect(cmdKuldes, &QPushButton::clicked, this, &frmEmailCimzettje::cmdKuldes_Click);
    connect(cmdMegsem, &QPushButton::clicked, this, &frmEmailCimzettje::cmdMegsem_Click);

    db::Connection& c = munkamenet().fo();
    const db::ResultSet cimek = c.query(
        QStringLiteral("SELECT ugnev, email FROM Ugyfel WHERE COALESCE(email, '') <> '' AND email LIKE ? "
                       "AND email LIKE ? ORDER BY %1, UgNev")
            .arg(c.dialect().fold(QStringLiteral("UgNev"))),
        {QStringLiteral("%@%"), QStringLiteral("%.%")});
    for (int r = 0; r < cimek.recordCount(); ++r) cmbEmailCim->addItem(cimek.at(r, 1).toString());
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

void frmEmailCimzettje::cmdMegsem_Click() {
    atadas_.EmailKuldheto = 0;
    reject();
}

}  // namespace kelvora
