/*
 * An entry window for recording transfers one after another. The constructor fills the main mode
 * and insurer combos and presets the hand-in date to today; the client combo is filled by its own
 * key search. Command1 gathers the fields into a TransferEntry and gives it to recordTransfer,
 * which either stores it or returns a text saying why it was refused.
 */
#include "fleets/transferentrywindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "db/clock.h"
#include "fleets/fleetlookups.h"
#include "fleets/fleettext.h"
#include "fleets/transfers.h"
#include "fleets/windowfields.h"
#include "masterdata/insurercombos.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::fleets {

OrokRogz::OrokRogz(QWidget* parent) : QWidget(parent) {
    setObjectName(u("ÖrökRögz"));
    setWindowTitle(caption());
    mezok_ = std::make_unique<FieldForm>(this, transferEntryFields());
    auto* keret = new QGroupBox(u("Örökítés adatai"), this);
    auto* racs = new QGridLayout(keret);
    mezok_->layOut(racs, 0, QString());
    auto* gombok = new QGridLayout;
    mezok_->layOut(gombok, 0, u("gombok"));
    auto* fo = new QVBoxLayout(this);
    fo->addWidget(keret);
    fo->addLayout(gombok);

    auto* ugyfel = mezok_->as<TobboszlopKombo>(u("Szerződő"));
    ctrlEnterKeresesJelol(*ugyfel);
    // The combo pointer is captured by value, since the local is gone when a key is pressed. The
    // search works on copies of the key and shift state.
    connect(ugyfel, &TobboszlopKombo::keyDown, this, [ugyfel](qint16& k, qint16& s) {
        const qint16 kod = k, shift = s;
        guardAction(
            u("Hiba történt az ügyfelek keresése közben."), [&] { UgyfelValasztoTolt(*ugyfel, kod, shift); },
            caption());
    });
    connect(mezok_->as<QPushButton>(u("Command1")), &QPushButton::clicked, this, &OrokRogz::Command1_Click);
    connect(mezok_->as<QPushButton>(u("Command2")), &QPushButton::clicked, this, &OrokRogz::Command2_Click);

    // The form stays usable if a query fails; whatever was filled before the failure remains.
    guardAction(
        u("Hiba történt az ablak betöltésekor."),
        [&] {
            db::Connection& c = munkamenet().fo();
            const db::ResultSet modok = mainModeChoices(c);
            mezok_->as<TobboszlopKombo>(u("Főmódozat"))->setRows(modok.rows());
            mezok_->as<QLineEdit>(u("LeadásDátuma"))->setText(legacy::shortDateText(clock::today()));
            const db::ResultSet biztositok = transferInsurers(c);
            mezok_->as<TobboszlopKombo>(u("FőBizt"))->setRows(biztositok.rows());
        },
        caption());
    openAtContentSize(this);
}

// There are three outcomes: an error reported by guardAction, a refusal shown as a message, and
// success. Only success empties fields, so after the other two the entry can be corrected and sent
// again.
void OrokRogz::Command1_Click() {
    auto* mod = mezok_->as<TobboszlopKombo>(u("Főmódozat"));
    auto* bizt = mezok_->as<TobboszlopKombo>(u("FőBizt"));
    auto* ugyfel = mezok_->as<TobboszlopKombo>(u("Szerződő"));
    TransferEntry e;
    // A combo without a chosen row gives null, even if text was typed into it.
    e.client = ugyfel->listIndex() >= 0 ? ugyfel->value() : QVariant();
    e.mainMode = mod->listIndex() >= 0 ? mod->value() : QVariant();
    e.policy = mezok_->as<QLineEdit>(u("KtvSzám"))->text();
    e.handIn = mezok_->as<QLineEdit>(u("LeadásDátuma"))->text();
    e.plate = mezok_->as<QLineEdit>(u("Rendszám"))->text();
    // The insurer's row supplies two values, column 1 for the insurer and column 2 for the main
    // insurer. With no row chosen, both keep their defaults from TransferEntry.
    if (bizt->listIndex() >= 0) {
        e.insurer = bizt->list(bizt->listIndex(), 1);
        e.mainInsurer = bizt->list(bizt->listIndex(), 2).toString();
    }
    // Declared outside the guarded block so the refusal can be read after it. An empty value with
    // kesz true means the transfer was recorded.
    std::optional<QString> elutasitas;
    const bool kesz = guardAction(
        u("Hiba történt az örökítés rögzítésekor."),
        [&] { elutasitas = recordTransfer(munkamenet().fo(), e); }, caption());
    if (!kesz) return;
    if (elutasitas) {
        showMessage(*elutasitas, caption());
        return;
    }
    // The client and the hand-in date are kept, so several transfers of one client can be entered
    // in a row. The combo texts are emptied separately from the selection, so that no typed text
    // remains either.
    mod->setListIndex(-1);
    mod->setText(QString());
    bizt->setListIndex(-1);
    bizt->setText(QString());
    mezok_->as<QLineEdit>(u("KtvSzám"))->clear();
    mezok_->as<QLineEdit>(u("Rendszám"))->clear();
    ugyfel->setFocus();
}

void OrokRogz::Command2_Click() {
    masterdata::ablakBezar(this);
}

}  // namespace kelvora::fleets
