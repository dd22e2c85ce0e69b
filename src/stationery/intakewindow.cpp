/*
 * Takes serial ranges of printed forms into the register, with one frame for each group of kinds.
 * Every record button gathers its own frame's fields into an IntakeRequest and passes it to
 * receiveRange(), the one place where a range is checked, confirmed and received. The frames
 * differ only in where the insurer and the kind come from: chosen from lists, or fixed by the
 * button. The list of types depends on the main insurer and is refilled when that field is left.
 */
#include "stationery/intakewindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/textroom.h"
#include "stationery/stationerycombos.h"
#include "stationery/stationeryfields.h"
#include "stationery/stationerykinds.h"
#include "stationery/stationeryregister.h"
#include "stationery/windowhide.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::stationery {

namespace {
// Makes one titled frame and lets the form lay out in it the fields of the group. The same group
// string serves as the object name and as the layout key, so it must match the group used in
// intakeFields(). The texts go through fromUtf8 because the titles hold accented letters.
QGroupBox* frame(FieldForm& form, const char* group, const char* title, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setObjectName(QString::fromUtf8(group));
    auto* grid = new QGridLayout(box);
    form.layOut(grid, 0, QString::fromUtf8(group));
    return box;
}
}  // namespace

NyomtBevet::NyomtBevet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NyomtBevét"));
    setWindowTitle(caption());
    form_ = std::make_unique<FieldForm>(this, intakeFields());
    FieldForm& f = *form_;
    auto* frames = new QGridLayout;
    frames->addWidget(frame(f, "ajanlat", "Bevételezendő nyomtatványok jellemzői", this), 0, 0);
    frames->addWidget(frame(f, "zold", "Zöldkártya bevételezés", this), 0, 1);
    frames->addWidget(frame(f, "csekk", "Elsődíjas csekk bevételezés", this), 1, 0);
    frames->addWidget(frame(f, "nyugta", "Nyugtatömb bevételezés", this), 1, 1);
    FőBizt = f.as<TobboszlopKombo>(QStringLiteral("FőBizt"));
    NyomtTip = f.as<TobboszlopKombo>(QStringLiteral("NyomtTip"));
    NyomtTip->setListRows(10);
    Sorszám1 = f.as<QLineEdit>(QStringLiteral("Sorszám1"));
    Sorszám2 = f.as<QLineEdit>(QStringLiteral("Sorszám2"));
    cmbFobiztZK = f.as<TobboszlopKombo>(QStringLiteral("cmbFobiztZK"));
    txtZoldkTol = f.as<QLineEdit>(QStringLiteral("txtZoldkTol"));
    txtZoldkIg = f.as<QLineEdit>(QStringLiteral("txtZoldkIg"));
    cmbFobiztEdCsekk = f.as<TobboszlopKombo>(QStringLiteral("cmbFobiztEdCsekk"));
    txtEdCsekkTol = f.as<QLineEdit>(QStringLiteral("txtEdCsekkTol"));
    txtEdCsekkIg = f.as<QLineEdit>(QStringLiteral("txtEdCsekkIg"));
    txtNyugtaTol = f.as<QLineEdit>(QStringLiteral("txtNyugtaTol"));
    txtNyugtaIg = f.as<QLineEdit>(QStringLiteral("txtNyugtaIg"));
    // laid out once, when it opens: a long insurer name or serial typed moves no field
    openFieldsAtTheirLimit(this);
    // Kilep is made here and not by the form, so it needs its object name set by hand.
    Kilep = nevvel(new QPushButton(QStringLiteral("&Kilép rögzítés nélkül"), this), "Kilep");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Kilep);
    auto* main = new QVBoxLayout(this);
    main->addLayout(frames);
    main->addLayout(buttons);
    main->addStretch();

    // The four record buttons are needed only for these connections, so they are looked up in
    // place and not kept as members.
    connect(f.as<QPushButton>(QStringLiteral("Rögzít")), &QPushButton::clicked, this,
            [this] { Rogzit_Click(); });
    connect(f.as<QPushButton>(QStringLiteral("cmdZoldKartya")), &QPushButton::clicked, this,
            [this] { cmdZoldKartya_Click(); });
    connect(f.as<QPushButton>(QStringLiteral("cmdEdCsekk")), &QPushButton::clicked, this,
            [this] { cmdEdCsekk_Click(); });
    connect(f.as<QPushButton>(QStringLiteral("cmdNyugta")), &QPushButton::clicked, this,
            [this] { cmdNyugta_Click(); });
    connect(Kilep, &QPushButton::clicked, this, [this] { hideWindow(this); });
    onLeave(FőBizt->lineEdit(), [this] { FoBizt_LostFocus(); });

    guardAction(
        QStringLiteral("A főbiztosítók betöltése nem sikerült."),
        [this] {
            // One query serves all three insurer lists. If it fails, the window still opens, since
            // the result of guardAction is not used here.
            const KomboSorok rows = mainInsurerRows(munkamenet().fo());
            for (TobboszlopKombo* c : {FőBizt, cmbFobiztZK, cmbFobiztEdCsekk}) FobiztositoKomboTolt(*c, rows);
        },
        caption());
    // The types depend on the insurer, so the list starts empty and is first filled by
    // FoBizt_LostFocus().
    NyomtTip->setRows({});
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

