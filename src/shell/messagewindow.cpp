/*
 * Shows one message with two answers, where "Elolvastam" may raise the caller's highest read
 * identifier and "Később olvasom el" sets the session's UzenetMaxAzon to -1.
 */
#include "shell/messagewindow.h"

#include "common/rules/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora {

// Keeps the caller's pointer without owning it, so the variable must be non-null and outlive the
// dialog.
frmUzenet::frmUzenet(QVariant* maxUzId, QWidget* parent) : QDialog(parent), maxUzId_(maxUzId) {
    setObjectName(QStringLiteral("frmUzenet"));
    setWindowTitle(QStringLiteral("Üzenet"));
    auto* layout = new QVBoxLayout(this);
    lblUzenet = new QLabel(this);
    lblUzenet->setObjectName(QStringLiteral("lblUzenet"));
    lblUzenet->setWordWrap(true);
    lblUzenet->setMinimumWidth(420);
    layout->addWidget(lblUzenet);
    auto* buttons = new QHBoxLayout;
    cmbGomb[0] = new QPushButton(QStringLiteral("Elolvastam"), this);
    cmbGomb[1] = new QPushButton(QStringLiteral("Később olvasom el"), this);
    for (int i = 0; i < 2; ++i) {
        cmbGomb[i]->setObjectName(QStringLiteral("cmbGomb_%1").arg(i));
        buttons->addWidget(cmbGomb[i]);
    }
    layout->addLayout(buttons);
    connect(cmbGomb[0], &QPushButton::clicked, this, [this] {
        // Only moves upwards: with 5 stored, message 7 stores 7, while message 3 leaves 5.
        if (maxUzId_->toDouble() < UzID.toDouble()) *maxUzId_ = UzID;
        accept();
    });
    connect(cmbGomb[1], &QPushButton::clicked, this, [this] {
        munkamenet().UzenetMaxAzon = -1;
        // Both answers accept, so the dialog result does not tell them apart.
        accept();
    });
}

void frmUzenet::mutat(const QString& uzenet, const QVariant& uzId) {
    lblUzenet->setText(uzenet);
    UzID = uzId;
}

}  // namespace kelvora
