/*
 * Builds the two message windows and runs them modally. Each constructor makes its labels and
 * buttons and hands them to keretez, which adds the picture bands and lays everything out. The
 * answer of the two-button window travels through the session: its buttons write ValasztottGomb,
 * and KetGombosUzenetMutat clears it before the window opens and reads it after the window has
 * closed.
 */
#include "common/widgets/messageboxes.h"
#include "common/widgets/contentsize.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/modal.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvora {

namespace {

const QString kCim = QStringLiteral("Információs doboz");

QFrame* kepSav(QWidget* parent, const QString& name, const QColor& color) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    // Without this the frame would not paint the Window colour set below, and the band would show
    // its parent's background.
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, color);
    frame->setPalette(p);
    return frame;
}

QLabel* fejlecCimke(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Fejlec"));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setWordWrap(true);
    // As plain text, a message holding angle brackets is shown as it is instead of being taken for
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* infoCimke(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Info"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    // A wrapping label can be squeezed into a narrow, tall column; the minimum width keeps the
    // lines of a long message readable.
    label->setMinimumWidth(charsWidth(label, 45));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The common frame of both windows: the pictures around a column of the labels and the buttons.
void keretez(QDialog& dialog, QFrame*& bal, QFrame*& jobb, QFrame*& also, QLabel* fejlec, QLabel* info,
             QHBoxLayout* gombok) {
    dialog.setWindowTitle(kCim);
    dialog.setModal(true);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The bands are returned through the reference parameters, which sets the calling window's own
    // members.
    bal = kepSav(&dialog, QStringLiteral("picbal"), QColor(0x2f, 0x5f, 0x8f));
    jobb = kepSav(&dialog, QStringLiteral("picjobb"), QColor(0x2f, 0x5f, 0x8f));
    also = kepSav(&dialog, QStringLiteral("picalso"), QColor(0x9f, 0xbf, 0xdf));
    // the picture bands: a character wide at the sides, half a line high below
    bal->setFixedWidth(charsWidth(&dialog, 2));
    jobb->setFixedWidth(charsWidth(&dialog, 2));
    also->setFixedHeight(linesHeight(&dialog, 1) / 2 + 1);

    auto* kozep = new QVBoxLayout;
    kozep->setContentsMargins(12, 12, 12, 12);
    kozep->setSpacing(10);
    kozep->addWidget(fejlec);
    // The stretch gives spare height to the message, while the header and the buttons keep theirs.
    kozep->addWidget(info, 1);
    kozep->addLayout(gombok);

    auto* racs = new QGridLayout(&dialog);
    racs->setContentsMargins(0, 0, 0, 0);
    racs->setSpacing(0);
    racs->addWidget(bal, 0, 0);
    racs->addLayout(kozep, 0, 1);
    racs->addWidget(jobb, 0, 2);
    // The lower band spans all three columns, so it also runs under the side bands.
    racs->addWidget(also, 1, 0, 1, 3);
    racs->setColumnStretch(1, 1);
    dialog.setSizeGripEnabled(false);
}

}  // namespace

FrmMsgbox::FrmMsgbox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMsgbox"));
    Fejlec = fejlecCimke(this);
    Info = infoCimke(this);
    cmdKilep = new QPushButton(this);
    cmdKilep->setObjectName(QStringLiteral("cmdKilep"));
    cmdKilep->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdKilep->setIconSize(QSize(24, 24));
    cmdKilep->setAccessibleName(QStringLiteral("Kilépés"));
    cmdKilep->setDefault(true);
    connect(cmdKilep, &QPushButton::clicked, this, &QDialog::accept);
    auto* gombok = new QHBoxLayout;
    gombok->addStretch(1);
    gombok->addWidget(cmdKilep);
    gombok->addStretch(1);
    keretez(*this, picbal, picjobb, picalso, Fejlec, Info, gombok);
}

FrmMsgboxGomb::FrmMsgboxGomb(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMsgboxGomb"));
    Fejlec = fejlecCimke(this);
    Info = infoCimke(this);
    cmbGomb1 = new QPushButton(this);
    cmbGomb1->setObjectName(QStringLiteral("cmbGomb1"));
    cmbGomb2 = new QPushButton(this);
    cmbGomb2->setObjectName(QStringLiteral("cmbGomb2"));
    connect(cmbGomb1, &QPushButton::clicked, this, [this] {
        // Written before accept(), which ends the modal run: the waiting caller reads the session
        // value next.
        munkamenet().ValasztottGomb = 1;
        accept();
    });
    connect(cmbGomb2, &QPushButton::clicked, this, [this] {
        munkamenet().ValasztottGomb = 2;
        accept();
    });
    auto* gombok = new QHBoxLayout;
    gombok->addStretch(1);
    gombok->addWidget(cmbGomb1);
    gombok->addWidget(cmbGomb2);
    gombok->addStretch(1);
    keretez(*this, picbal, picjobb, picalso, Fejlec, Info, gombok);
}

void UzenetMutat(const QVariant& uzenet, bool jelzo, const QVariant& fejlec) {
    Q_UNUSED(jelzo);
    FrmMsgbox ablak;  // a new window for every message: nothing is kept from the last one
    ablak.Fejlec->setText(truthText(fejlec));
    ablak.Info->setText(truthText(uzenet));
    execModal(ablak);
}

int KetGombosUzenetMutat(const QVariant& uzenet, bool jelzo, const QVariant& fejlec, const QString& gomb1,
                         const QString& gomb2) {
    Q_UNUSED(jelzo);
    FrmMsgboxGomb ablak;
    ablak.Fejlec->setText(truthText(fejlec));
    ablak.Info->setText(truthText(uzenet));
    ablak.cmbGomb1->setText(gomb1);
    ablak.cmbGomb2->setText(gomb2);
    // Escape or the title bar closes the window without running either button's code, so an answer
    // left from an earlier question would be returned if this were not cleared.
    munkamenet().ValasztottGomb = 0;
    execModal(ablak);
    // Both buttons accept the dialog, so its result code could not tell them apart; the session
    // value can.
    return munkamenet().ValasztottGomb;
}

}  // namespace kelvora
