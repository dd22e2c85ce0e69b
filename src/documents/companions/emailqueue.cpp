/*
 * Shows the proposed address for correction and, on "Mehet", queues a mail request for the file
 * identifier given at construction. The window only writes the request; it sends nothing itself.
 */
#include "documents/companions/emailqueue.h"

#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/rightsapply.h"
#include "documents/companions/mailqueue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::documents {

namespace {
const QString kEmailCaption = QStringLiteral("E-mail cím bekérése");
}

frmEmailCim::frmEmailCim(const QString& proposedAddress, const QString& fileId, QWidget* parent)
    : QWidget(parent), fileId_(fileId) {
    setAttribute(Qt::WA_DeleteOnClose);
    setControlName(this, formName());
    setWindowTitle(kEmailCaption);
    auto* main = new QVBoxLayout(this);
    Label1 = new QLabel(
        QStringLiteral("A rendszer a következő e-mail címre fogja elküldeni a dokumentumokat:"), this);
    setControlName(Label1, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    main->addWidget(Label1);
    txtEmailCim = new QLineEdit(proposedAddress, this);
    setControlName(txtEmailCim, QStringLiteral("txtEmailCim"));
    // The limit also cuts a proposed address that is longer, since it is applied to the text
    // already in the field.
    txtEmailCim->setMaxLength(255);
    // Room for about 40 letters in the current font: at 7 pixels for an "x" that is 280 pixels.
    txtEmailCim->setMinimumWidth(txtEmailCim->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    main->addWidget(txtEmailCim);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdRogzit = new QPushButton(QStringLiteral("Mehet"), this);
    setControlName(cmdRogzit, QStringLiteral("cmdRogzit"));
    cmdMegsem = new QPushButton(QStringLiteral("Mégsem"), this);
    setControlName(cmdMegsem, QStringLiteral("cmdMegsem"));
    buttons->addWidget(cmdRogzit);
    buttons->addWidget(cmdMegsem);
    main->addLayout(buttons);
    // The address is read at the click, so what counts is the text as edited, not the one
    // proposed. The window closes only when the request was stored; after a failure it stays open
    // with the typed address, ready for another try.
    connect(cmdRogzit, &QPushButton::clicked, this, [this] {
        if (guardAction(
                QStringLiteral("Az e-mail kérés rögzítése"),
                [this] { queueMail(munkamenet().fo(), txtEmailCim->text(), fileId_); }, kEmailCaption))
            close();
    });
    // Closes without queueing anything.
    connect(cmdMegsem, &QPushButton::clicked, this, &QWidget::close);
    VezerloJogAlkalmaz(this, 0);
}

}  // namespace kelvora::documents
