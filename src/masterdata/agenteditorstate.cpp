// The agent editor's states, buttons and saves.
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/samekey.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"
#include "masterdata/agentcommission.h"
#include "masterdata/agenteditor.h"
#include "masterdata/agenteditordata.h"
#include "masterdata/agentprocedures.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentrateswindow.h"
#include "masterdata/agentsearch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace kelvora::masterdata {

namespace {
bool fentJutLathato() {
    return munkamenet().SetErtek25 != 0;
}
bool brisel() {
    return isInstallation(munkamenet().CegKulcs, QStringLiteral("brisel"));
}
// The value labels of data fields other than the rates.
bool rateCimke(int n) {
    return jutErtekCimkek().contains(n);
}
}  // namespace

void UkModosit::JTabla_Click(int index) {
    const JutPanel p = jutRendszerPanel(index, fentJutLathato(), brisel());
    for (auto it = p.lathato.constBegin(); it != p.lathato.constEnd(); ++it)
        if (QWidget* w = panel_.value(it.key())) w->setVisible(it.value());
    for (auto it = p.felirat.constBegin(); it != p.felirat.constEnd(); ++it)
        if (auto* l = qobject_cast<QLabel*>(panel_.value(it.key()))) l->setText(it.value());
    // the final part follows the options' states
    const int valasztott = JTábla->checkedId();
    const QString magyarazat = jutRendszerMagyarazat(valasztott);
    if (!magyarazat.isEmpty()) {
        Label33->setText(magyarazat);
        Label33->show();
    }
    Label34->setVisible(!Visszairas->isHidden());
    Label35->setVisible(!chkBiztJutKulcs->isHidden());
    Label36->setVisible(!chkDarabJut->isHidden());
}

void UkModosit::UkVezerlokAllapota() {
    VezerloJogAlkalmaz(this, Allapot);
    // the partner box is a drop-down of its own kind: its value label takes its text here
    if (QLabel* l = lbl(15)) l->setText(cmbBroventaFelh->text());
    // the rights engine enables every option while editing; the options the installation does
    // not offer stay disabled
    if (Allapot == 1)
        for (int i = 0; i < JTáblaOpciok.size(); ++i)
            if (opcioTiltva_[i]) JTáblaOpciok[i]->setEnabled(false);
    for (int n = 0; n <= 34; ++n)
        if (QLabel* l = lbl(n))
            if (!rateCimke(n)) l->setVisible(Allapot == 0);
    const bool van = kivalasztottVan();
    if (!van) {
        CmdB[2]->setEnabled(false);
        cmbBiztFuggoJutalek->hide();
    }
    const int rendszer = valasztottRendszer();
    const QList<int> mutatott =
        Allapot == 0 ? jutRendszerErtekCimkek(rendszer, fentJutLathato()) : QList<int>{};
    for (int n : jutErtekCimkek())
        if (QLabel* l = lbl(n)) l->setVisible(mutatott.contains(n));
    cmbBiztFuggoJutalek->setVisible(Allapot == 0 && van && (rendszer == 4 || rendszer == 9));
    // While editing the markers show every rate field; the panel is laid out again for the chosen
    // system, so that a field it does not use is not left standing without its caption (an agent read
    // again while her change is kept).
    if (Allapot == 1) JTabla_Click(rendszer);
}

void UkModosit::CmdB_Click(int index) {
    switch (index) {
        case 0:
            Allapot = 0;
            UjUzletkoto = false;
            UkVezerlokAllapota();
            if (kivalasztottVan()) UkAdatokBetoltese();
            break;
        case 1:
            Allapot = 1;
            UjUzletkoto = true;
            UkMezokTorlese();
            UkVezerlokAllapota();
            JTabla_Click(0);
            ÜkNév->setFocus();  // the form's first field, for the clerk to type in
            break;
        case 2: {
            Allapot = 1;
            UkVezerlokAllapota();
            int rendszer = 0;
            if (mutatottSor_.recordCount() > 0) {
                const QVariant v = mutatottSor_.at(0, QStringLiteral("UKJUTTAB"));
                if (v.isValid() && !v.isNull()) rendszer = int(legacy::val(v.toString()));
            }
            JTabla_Click(rendszer);
            ÜkNév->setFocus();
            break;
        }
        default:
            break;
    }
}

void UkModosit::Rogz_Click() {
    if (UjUzletkoto)
        UkUjRogzites();
    else
        UkModositasMentes();
    if (MentesSikertelen) {
        MentesSikertelen = false;
        return;
    }
    Allapot = 0;
    UjUzletkoto = false;
    UkVezerlokAllapota();
}

