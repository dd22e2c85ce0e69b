// The agent editor's load step, the loading of the chosen agent and the clearing for a new agent.
#include "common/rules/actionguard.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/combofill.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/multicombo.h"
#include "db/dberror.h"
#include "masterdata/agenteditor.h"
#include "masterdata/agenteditordata.h"
#include "masterdata/agentprocedures.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentsearch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace kelvora::masterdata {

namespace {
// The second connection may be null as well as closed, so callers test this before they
// dereference it.
bool masodikNyitva() {
    const Munkamenet& m = munkamenet();
    return m.MasodikKapcsolat && m.MasodikKapcsolat->isOpen();
}

// Brings an ID to one spelling, so that the key in a list row and the value later set on the box
// compare equal. Whole numbers lose a zero fraction and leading zeros: the texts "12.0" and "007"
// give "12" and "7". 12.5 and text that is no number stay as they are; a blank gives an empty
// string.
QString azonSzoveg(const QVariant& v) {
    if (isBlankValue(v)) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d == double(qint64(d)) ? QString::number(qint64(d)) : v.toString();
}
}  // namespace

void UkModosit::csoportListaTolt(db::ResultSet& rs) {
    KomboToltesRekordbol(rs, cmbBesorol, QStringLiteral("id"), ElsoSorNincs, QStringLiteral("nev"));
}

void UkModosit::partnerListaTolt() {
    Munkamenet& m = munkamenet();
    cmbBroventaFelh->clear();
    cmbBroventaFelh->setValue(QVariant());
    // Emptied along with the box before any early return, so that neither keeps partners of an
    // earlier fill.
    partnerRekordok_ = {};
    const PartnerForras forras = partnerForras(m.fo());
    if (forras == PartnerForras::Mker || forras == PartnerForras::Gazda) {
        const QString kulcs = alkuszKulcs(m.fo());
        if (!masodikNyitva()) return;
        partnerRekordok_ = partnerLista(*m.MasodikKapcsolat, forras, kulcs);
    } else if (forras == PartnerForras::Csoport) {
        partnerRekordok_ = osszesCsoport(m.fo());
    } else {
        return;
    }
    const QString szovegMezo = partnerNevMezo(forras);
    for (int i = 0; i < partnerRekordok_.recordCount(); ++i)
        cmbBroventaFelh->addRow({blankAsEmptyText(partnerRekordok_.at(i, szovegMezo)),
                                 azonSzoveg(partnerRekordok_.at(i, QStringLiteral("ID")))});
}

void UkModosit::betoltes() {
    Munkamenet& m = munkamenet();
    MentesSikertelen = false;
    Label16->setText(m.Beallitas1 == 1 ? QStringLiteral("Az üzletkötő neve:")
                                       : QStringLiteral("Az üzletkötő kódja:"));
    // The result is not examined: if a step in here fails, the lines after it still put the window
    // into the viewing state.
    guardAction(
        QStringLiteral("Hiba történt az üzletkötő ablak betöltése közben."),
        [&] {
            db::ResultSet csoportok = aktivCsoportok(m.fo());
            csoportListaTolt(csoportok);

            // Options 4 and 10 exclude each other: one installation shows 10, the others show 4.
            const bool lumbrex = isInstallation(m.CegKulcs, QStringLiteral("lumbrex"));
            JTáblaOpciok[4]->setHidden(lumbrex);
            JTáblaOpciok[10]->setHidden(!lumbrex);

            partnerListaTolt();

            {
                const QString maszk = jutalekOpcioMaszk(m.fo());
                // Character i of the mask rules option i, for options 0 to 5 at most. With "1011"
                // option 1 is disabled, while 4 and 5 have no character and keep their state.
                const int n = std::min<int>(int(maszk.size()), 6);
                for (int i = 0; i < n; ++i) {
                    const bool kinal = legacy::val(maszk.mid(i, 1)) != 0;
                    // Remembered besides disabling the button, because UkVezerlokAllapota has to
                    // disable the option again whenever it sets up editing.
                    opcioTiltva_[i] = !kinal;
                    JTáblaOpciok[i]->setEnabled(kinal);
                }
            }
        },
        caption());
    Label33->setText(QString());
    chkDarabJut->hide();
    UjUzletkoto = false;
    Allapot = 0;
    UkVezerlokAllapota();
}