// FieldForm is complete only in this source file; a destructor generated from the header could not
// delete form_.
NyomtBevet::~NyomtBevet() = default;

// Reloads the types for the insurer now chosen. It runs each time the field is left, even if the
// insurer has not changed.
void NyomtBevet::FoBizt_LostFocus() {
    const QString insurer = chosenValue(*FőBizt);
    guardAction(
        QStringLiteral("A nyomtatványtípusok betöltése nem sikerült."),
        [&] { NyomtatvanyFajtaKomboTolt(*NyomtTip, typeRows(munkamenet().fo(), insurer), insurer, false); },
        caption());
}

// Common path of the four record buttons. The order matters: the request is checked first, its
// size is worked out only for a request that passed, and the register is written last. A refusal,
// a No to the question or a failed call ends it with no closing message. The fields are not
// cleared on any path.
void NyomtBevet::receiveRange(const IntakeRequest& r) {
    if (const auto refusal = intakeRefusal(r)) {
        showMessage(*refusal, caption(), Icon::Warning);
        return;
    }
    const qint64 size = intakeSize(r);
    // The limit itself passes without a question: a range of exactly kLargeIntake forms goes
    // straight on, one form more asks first.
    if (size > kLargeIntake && !askYesNo(largeIntakeQuestion(size), caption())) return;
    QString message;
    if (!guardAction(
            QStringLiteral("A nyomtatványok bevételezése nem sikerült."),
            [&] { message = receive(munkamenet().fo(), r); }, caption()))
        return;
    showMessage(message, caption());
}

void NyomtBevet::Rogzit_Click() {
    IntakeRequest r;
    r.insurerCode = chosenValue(*FőBizt);
    r.insurerShown = FőBizt->text();
    // The list's value is read only when a row is chosen. Otherwise r.kind keeps the default of
    // IntakeRequest and the request still goes to intakeRefusal().
    if (NyomtTip->listIndex() >= 0) r.kind = NyomtTip->value().toInt();
    r.kindName = NyomtTip->text();
    r.from = Sorszám1->text();
    r.to = Sorszám2->text();
    r.user = munkamenet().FelhasznaloKod;
    receiveRange(r);
}

void NyomtBevet::cmdZoldKartya_Click() {
    // The values are given by position, in the order in which Rogzit_Click() names them: insurer
    // code, insurer shown, kind, kind name, from, to, user. A member added to the middle of
    // IntakeRequest would shift them here and in the next two methods.
    receiveRange({chosenValue(*cmbFobiztZK), cmbFobiztZK->text(), kGreenCard, fixedKindName(kGreenCard),
                  txtZoldkTol->text(), txtZoldkIg->text(), munkamenet().FelhasznaloKod});
}

void NyomtBevet::cmdEdCsekk_Click() {
    receiveRange({chosenValue(*cmbFobiztEdCsekk), cmbFobiztEdCsekk->text(), kCheque, fixedKindName(kCheque),
                  txtEdCsekkTol->text(), txtEdCsekkIg->text(), munkamenet().FelhasznaloKod});
}

// Receipt books belong to the broker and not to an insurer, so this frame has no insurer list and
// the broker's code and name are fixed.
void NyomtBevet::cmdNyugta_Click() {
    receiveRange({kBrokerCode, kBrokerName, kReceiptBook, fixedKindName(kReceiptBook), txtNyugtaTol->text(),
                  txtNyugtaIg->text(), munkamenet().FelhasznaloKod});
}

}  // namespace kelvora::stationery
