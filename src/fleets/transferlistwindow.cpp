/*
 * Builds the window that asks for an agent, a date range, a main insurer and a main mode, and
 * hands them over as one TransferListFilter. The constructor creates the controls first and only
 * then fills the combos from the database, with agents_ read from the session beforehand.
 * ugynokKereses refills the agent picker from the typed prefix, and JutListNyom_Click turns the
 * current choices into the filter for writeTransferList. An unselected combo means no restriction
 * by that value.
 */
#include "fleets/transferlistwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "db/dberror.h"
#include "fleets/fleetlookups.h"
#include "fleets/fleettext.h"
#include "fleets/transfers.h"
#include "fleets/windowfields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::fleets {

OrokLista::OrokLista(QWidget* parent) : QWidget(parent) {
    setObjectName(u("ÖrökLista"));
    setWindowTitle(caption());
    mezok_ = std::make_unique<FieldForm>(this, transferListFields());
    ÁllListTul[0] = nevvel(new QRadioButton(u("&Üzletkötői"), this), "ÁllListTul");
    ÁllListTul[1] = nevvel(new QRadioButton(u("&Márkakereskedői"), this), "ÁllListTul");
    setControlName(ÁllListTul[0], u("ÁllListTul"));
    auto* csoport = new QButtonGroup(this);
    csoport->addButton(ÁllListTul[0], 0);
    csoport->addButton(ÁllListTul[1], 1);
    ÁllListTul[0]->setChecked(true);

    auto* keret = new QGroupBox(u("Örökítésre átadott szerződések listája"), this);
    auto* racs = new QGridLayout;
    mezok_->layOut(racs, 0, QString());
    auto* opciok = new QHBoxLayout;
    opciok->addWidget(ÁllListTul[0]);
    opciok->addWidget(ÁllListTul[1]);
    opciok->addStretch();
    auto* belso = new QVBoxLayout(keret);
    belso->addLayout(opciok);
    belso->addLayout(racs);
    auto* fo = new QVBoxLayout(this);
    fo->addWidget(keret);

    mezok_->as<QLineEdit>(u("Text1"))->setText(u("1980.01.01"));
    mezok_->as<QLineEdit>(u("Text2"))->setText(u("2005.12.31"));
    auto* uk = mezok_->as<TobboszlopKombo>(u("ÜK1"));
    ctrlEnterKeresesJelol(*uk);
    // Ctrl followed by Enter leaves 17 in Bill2 and 13 in Bill, and that pair alone starts the
    // search. With another key in between, as in 17, 65, 13, Bill2 holds 65 and nothing happens.
    // The key is set to 0 through the reference, so the sender sees it as used up.
    connect(uk, &TobboszlopKombo::keyDown, this, [this](qint16& k, qint16&) {
        Bill2 = Bill;
        Bill = k;
        if (Bill == 13 && Bill2 == 17) {
            k = 0;
            ugynokKereses();
        }
    });
    connect(mezok_->as<QPushButton>(u("JutListNyom")), &QPushButton::clicked, this,
            &OrokLista::JutListNyom_Click);

    agents_ = AgentPickContext::munkamenetbol();
    guardAction(
        u("Hiba történt az ablak betöltésekor."),
        [&] {
            db::Connection& c = munkamenet().fo();
            const std::optional<InstallationSetting> s4 = InstallationSettings(c).row(4);
            // A missing settings row 4 hides the check box, just as a value other than 1 does.
            mezok_->control(u("chkExcelbe"))->setVisible(s4 && untypedEquals(s4->value, 1));
            db::ResultSet fb = mainInsurersById(c);
            auto* bc = mezok_->as<QComboBox>(u("BiztositoCB"));
            KomboToltesRekordbol(fb, bc, u("ID"), ElsoSorNincs, u("BiztosítóNeve"));
            // Nothing is preselected, because JutListNyom_Click filters by insurer and mode only
            // from index 0 up.
            bc->setCurrentIndex(-1);
            db::ResultSet fm = mainModesWithValidity(c);
            auto* mc = mezok_->as<QComboBox>(u("ModozatCB"));
            KomboToltesRekordbol(fm, mc, u("FőModKod"), ElsoSorNincs, u("Megnevezés"));
            mc->setCurrentIndex(-1);
            const Munkamenet& m = munkamenet();
            ÁllListTul[0]->setEnabled(m.JogSzint != 4);
            // Under the own-data restriction the picker holds just the own agent's row, selected
            // and locked, so the filter takes that agent's code and the dealer choice is shut off
            // as well.
            if (m.CsakSajatAdat.isValid() && !m.CsakSajatAdat.isNull() && m.CsakSajatAdat.toInt() != 0) {
                uk->setRows(ownAgentRows(c, agents_));
                if (uk->listCount() > 0) uk->setListIndex(0);
                uk->setEnabled(false);
                ÁllListTul[1]->setEnabled(false);
            }
        },
        caption());
    openAtContentSize(this);
}

void OrokLista::ugynokKereses() {
    auto* uk = mezok_->as<TobboszlopKombo>(u("ÜK1"));
    const QString typed = uk->text();
    guardAction(
        u("Hiba történt az üzletkötők keresése közben."),
        [&] {
            const auto sorok = listAgentRows(munkamenet().fo(), agents_, typed, ÁllListTul[1]->isChecked());
            // No match leaves the typed text and the former rows as they are.
            if (sorok.isEmpty()) return;
            uk->clear();
            uk->setRows(sorok);
            uk->setListIndex(0);
            // The part after the typed prefix is selected, so further typing replaces it: "AB"
            // completed to "AB123" selects 3 characters from position 2. A shown text shorter than
            // the typed one gives length 0, not a negative one.
            uk->setSelStart(int(typed.size()));
            uk->setSelLength(std::max(0, int(uk->text().size() - typed.size())));
        },
        caption());
}

void OrokLista::JutListNyom_Click() {
    auto* uk = mezok_->as<TobboszlopKombo>(u("ÜK1"));
    // Typed text that was not matched to a row is refused, since the null agent it would give
    // widens the list to every agent of the chosen kind.
    if (uk->listIndex() < 0 && !uk->text().trimmed().isEmpty()) {
        showMessage(unknownAgentText(), caption(), Icon::Critical);
        return;
    }
    TransferListFilter f;
    f.agent = uk->listIndex() >= 0 ? uk->value() : QVariant();
    f.dealers = ÁllListTul[1]->isChecked();
    auto* bc = mezok_->as<QComboBox>(u("BiztositoCB"));
    auto* mc = mezok_->as<QComboBox>(u("ModozatCB"));
    if (bc->currentIndex() >= 0) f.mainInsurer = bc->currentData();
    if (mc->currentIndex() >= 0) f.mainMode = mc->currentData();
    guardAction(
        u("Hiba történt a lista készítése közben."),
        [&] {
            const QString t1 = mezok_->as<QLineEdit>(u("Text1"))->text().trimmed();
            const QString t2 = mezok_->as<QLineEdit>(u("Text2"))->text().trimmed();
            // Both dates are parsed before the query runs; a start later than the end is accepted
            // and finds no rows.
            const auto d1 = legacy::parseDate(t1), d2 = legacy::parseDate(t2);
            if (!d1) throw db::DbError(u("Hibás dátum: „%1”.").arg(t1));
            if (!d2) throw db::DbError(u("Hibás dátum: „%1”.").arg(t2));
            f.from = *d1;
            f.to = *d2;
            writeTransferList(munkamenet().fo(), f);
        },
        caption());
}

}  // namespace kelvora::fleets