// Shows the agent chosen in the search box: its row is read, copied to the fields and taken as the
// baseline for the next save. Cancelling, a conflicting save and the closing of the rates window
// come through here too, so it must bear repeated calls.
void UkModosit::UkAdatokBetoltese() {
    Munkamenet& m = munkamenet();
    const QVariant ertek = kivalasztottErtek(*Kiválasztott);
    if (isBlankValue(ertek)) {
        UkVezerlokAllapota();
        showMessage(QStringLiteral("Nem létező üzletkötő!"));
        return;
    }
    if (!guardAction(
            QStringLiteral("Hiba történt az üzletkötő adatainak betöltése közben."),
            [&] {
                db::ResultSet sor = uzletkotoCsoporttal(m.fo(), legacy::toInt32(ertek));
                if (sor.recordCount() == 0) {
                    UkVezerlokAllapota();
                    showMessage(QStringLiteral("Nem létező üzletkötő!"));
                    return;
                }
                sor.moveFirst();
                mutatottSor_ = sor;
                const UzletkotoMezok mezo = uzletkotoMezokRekordbol(mutatottSor_, mezok());
                mezokBeallit(mezo);
                // mezokBeallit leaves the partner and the group alone, so they are shown
                // separately.
                partnerMutat(mezo.partner);
                csoportMutat(mezo.besorolas);
                if (isBlankValue(mezo.partner)) {
                    cmbBroventaFelh->setValue(QVariant());
                } else {
                    // partnerMutat may have put in the name of a partner the list does not hold.
                    // That name is set aside before the ID becomes the box's value, and put back
                    // only when the ID matches no list row.
                    const QString nev =
                        cmbBroventaFelh->listIndex() < 0 ? cmbBroventaFelh->text() : QString();
                    cmbBroventaFelh->setValue(azonSzoveg(mezo.partner));
                    if (cmbBroventaFelh->listIndex() < 0 && !nev.isEmpty()) cmbBroventaFelh->setText(nev);
                }
                // Must follow the field assignments above: the baseline is read from the controls,
                // and taken earlier it would hold the previous agent's values and make untouched
                // fields look changed.
                szerkesztoBetolt();
            },
            caption()))
        return;
    UkVezerlokAllapota();
}

// Gives the editor its baseline in three parts: the row's version, the stored values of the
// columns a change writes, and the fields as shown. UkModositasMentes hands the first two to the
// save. With no row shown the baseline is cleared.
void UkModosit::szerkesztoBetolt() {
    if (mutatottSor_.recordCount() == 0) {
        szerkeszto_.clear();
        return;
    }
    szerkeszto_.load(db::rowVersionOf(mutatottSor_, 0),
                     db::loadedValuesOf(mutatottSor_, 0, ukAdatmodositasOszlopok()),
                     editorValues(szerkeszto_, *adatMezok_));
}