void UkModosit::UkUjRogzites() {
    const MentesEredmeny e = ujUzletkotoRogzites(munkamenet().fo(), mezok());
    switch (e.allapot) {
        case MentesEredmeny::Elutasitva: {
            MentesSikertelen = true;
            // the field the message names: the name or the code left empty, the code taken
            if (e.ok == MentesEredmeny::HianyzoAdat)
                focusField(ÜkNév->text().trimmed().isEmpty() ? ÜkNév : ÜkKód);
            if (e.ok == MentesEredmeny::FoglaltKod) {
                focusField(ÜkKód);
                KivalasztottUkKod() = 0;
            }
            // The search box takes the typed name and its list is refilled, as after a save; the
            // window stays editing, so the first agent of the list is not loaded over the fields.
            ScopedValue megtartva(mezokMegtartva_, true);
            Kiválasztott->setText(ÜkNév->text());
            UkKeresoLista();
            return;
        }
        case MentesEredmeny::Hiba:
            // nothing was stored: the window stays editing with what was typed
            showMessage(e.hiba, caption(), Icon::Warning);
            MentesSikertelen = true;
            return;
        case MentesEredmeny::Mentve:
            break;
    }
    Kiválasztott->setText(ÜkNév->text());
    UkKeresoLista();
}

void UkModosit::UkModositasMentes() {
    MentesEredmeny e;
    // another workstation's change since the agent was shown: asked, and on Yes the agent as it
    // stored it, with the fields she changed put back
    const StoreOutcome kimenet = storeKeepingTyping(
        szerkeszto_, adatMezok_.get(),
        {.store =
             [&] {
                 // a job that changed none of the columns stored here (the MLM
                 // placing) refuses nothing
                 e = uzletkotoModositas(munkamenet().fo(), mezok(), kivalasztottErtek(*Kiválasztott),
                                        szerkeszto_.version(), szerkeszto_.storedBase());
             },
         .reload =
             [&] {
                 UkAdatokBetoltese();
                 return mutatottSor_.recordCount() > 0;
             }},
        caption(), this);
    if (kimenet != StoreOutcome::Stored) {
        MentesSikertelen = true;
        return;
    }
    if (e.allapot == MentesEredmeny::Hiba) {
        showMessage(QStringLiteral("A rögzítés nem sikerült!\n") + e.hiba, caption(), Icon::Warning);
        MentesSikertelen = true;
        return;
    }
    if (QLabel* l = lbl(32)) l->setText(cmbBesorol->currentText());
    // the stored row becomes the shown one (the modify button reads its commission system, the next
    // change its version)
    try {
        mutatottSor_ = uzletkotoCsoporttal(munkamenet().fo(), e.ukkod);
        szerkesztoBetolt();
    } catch (const db::DbError&) {
        // the save itself went through; the shown row keeps its earlier values until the next choice
    }
}

void UkModosit::UkKeresoLista() {
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresése közben."),
        [&] { ukKeresoListaTolt(*Kiválasztott, munkamenet().fo(), UkKeresoBeallitas::munkamenetbol()); },
        caption());
}

void UkModosit::Kivalasztott_KeyDown(qint16& keyCode, qint16& shift) {
    if (keyCode != 13 || shift != 2) return;
    keyCode = 0;
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresése közben."),
        [&] { UzletkotoValasztoTolt(*Kiválasztott, true, 0, 0); }, caption());
}

void UkModosit::cmbBiztFuggoJutalek_Click() {
    if (!kivalasztottVan()) return;
    KivalasztottUkKod() = legacy::toInt32(kivalasztottErtek(*Kiválasztott));
    FrmBiztJutRogz ablak(this);
    execModal(ablak);
    // a rate recorded there moved the agent's version: the agent is read again, so that its own
    // next change is stored over the version as it stands now
    UkAdatokBetoltese();
}

void UkModosit::chkBiztJutKulcs_Click() {
    const int rendszer = valasztottRendszer();
    cmbBiztFuggoJutalek->setVisible(Allapot == 0 && kivalasztottVan() && (rendszer == 4 || rendszer == 9));
}

void UkModosit::IrSzam_LostFocus() {
    guardAction(
        QStringLiteral("Hiba történt a település keresése közben."),
        [&] {
            const QVariant varos = varosIranyitoszamra(munkamenet().fo(), IrSzám->text());
            if (!varos.isValid() || varos.isNull()) return;
            Város->setText(varos.toString());
            Város->selectAll();
        },
        caption());
}

void UkModosit::Kilepes_LostFocus() {
    const QString t = Kilépés->text();
    if (t.isEmpty()) return;
    const QVariant d = DatumEllenoriz(t);
    if (d.typeId() == QMetaType::QDate || d.typeId() == QMetaType::QDateTime) {
        Kilépés->setText(DatumEllenorizSzoveg(d));
        return;
    }
    // back into the date once the focus has settled (the field it passes then is not left by the
    // clerk)
    QTimer::singleShot(0, Kilépés, [this] {
        asLeaveCheck(Kilépés, [this] {
            Kilépés->setFocus();
            Kilépés->selectAll();
        });
    });
}

void UkModosit::cmbBesorol_Click() {
    if (QLabel* l = lbl(32)) l->setText(cmbBesorol->currentText());
}

}  // namespace kelvora::masterdata
