/*
 * Runs a modal search for one agent and hands the choice back in two ways: as a row in the
 * caller's drop-down and as a key in the shared session. Ctrl+Enter fills UK1 through Kereses(),
 * the button runs Kivalasztas(), and UzletkotoValasztas() wraps both by clearing the session key,
 * showing the window and reading the key again.
 */
#include "common/widgets/agentpickerwindow.h"
#include "common/rules/actionguard.h"
#include "common/widgets/agentpickerfields.h"
#include "common/widgets/contentsize.h"

#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "db/dberror.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kelvora {

namespace {
constexpr qint16 kEnter = 13;
constexpr qint16 kCsakCtrl = 2;
}  // namespace

frmUzletkotoValaszt::frmUzletkotoValaszt(TobboszlopKombo* szerkesztoUK1, QWidget* parent)
    : QDialog(parent), szerkeszto_(szerkesztoUK1) {
    setObjectName(QStringLiteral("frmUzletkotoValaszt"));
    setWindowTitle(QStringLiteral("Üzletkötő kiválasztása"));
    // The window may live on the stack, as in UzletkotoValasztas(), so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    mezok_ = std::make_unique<FieldForm>(this, uzletkotoValasztoMezok());
    UK1 = mezok_->as<TobboszlopKombo>(QStringLiteral("ÜK1"));
    UK1->setListWidth(180);
    Label17 = mezok_->caption(QStringLiteral("ÜK1"));
    cmbKivalaszt = new QPushButton(QStringLiteral("Kiválasztás"), this);
    cmbKivalaszt->setObjectName(QStringLiteral("cmbKivalaszt"));
    // Buttons in a QDialog are auto-default, so a plain Enter in the field could otherwise press
    // this one.
    cmbKivalaszt->setAutoDefault(false);

    auto* racs = new QGridLayout(this);
    mezok_->layOut(racs, 0, QString());
    racs->addWidget(cmbKivalaszt, 1, 1, Qt::AlignRight);
    openAtContentSize(this);

    ctrlEnterKeresesJelol(*UK1);
    connect(UK1, &TobboszlopKombo::keyDown, this, [this](qint16& kod, qint16& shift) {
        // The modifier must match exactly: Ctrl with Shift does not search.
        if (kod == kEnter && shift == kCsakCtrl) Kereses();
    });
    connect(cmbKivalaszt, &QPushButton::clicked, this, &frmUzletkotoValaszt::Kivalasztas);
}

void frmUzletkotoValaszt::Kereses() {
    Munkamenet& s = munkamenet();
    db::ResultSet talalatok;
    if (!guardAction(QStringLiteral("Az üzletkötők keresése nem sikerült."),
                     [&] { talalatok = aktivUzletkotoKereses(s.fo(), UK1->text(), s.Beallitas1); }))
        return;
    if (talalatok.recordCount() == 0) return;
    // Taken before the rows and the selection can change the text. With 3 characters typed and a
    // chosen text of 6, the last 3 end up selected, so further typing replaces the completion.
    const int gepelt = int(UK1->text().size());
    UK1->setRows(uzletkotoSorok(talalatok, s.Beallitas1));
    if (UK1->listCount() == 0) return;
    UK1->setListIndex(0);
    UK1->setSelStart(gepelt);
    UK1->setSelLength(int(UK1->text().size()) - gepelt);
}

void frmUzletkotoValaszt::Kivalasztas() {
    const int i = UK1->listIndex();
    if (i < 0) return;
    // The QPointer is null when no drop-down was given or it has since been destroyed; the key is
    // still stored.
    if (szerkeszto_) {
        szerkeszto_->clear();
        const QString elso = UK1->listText(i, 0);
        if (!elso.isEmpty()) szerkeszto_->addItem(elso, 0);
        for (int c = 1; c <= 3; ++c) {
            const QString cella = UK1->listText(i, c);
            if (!cella.isEmpty()) szerkeszto_->setList(0, c, cella);
        }
        szerkeszto_->setListIndex(0);
    }
    munkamenet().ValasztottUkKod = UK1->value().toInt();
    accept();
}

int UzletkotoValasztas(TobboszlopKombo* szerkesztoUK1, QWidget* parent) {
    // Without this, closing the window with no choice would return the key of an earlier one.
    munkamenet().ValasztottUkKod = 0;
    frmUzletkotoValaszt ablak(szerkesztoUK1, parent);
    execModal(ablak);
    return munkamenet().ValasztottUkKod;
}

}  // namespace kelvora