void UkModosit::partnerMutat(const QVariant& webAzon) {
    Munkamenet& m = munkamenet();
    if (isBlankValue(webAzon)) {
        cmbBroventaFelh->setValue(QVariant());
        return;
    }
    const PartnerForras forras = partnerForras(m.fo());
    if (forras == PartnerForras::Mker || forras == PartnerForras::Gazda) {
        // Cleared first, so that a closed connection or an unknown ID leaves no earlier partner in
        // the box.
        cmbBroventaFelh->setValue(QVariant());
        if (!masodikNyitva()) return;
        const db::ResultSet rs = partnerSor(*m.MasodikKapcsolat, forras, legacy::toInt32(webAzon));
        if (rs.recordCount() > 0)
            cmbBroventaFelh->setText(blankAsEmptyText(rs.at(0, partnerNevMezo(forras))));
    } else if (forras == PartnerForras::Csoport) {
        partnerRekordok_ = osszesCsoport(m.fo());
        cmbBroventaFelh->clear();
        for (int i = 0; i < partnerRekordok_.recordCount(); ++i)
            cmbBroventaFelh->addRow({blankAsEmptyText(partnerRekordok_.at(i, QStringLiteral("Nev"))),
                                     azonSzoveg(partnerRekordok_.at(i, QStringLiteral("ID")))});
        cmbBroventaFelh->setValue(azonSzoveg(webAzon));
    }
}

void UkModosit::csoportMutat(const QVariant& csoport) {
    if (isBlankValue(csoport)) {
        cmbBesorol->setCurrentIndex(-1);
        return;
    }
    if (QLabel* l = lbl(32)) l->clear();
    // Dropped before the search: the list was filled with active groups only, so the agent's group
    // may have no row in it.
    cmbBesorol->setCurrentIndex(-1);
    KomboItemDataKivalaszt(cmbBesorol, legacy::toInt32(csoport));
}

UzletkotoMezok UkModosit::mezok() const {
    UzletkotoMezok m;
    m.ukNev = ÜkNév->text();
    m.ukKod = ÜkKód->text();
    m.ukTitulus = ÜkTitulus->text();
    m.irSzam = IrSzám->text();
    m.varos = Város->text();
    m.utca = Utca->text();
    m.telefon = Telefon->text();
    m.radiotelefon = Rádiótelefon->text();
    m.fax = txtFax->text();
    m.email = txtEmail->text();
    m.belepes = Belépés->text();
    m.kilepes = Kilépés->text();
    m.jutTabla = valasztottRendszer();
    m.altJut = ÁltJut->text();
    m.fentJut = txtFentJut->text();
    m.cascoJut = CascoJut->text();
    m.ujCasco = ÚjCasco->text();
    m.kgfbJut = KgfbJut->text();
    m.ujKgfb = ÚjKgfb->text();
    m.ujJut = ÚjJut->text();
    m.eletCsoport = chkEletCsoport->isChecked();
    m.visszairas = Visszairas->isChecked();
    m.regSzam = txtRegSzam->text();
    m.biztJutKulcs = chkBiztJutKulcs->isChecked();
    const qint32 csoport = KomboItemDataOlvas(cmbBesorol);
    // A negative result means no group is chosen and becomes a null value; 0 would still count as
    // a group id.
    m.besorolas = csoport < 0 ? QVariant() : QVariant(csoport);
    m.jutListaSzoveg = chkJutListaSzoveg->isChecked();
    m.partner = kivalasztottErtek(*cmbBroventaFelh);
    m.darabJut = chkDarabJut->isChecked();
    m.sztornoSzaz = txtSztornotartalekSzaz->text();
    m.sztornoMax = txtSztornotartalekMax->text();
    m.cegnev = txtCegnev->text();
    m.levcIrsz = txtLevcIrsz->text();
    m.levcVaros = txtLevcVaros->text();
    m.levcUtca = txtLevcUtca->text();
    m.cegjegyzekszam = txtCegjegyzekszam->text();
    m.adoszam = txtAdoszam->text();
    m.bankszamlaszam = txtBankszamlaszam->text();
    m.thelyIrsz = txtThelyIrsz->text();
    m.thelyVaros = txtThelyVaros->text();
    m.thelyUtca = txtThelyUtca->text();
    m.afa = chkAfa->isChecked();
    return m;
}

