/*
 * Lets the user pick one name in a modal dialog, with the session's KivalasztottFajl carrying data
 * both ways. munkalapotValaszt puts the names there joined by semicolons, the constructor splits
 * them into the drop-down and empties the field, and the clicked button writes the choice, or
 * nothing, for munkalapotValaszt to return. The field must therefore be filled before the dialog
 * is constructed.
 */
#include "common/widgets/worksheetpicker.h"

#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/worksheetpickerfields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora {

// "A;B" gives two names; splitting an empty text would give one empty name, hence the early
// return.
QStringList FrmValaszt::nevekSzovegbol(const QString& szoveg) {
    if (szoveg.isEmpty()) return {};
    return szoveg.split(QLatin1Char(';'));
}

FrmValaszt::FrmValaszt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmValaszt"));
    setWindowTitle(QStringLiteral("Munkalap választ"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Munkalap kiválasztása"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* keret = new QGridLayout(Frame1);
    mezok_ = std::make_unique<FieldForm>(Frame1, munkalapValasztoMezok());
    mezok_->layOut(keret, 0, QString());
    Cmb = mezok_->as<QComboBox>(QStringLiteral("Cmb"));
    layout->addWidget(Frame1);
    auto* gombok = new QHBoxLayout;
    gombok->addStretch();
    const QString feliratok[] = {QStringLiteral("OK"), QStringLiteral("Mégsem")};
    for (int i = 0; i < 2; ++i) {
        CmdB[size_t(i)] = new QPushButton(feliratok[i], this);
        CmdB[size_t(i)]->setObjectName(QStringLiteral("CmdB"));
        setArrayIndex(CmdB[size_t(i)], i);
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused "Mégsem"
        // would then take Enter from OK.
        CmdB[size_t(i)]->setAutoDefault(false);
        gombok->addWidget(CmdB[size_t(i)]);
        connect(CmdB[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    }
    CmdB[0]->setDefault(true);
    layout->addLayout(gombok);

    Munkamenet& m = munkamenet();
    Cmb->addItems(nevekSzovegbol(m.KivalasztottFajl));
    // Filling an empty drop-down selects its first entry; -1 takes that back, so no name is
    // preselected.
    Cmb->setCurrentIndex(-1);
    // Escape and the close box do not go through CmdB_Click, so the list must be gone by now for
    // them to read as no choice.
    m.KivalasztottFajl.clear();
}

void FrmValaszt::CmdB_Click(int index) {
    Munkamenet& m = munkamenet();
    if (index == 0) {
        m.KivalasztottFajl = Cmb->currentText();
        accept();
    } else {
        m.KivalasztottFajl.clear();
        reject();
    }
}

QString munkalapotValaszt(const QStringList& nevek) {
    if (nevek.isEmpty()) return {};
    // A single name is returned without a dialog, and the session field is not touched.
    if (nevek.size() == 1) return nevek.first();
    Munkamenet& m = munkamenet();
    m.KivalasztottFajl = nevek.join(QLatin1Char(';'));
    FrmValaszt ablak;
    execModal(ablak);
    return m.KivalasztottFajl;
}

}  // namespace kelvora
