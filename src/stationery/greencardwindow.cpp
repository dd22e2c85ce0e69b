/*
 * Records a green card for a motor liability contract found through the embedded search panel.
 * Choosing a client fills the panel's contract list; choosing a contract loads its details into
 * the fields and into loaded_. Recording takes the contract's key, insurer and client from loaded_
 * and everything else from the text in the fields. Each of these three steps runs its database
 * call inside guardAction, and the loading and recording steps stop there when the call fails.
 */
#include "stationery/greencardwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"
#include "stationery/stationeryfields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::stationery {

namespace {
// Positions count from 0, so Kötvényszám is entry 0 and Rendszám entry 1. Moving an entry changes
// what a fixed index into this list selects.
QStringList searchKinds() {
    return {
        QStringLiteral("Kötvényszám"),        QStringLiteral("Rendszám"), QStringLiteral("Lízingazonosító"),
        QStringLiteral("Ajánlatszám"),        QStringLiteral("Ügyfél"),   QStringLiteral("Fájlazonosító"),
        QStringLiteral("Szerződés azonosító")};
}
}  // namespace

FrmZoldKartyaKiad::FrmZoldKartyaKiad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmZoldKartyaKiad"));
    setWindowTitle(caption());
    search_ = new ContractSearch(searchKinds(), caption(), this);
    // Copies the panel's control pointers into the inherited ContractSearchControls part, so that
    // KerAdat and Keresendő can be used below like the window's own members. It has to follow the
    // creation of search_ and come before the first use of either.
    static_cast<ContractSearchControls&>(*this) = search_->controls();
    auto* details = new QGroupBox(this);
    auto* grid = new QGridLayout(details);
    form_ = std::make_unique<FieldForm>(details, greenCardFields());
    form_->layOut(grid, 0, QString());
    const FieldForm& f = *form_;
    // These members only point at controls of form_, looked up by name; a control renamed in
    // greenCardFields() has to be renamed here too.
    lblBiztNeve = f.as<QLabel>(QStringLiteral("lblBiztNeve"));
    txtKtvSzam = f.as<QLineEdit>(QStringLiteral("txtKtvSzam"));
    txtUgyfelNeve = f.as<QLineEdit>(QStringLiteral("txtUgyfelNeve"));
    txtUgyfelCimeIrSzam = f.as<QLineEdit>(QStringLiteral("txtUgyfelCimeIrSzam"));
    txtUgyfelCimeVaros = f.as<QLineEdit>(QStringLiteral("txtUgyfelCimeVaros"));
    txtUgyfelCimeUtca = f.as<QLineEdit>(QStringLiteral("txtUgyfelCimeUtca"));
    txtRendszam = f.as<QLineEdit>(QStringLiteral("txtRendszam"));
    txtZoldkartyaSorszama = f.as<QLineEdit>(QStringLiteral("txtZoldkartyaSorszama"));
    txtErvenyesTol = f.as<QLineEdit>(QStringLiteral("txtErvenyesTol"));
    txtErvenyesIg = f.as<QLineEdit>(QStringLiteral("txtErvenyesIg"));
    lblUtolsoKiadottErv = f.as<QLabel>(QStringLiteral("lblUtolsoKiadottErv"));
    cmdRogzit = f.as<QPushButton>(QStringLiteral("cmdRogzit"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(search_);
    main->addWidget(details);
    main->addStretch();

    connect(search_, &ContractSearch::clientChosen, this, [this] { ClientChosen(); });
    connect(search_, &ContractSearch::contractChosen, this, [this] { ContractChosen(); });
    connect(cmdRogzit, &QPushButton::clicked, this, [this] { cmdRogzit_Click(); });
    VezerloJogAlkalmaz(this, 0);
    KerAdat->setCurrentIndex(1);
    openAtContentSize(this);
}

// Defined here because the header only forward-declares FieldForm, and the unique_ptr needs the
// complete type to delete it.
FrmZoldKartyaKiad::~FrmZoldKartyaKiad() = default;

// Hands the client's contracts to the search panel, which later reports the pick through
// contractChosen. At JogSzint 4 the list is limited to main modes 21 and 22.
void FrmZoldKartyaKiad::ClientChosen() {
    const QVariant client = search_->chosenClient();
    if (!client.isValid() || client.isNull()) return;
    guardAction(
        QStringLiteral("Hiba történt az ügyfél szerződéseinek keresésekor."),
        [&] {
            search_->offerContracts(clientContracts(munkamenet().fo(), client, munkamenet().JogSzint == 4));
        },
        caption());
}

// Empties loaded_ together with the fields that show it, so the two agree. The card's serial does
// not belong to the contract and is left alone: one already typed survives a change of contract.
void FrmZoldKartyaKiad::clearDetails() {
    loaded_.reset();
    lblBiztNeve->clear();
    for (QLineEdit* e : {txtKtvSzam, txtUgyfelNeve, txtUgyfelCimeIrSzam, txtUgyfelCimeVaros,
                         txtUgyfelCimeUtca, txtRendszam, txtErvenyesTol, txtErvenyesIg})
        e->clear();
    lblUtolsoKiadottErv->clear();
}

void FrmZoldKartyaKiad::ContractChosen() {
    if (Keresendő->listIndex() < 0) return;
    const QVariant key = Keresendő->value();
    std::optional<GreenCardContract> c;
    if (!guardAction(
            QStringLiteral("Hiba történt a szerződés betöltésekor."),
            [&] { c = loadGreenCardContract(munkamenet().fo(), key); }, caption()))
        return;
    // Another contract's details never stay beside the newly chosen one.
    clearDetails();
    // No contract is a normal answer, not an error: the key was not found or is not motor
    // liability. The fields then stay blank and loaded_ stays empty.
    if (!c) return;
    loaded_ = c;
    lblBiztNeve->setText(c->insurerName);
    txtKtvSzam->setText(c->policy);
    txtUgyfelNeve->setText(c->clientName);
    txtUgyfelCimeIrSzam->setText(c->postcode);
    txtUgyfelCimeVaros->setText(c->town);
    txtUgyfelCimeUtca->setText(c->street);
    txtRendszam->setText(c->plate);
    txtErvenyesTol->setText(legacy::dateText(clock::today()));
    // Without a proposed end the field keeps the blank that clearDetails() left, and the user has
    // to type the date.
    if (c->proposedEnd) txtErvenyesIg->setText(legacy::dateText(*c->proposedEnd));
    lblUtolsoKiadottErv->setText(c->lastCardText);
}

void FrmZoldKartyaKiad::cmdRogzit_Click() {
    GreenCard card;
    // The key, insurer code and client have no field to be read from. With nothing loaded they
    // stay at their empty defaults, and recordGreenCard is still called with them.
    if (loaded_) {
        card.contract = loaded_->key;
        card.insurerCode = loaded_->insurerCode;
        card.client = loaded_->client;
    }
    card.policy = txtKtvSzam->text();
    card.plate = txtRendszam->text();
    card.validFrom = txtErvenyesTol->text();
    card.validUntil = txtErvenyesIg->text();
    card.serial = txtZoldkartyaSorszama->text();
    card.user = munkamenet().FelhasznaloKod;
    std::optional<QString> refusal;
    if (!guardAction(
            QStringLiteral("A zöldkártya rögzítése nem sikerült."),
            [&] { refusal = recordGreenCard(munkamenet().fo(), card); }, caption()))
        return;
    // A refusal is an answer from recordGreenCard, apart from a failed call, which has already
    // returned above. Both leave the fields as they are, so the serial can be corrected and sent
    // again.
    if (refusal) {
        showMessage(*refusal, caption());
        return;
    }
    for (QLineEdit* e : {txtUgyfelCimeIrSzam, txtUgyfelCimeUtca, txtUgyfelCimeVaros, txtUgyfelNeve,
                         txtErvenyesIg, txtErvenyesTol, txtKtvSzam, txtRendszam, txtZoldkartyaSorszama})
        e->clear();
}

}  // namespace kelvora::stationery
