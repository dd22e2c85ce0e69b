/*
 * Lists the serials of a range that are in an old state and moves them to a new one. Choosing a
 * main insurer loads its kinds, and leaving the old-state combo checks the range and fills the
 * grid. Saving does not depend on that listing: Rogzit_Click() gathers the inputs anew and leaves
 * the checks to stateChangeRefusal(). Both paths turn a combo index into a state number by adding
 * 1.
 */
#include "stationery/statechangewindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/rightsapply.h"
#include "stationery/rangelisting.h"
#include "stationery/stationerycombos.h"
#include "stationery/stationeryfields.h"
#include "stationery/stationeryregister.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::stationery {

NyomtAllModosit::NyomtAllModosit(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NyomtAllModosit"));
    setWindowTitle(caption());
    form_ = std::make_unique<FieldForm>(this, stateChangeFields());
    FieldForm& f = *form_;
    auto* fields = new QGridLayout;
    f.layOut(fields, 0, QString());
    auto* main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addWidget(f.group(0, QStringLiteral("racs")), 1);
    main->addWidget(f.group(0, QStringLiteral("gombok")));
    FőBizt = f.as<TobboszlopKombo>(QStringLiteral("FőBizt"));
    NyomtTip = f.as<TobboszlopKombo>(QStringLiteral("NyomtTip"));
    Sorszám1 = f.as<QLineEdit>(QStringLiteral("Sorszám1"));
    Sorszám2 = f.as<QLineEdit>(QStringLiteral("Sorszám2"));
    RegiAllapot = f.as<QComboBox>(QStringLiteral("RegiAllapot"));
    UjAllapot = f.as<QComboBox>(QStringLiteral("UjAllapot"));
    // No state is preselected. An index of -1 becomes state 0 after the shift by 1, so an unmade
    // choice stays distinct from the first state.
    RegiAllapot->setCurrentIndex(-1);
    UjAllapot->setCurrentIndex(-1);
    Nyomt = f.as<Racs>(QStringLiteral("Nyomt"));
    Nyomt->setCols(3);
    Nyomt->setColWidthTwips(0, 1000);
    Nyomt->setColWidthTwips(1, 1500);
    Nyomt->setColWidthTwips(2, 2500);
    Rögzít = f.as<QPushButton>(QStringLiteral("Rögzít"));

    // An index below 0 means that no row is chosen, and the kinds then stay as they are.
    connect(FőBizt, &TobboszlopKombo::listIndexChanged, this, [this](int index) {
        if (index >= 0) FoBizt_Click();
    });
    // The end follows the start, so a single serial is typed once. Editing the start again
    // overwrites an end typed before.
    connect(Sorszám1, &QLineEdit::textChanged, this, [this](const QString& t) { Sorszám2->setText(t); });
    Sorszám2->installEventFilter(this);
    onLeave(RegiAllapot, [this] { RegiAllapot_LostFocus(); });
    connect(Rögzít, &QPushButton::clicked, this, [this] { Rogzit_Click(); });

    guardAction(
        QStringLiteral("A főbiztosítók betöltése nem sikerült."),
        [this] { FobiztositoKomboTolt(*FőBizt, mainInsurerRows(munkamenet().fo(), true)); }, caption());
    // The kind list starts empty; FoBizt_Click() fills it once a main insurer is chosen.
    NyomtTip->setRows({});
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

NyomtAllModosit::~NyomtAllModosit() = default;

bool NyomtAllModosit::eventFilter(QObject* watched, QEvent* event) {
    // Selects the copied number on entry, so typing replaces it. The event is still passed on, as
    // the field needs it for its own focus handling.
    if (event->type() == QEvent::FocusIn && watched == Sorszám2) Sorszám2->selectAll();
    return QWidget::eventFilter(watched, event);
}

void NyomtAllModosit::FoBizt_Click() {
    const QString insurer = chosenValue(*FőBizt);
    guardAction(
        QStringLiteral("A nyomtatványtípusok betöltése nem sikerült."),
        [&] {
            // The two flags ask for the fixed kinds and for emptied text when the broker entry is
            // chosen.
            NyomtatvanyFajtaKomboTolt(*NyomtTip, typeRows(munkamenet().fo(), insurer), insurer, true, true);
        },
        caption());
}

void NyomtAllModosit::RegiAllapot_LostFocus() {
    // Emptied before the checks, so a refused range does not leave the serials of an earlier one
    // in view.
    emptyGrid(*Nyomt);
    if (Sorszám2->text().isEmpty()) {
        showMessage(kRequiredText, caption());
        focusField(Sorszám2);
        return;
    }
    // Equal bounds pass and list one serial; 120 to 119 is refused and the focus goes back to the
    // start.
    if (serialOf(Sorszám2->text()) < serialOf(Sorszám1->text())) {
        showMessage(kRangeOrderText, caption());
        focusField(Sorszám1);
        return;
    }
    // The strict reading comes last: it gives no value for text that is not a whole serial, and
    // both values are dereferenced in the query below.
    const auto from = wholeSerial(Sorszám1->text());
    const auto to = wholeSerial(Sorszám2->text());
    if (!from || !to) {
        showMessage(kNotANumberText, caption(), Icon::Warning);
        return;
    }
    const QVariant kind = NyomtTip->listIndex() < 0 ? QVariant() : NyomtTip->value();
    if (FőBizt->listIndex() < 0 || !kind.isValid()) {
        // The main insurer is asked for first, since the kinds depend on it.
        showMessage(FőBizt->listIndex() < 0 ? kChooseInsurerText : kChooseKindText, caption(), Icon::Warning);
        return;
    }
    guardAction(
        QStringLiteral("A nyomtatványok listázása nem sikerült."),
        [&] {
            const db::ResultSet rows = rangeRows(munkamenet().fo(), chosenValue(*FőBizt), kind, *from, *to,
                                                 RegiAllapot->currentIndex() + 1);
            fillRangeListing(*Nyomt, rows, StateWording::Listing, [](int state, const QString& agent) {
                // Serials being issued or filled in are listed without their agent, unlike in the
                // list window, which names the agent for both.
                return state == BeingIssued || state == FilledIn ? QString() : agent;
            });
        },
        caption());
}

void NyomtAllModosit::Rogzit_Click() {
    StateChange c;
    c.insurer = chosenValue(*FőBizt);
    // Without a chosen row the kind keeps its initial value, which stateChangeRefusal() then gets
    // to judge.
    if (NyomtTip->listIndex() >= 0) c.kind = NyomtTip->value().toInt();
    c.from = Sorszám1->text();
    c.to = Sorszám2->text();
    c.oldState = RegiAllapot->currentIndex() + 1;
    c.newState = UjAllapot->currentIndex() + 1;
    if (const auto refusal = stateChangeRefusal(c)) {
        showMessage(*refusal, caption(), Icon::Warning);
        return;
    }
    int changed = 0;
    if (!guardAction(
            QStringLiteral("Az állapot módosítása nem sikerült."),
            [&] { changed = changeState(munkamenet().fo(), c); }, caption()))
        return;
    // Zero changed serials is a normal outcome with its own message, not a failure.
    showMessage(changed > 0 ? kStateChangedText : kNoStateChangedText, caption());
}

}  // namespace kelvora::stationery