void UkModosit::mezokBeallit(const UzletkotoMezok& m) {
    ÜkTitulus->setText(m.ukTitulus);
    ÜkNév->setText(m.ukNev);
    IrSzám->setText(m.irSzam);
    Város->setText(m.varos);
    Utca->setText(m.utca);
    Telefon->setText(m.telefon);
    Rádiótelefon->setText(m.radiotelefon);
    Belépés->setText(m.belepes);
    {
        // The group's signals are held back while the option is checked; the explicit JTabla_Click
        // below lays out the panel once, even if that option was already checked.
        const QSignalBlocker blocker(JTábla);
        if (m.jutTabla >= 0 && m.jutTabla < JTáblaOpciok.size()) JTáblaOpciok[m.jutTabla]->setChecked(true);
    }
    // Comes after the check because JTabla_Click picks the panel by the number passed but the
    // explanation by the option that is checked.
    JTabla_Click(m.jutTabla);
    ÜkKód->setText(m.ukKod);
    ÚjJut->setText(m.ujJut);
    ÁltJut->setText(m.altJut);
    txtFentJut->setText(m.fentJut);
    ÚjCasco->setText(m.ujCasco);
    CascoJut->setText(m.cascoJut);
    KgfbJut->setText(m.kgfbJut);
    ÚjKgfb->setText(m.ujKgfb);
    Kilépés->setText(m.kilepes);
    chkEletCsoport->setChecked(m.eletCsoport);
    Visszairas->setChecked(m.visszairas);
    txtRegSzam->setText(m.regSzam);
    chkJutListaSzoveg->setChecked(m.jutListaSzoveg);
    txtSztornotartalekMax->setText(m.sztornoMax);
    txtSztornotartalekSzaz->setText(m.sztornoSzaz);
    txtCegnev->setText(m.cegnev);
    txtLevcIrsz->setText(m.levcIrsz);
    txtLevcVaros->setText(m.levcVaros);
    txtLevcUtca->setText(m.levcUtca);
    txtFax->setText(m.fax);
    txtEmail->setText(m.email);
    txtCegjegyzekszam->setText(m.cegjegyzekszam);
    txtAdoszam->setText(m.adoszam);
    txtBankszamlaszam->setText(m.bankszamlaszam);
    txtThelyIrsz->setText(m.thelyIrsz);
    txtThelyVaros->setText(m.thelyVaros);
    txtThelyUtca->setText(m.thelyUtca);
    chkAfa->setChecked(m.afa);
    chkBiztJutKulcs->setChecked(m.biztJutKulcs);
}

void UkModosit::UkMezokTorlese() {
    for (QLineEdit* e : {ÜkTitulus, ÜkNév, IrSzám, Város, Utca, Telefon, Rádiótelefon, Belépés}) e->clear();
    {
        const QSignalBlocker blocker(JTábla);
        JTáblaOpciok[0]->setChecked(true);
    }
    JTabla_Click(0);
    for (QLineEdit* e : {ÜkKód, ÚjJut, ÁltJut, txtFentJut, CascoJut, ÚjCasco, KgfbJut, ÚjKgfb}) e->clear();
    Visszairas->setChecked(true);
    txtRegSzam->clear();
    // Assigns through a reference to a value used beyond this method: cmbBiztFuggoJutalek_Click
    // sets it to the chosen agent before the rates window opens.
    KivalasztottUkKod() = 1;
    cmbBesorol->setCurrentIndex(-1);
    chkJutListaSzoveg->setChecked(false);
}

// checkedId() is -1 when nothing is checked. Turning that into 0 spares callers a test, but no
// choice and option 0 then look alike.
int UkModosit::valasztottRendszer() const {
    const int id = JTábla->checkedId();
    return id < 0 ? 0 : id;
}

// Asks the search box, not mutatottSor_, which can still hold the last loaded row when nothing is
// chosen.
bool UkModosit::kivalasztottVan() const {
    return !isBlankValue(kivalasztottErtek(*Kiválasztott));
}

}  // namespace kelvora::masterdata
